/*
 * Holds the display names of dimensions as a constant table of number and text, and hands it out
 * as a read-only view. The numbers ascend but leave gaps, as from 15 to 111, so a row must be
 * found by its number and not by its position. Texts are no key either: "Strain" stands under both
 * 13 and 118.
 */
#include "kvutil/resources/private/LibraryStrings.h"

namespace Korva::Resources {
namespace {

// clang-format off
constexpr Platform::StringResource kStrings[] = {
    {  1, L"Force"},
    {  2, L"Length"},
    {  3, L"Mass"},
    {  4, L"Time"},
    {  5, L"Temperature"},
    {  6, L"Displacement"},
    {  7, L"Stress"},
    {  8, L"Acceleration"},
    {  9, L"Prop. length"},
    { 10, L"Energy"},
    { 11, L"Velocity"},
    { 12, L"Angle"},
    { 13, L"Strain"},
    { 14, L"Time (medium)"},
    { 15, L"Time (long)"},
    {111, L"Work"},
    {112, L"Moment"},
    {113, L"Pressure"},
    {115, L"Force/Length"},
    {116, L"Moment/Length"},
    {117, L"Moment/Rotation"},
    {118, L"Strain"},
    {119, L"Stiffness (EI)"},
    {120, L"Warping constant"},
    {121, L"Area"},
    {122, L"1st moment of area"},
    {123, L"2nd moment of area"},
    {124, L"Volume"},
    {125, L"1/Length"},
    {126, L"1/Area"},
    {127, L"1/Volume"},
    {128, L"Cross sectional area"},
    {129, L"Cross sectional area/Length"},
    {130, L"Curvature"},
    {131, L"Inertia"},
    {132, L"Density"},
    {133, L"Area density"},
    {134, L"Weight density"},
    {135, L"Mass/Length"},
    {136, L"1/Mass"},
    {144, L"Rotation"},
    {145, L"Angular velocity"},
    {146, L"Angular acceleration"},
    {147, L"Flow rate"},
    {148, L"Inverse velocity"},
    {151, L"Frequency"},
    {152, L"Angular frequency"},
    {153, L"Period"},
    {161, L"Thermal expansion"},
    {162, L"Temperature gradient"},
    {171, L"Impulse"},
    {172, L"Momentum"},
    {173, L"Angular momentum"},
    {174, L"Damping"},
    {175, L"Impulse/Area"},
    {176, L"Impulse/Length"},
    {177, L"Angular Damping"},
    {182, L"Energy density"},
    {183, L"Energy/Length"},
    {184, L"Compliance"},
    {185, L"Energy/Area"},
    {191, L"2nd moment of area/Length"},
    {201, L"Degree"},
    {202, L"Percent"},
};
// clang-format on

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run and
// nothing is copied. Its length comes from the array, so an added row needs no count to be
// updated.
std::span<const Platform::StringResource> LibraryStrings() {
    return kStrings;
}

}  // namespace Korva::Resources
