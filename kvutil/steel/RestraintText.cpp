// Restraint codes, written and read, and the listing of a restraint.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "kvutil/platform/Characters.h"
#include "kvutil/steel/Restraint.h"
#include "kvutil/steel/private/Bits.h"
#include "kvutil/steel/private/Flanges.h"
#include "kvutil/text/NumberText.h"
#include "kvutil/text/Splitting.h"

namespace Korva::Data {
namespace {

using enum CRestraint::Bits;

// Pairs a set of bits with a preset name, code letters or a line of the listing. The view owns
// nothing, so its text must outlive it, as the literals here do.
struct BitsText {
    int bits;
    std::wstring_view text;
};

// clang-format off
constexpr BitsText kPresets[] = {
    {FREE,                          L"Free"},
    {PINNED,                        L"Pinned"},
    {ENCASTRE,                      L"Fixed"},
    {FULL_ROTATIONAL,               L"Full rotational"},
    {PARTIAL_ROTATIONAL,            L"Partial rotational"},
    {TOP_FLANGE_LATERAL,            L"Top flange lateral"},
    {BOTTOM_FLANGE_LATERAL,         L"Bottom flange lateral"},
    {TOP_AND_BOTTOM_FLANGE_LATERAL, L"Top and Bottom flange lateral"},
};

/// Read, but never written.
constexpr BitsText kPresetAliases[] = {
    {FREE,                          L"None"},
    {PINNED,                        L"Pin"},
    {ENCASTRE,                      L"Fix"},
    {ENCASTRE,                      L"Enc"},
    {ENCASTRE,                      L"Encastre"},
    {FULL_ROTATIONAL,               L"Full rotational restraint"},
    {PARTIAL_ROTATIONAL,            L"Partial rotational restraint"},
};
// clang-format on

constexpr int kNumOfferedPresets = 6;
// What a code in groups may hold, in upper case because SetDescription raises the text first. Full
// names such as "Pinned" have letters outside this set and are matched before it is consulted.
constexpr std::wstring_view kCodeCharacters = L"12ABCEFHIJLMNOPRSTVW*, ";
constexpr wchar_t kDestabilizingMark = L'*';

/// The bits of one axis, and the word that names it in a restraint code.
struct Axis {
    std::wstring_view word;
    int rotation;
    int partRotation;
    int shear;
};

constexpr Axis kMajorAxis{L"MAJ", MAJR, MAJP, MAJV};
constexpr Axis kMinorAxis{L"MIN", MINR, MINP, MINV};

/// The text of the first choice whose bits are all set, if there is one.
CString FirstOf(int flags, std::initializer_list<BitsText> choices) {
    // Order decides: the fuller restraint must come before the part it includes. With MAJR and
    // MAJP both set "R" wins, and reading it back implies MAJP again.
    for (const BitsText& choice : choices) {
        if (HasAll(flags, choice.bits)) return CString(choice.text);
    }
    return {};
}

// Writing a code.

CString Group(std::wstring_view word, const CString& letters) {
    return letters.IsEmpty() ? CString() : CString(word) + letters + L' ';
}

CString FlangeLetters(int flags, const Flange& flange) {
    return FirstOf(flags, {{flange.lateral, L"L"}}) +
           FirstOf(flags, {{flange.warping, L"W"}, {flange.partWarping, L"P"}});
}

CString FlangeGroups(int flags) {
    const CString top = FlangeLetters(flags, kTopFlange);
    const auto likeTop = [&](const Flange& flange) { return FlangeLetters(flags, flange) == top; };
    // One group can stand for every flange when their letters agree. Reading "F12LW" sets the bits
    // of flanges 1 and 2, and the implications then restore those of the compression and tension
    // flanges. If no flange is held, nothing is written.
    if (std::ranges::all_of(kFlanges, likeTop)) return Group(L"F12", top);

    CString groups;
    for (const Flange& flange : kFlanges) {
        groups += Group(CString(L'F') + flange.symbol, FlangeLetters(flags, flange));
    }
    return groups;
}

CString AxisGroup(int flags, const Axis& axis) {
    return Group(axis.word, FirstOf(flags, {{axis.rotation, L"R"}, {axis.partRotation, L"P"}}) +
                                FirstOf(flags, {{axis.shear, L"V"}}));
}

/// Torsion in part does not imply torsion by friction, so a code names both where both are held.
CString TorsionGroups(int flags) {
    // TR implies both TP and TF, so naming them would add nothing.
    if (HasAll(flags, TR)) return L"TR ";
    return Group(L"T", FirstOf(flags, {{TP, L"P"}})) + Group(L"T", FirstOf(flags, {{TF, L"F"}}));
}

// Lists the bits in a fixed order. Pinned in its consistent form, but with a load height that bars
// the name, gives "F12L TR MAJV MINV".
CString Groups(int flags) {
    CString code = FlangeGroups(flags);
    code += TorsionGroups(flags);
    code += AxisGroup(flags, kMajorAxis);
    code += AxisGroup(flags, kMinorAxis);
    code += Group(L"C", FirstOf(flags, {{CA | CB, L"AB"}, {CA, L"A"}, {CB, L"B"}}));
    return code.TrimRight();
}

CString Code(const CRestraint& restraint) {
    // "Fixed" cannot carry the connections, so a fixed restraint with them is written in groups.
    if (restraint.IsEnc(true) && restraint.IsFree(CA | CB, false)) return L"Fixed";
    // Asks about the bits alone. IsPreset below also demands no forces and a load at the shear
    // centre, so a free restraint under a raised load would miss its name there.
    if (restraint.IsFree(ALL_RESTRAINTS, false)) return L"Free";
    for (const BitsText& preset : kPresets) {
        // Compares consistent forms, so F1L | F2L with no load height or forces gives "Top and
        // Bottom flange lateral".
        if (restraint.IsPreset(preset.bits)) return CString(preset.text);
    }
    return Groups(restraint.RestFlag());
}

// Reading a code. Each reader gives the bits of its text, or nothing if it refuses it.

std::optional<int> ReadPreset(std::wstring_view name) {
    for (const BitsText& preset : kPresets) {
        if (Platform::EqualsNoCase(name, preset.text)) return preset.bits;
    }
    for (const BitsText& alias : kPresetAliases) {
        if (Platform::EqualsNoCase(name, alias.text)) return alias.bits;
    }
    return std::nullopt;
}

int BitIf(std::wstring_view letters, wchar_t letter, int bit) {
    return letters.find(letter) != letters.npos ? bit : 0;
}

// Gives each flange named in the group every restraint letter in it, in any order: "F12LW" becomes
// F1L | F2L | F1W | F2W.
std::optional<int> ReadFlanges(std::wstring_view letters) {
    int bits = 0;
    for (const Flange& flange : kFlanges) {
        if (letters.find(flange.symbol) == letters.npos) continue;
        const int held = BitIf(letters, L'L', flange.lateral) |
                         BitIf(letters, L'W', flange.warping) |
                         BitIf(letters, L'P', flange.partWarping);
        // A flange named without a restraint, as in "F1", refuses the whole group.
        if (held == 0) return std::nullopt;
        bits |= held;
    }
    return bits;
}

// The group must begin with the word of the axis, which ReadGroup checks first; substr throws on a
// shorter text. "R" takes precedence over "P", which it implies.
int AxisBits(std::wstring_view group, const Axis& axis) {
    const std::wstring_view letters = group.substr(axis.word.size());
    const int full = BitIf(letters, L'R', axis.rotation);
    return (full != 0 ? full : BitIf(letters, L'P', axis.partRotation)) |
           BitIf(letters, L'V', axis.shear);
}

// An empty result is a refusal, while a value of 0 is accepted and adds no bits.
std::optional<int> ReadGroup(std::wstring_view group) {
    if (group.starts_with(L'F')) return ReadFlanges(group);
    if (group.starts_with(L'C')) return BitIf(group, L'A', CA) | BitIf(group, L'B', CB);
    if (group.starts_with(L"TR")) return TR;
    if (group.starts_with(L"TP")) return TP;
    if (group.starts_with(L"TF")) return TF;
    // A bare "MIN" is accepted, though a bare "MAJ" is not.
    if (group.starts_with(kMinorAxis.word)) return AxisBits(group, kMinorAxis);
    if (group.starts_with(kMajorAxis.word)) {
        if (const int bits = AxisBits(group, kMajorAxis); bits != 0) return bits;
    }
    return std::nullopt;
}

// The listing.

CString Listing(int flags) {
    if (!HasAny(flags, ALL_RESTRAINTS)) return L"\tnone\n";
    if (HasAll(flags, ENCASTRE)) return L"\tfully encastre\n";

    CString lines;
    const auto add = [&](std::initializer_list<BitsText> choices) {
        const CString line = FirstOf(flags, choices);
        if (!line.IsEmpty()) lines += L'\t' + line + L'\n';
    };
    add({{MAJR, L"major axis rotation full <i>(section XX axis)</i>"},
         {MAJP, L"major axis rotation part <i>(section XX axis)</i>"}});
    add({{MINR, L"minor axis rotation full <i>(section YY axis)</i>"},
         {MINP, L"minor axis rotation part <i>(section YY axis)</i>"}});
    add({{MINV, L"minor axis shear <i>(section X direction)</i>"}});
    add({{MAJV, L"major axis shear <i>(section Y direction)</i>"}});
    add({{F1L, L"flange 1 lateral"}});
    add({{F2L, L"flange 2 lateral"}});
    add({{FCL, L"compression flange lateral"}});
    add({{FTL, L"tension flange lateral"}});
    add({{F1W, L"flange 1 warping"}, {F1P, L"flange 1 warping part"}});
    add({{F2W, L"flange 2 warping"}, {F2P, L"flange 2 warping part"}});
    add({{TR, L"torsion"}, {TP, L"torsion part"}, {TF, L"torsion by friction/bearing"}});
    add({{CA | CB, L"parts A and B connected"},
         {CA, L"part A connected"},
         {CB, L"part B connected"}});
    return lines;
}

}  // namespace

CString LoadPosString(LoadPos position) {
    switch (position) {
        case SHR_CENTRE:
            return L"SHR_CENTRE";
        case TOP_FLANGE:
            return L"TOP_FLANGE";
        case BOT_FLANGE:
            return L"BOT_FLANGE";
    }
    return {};
}

LoadPos LoadPosID(CString text, LoadPos fallback) {
    text.Trim().MakeUpper();
    if (text.IsEmpty()) return fallback;
    // The names are in upper case like the text, so "top_flange" and "1" both give TOP_FLANGE,
    // while "3" matches nothing and throws.
    for (const LoadPos position : {SHR_CENTRE, TOP_FLANGE, BOT_FLANGE}) {
        if (text == LoadPosString(position) || text == StringFrom(static_cast<int>(position))) {
            return position;
        }
    }
    throw std::runtime_error("Unrecognised steel load position");
}

std::vector<CString> CRestraint::PresetStrings() {
    std::vector<CString> names;
    // Takes the head of kPresets, so the order there decides what is offered. The two entries
    // after it are still read and written.
    for (int i = 0; i < kNumOfferedPresets; ++i) {
        names.emplace_back(kPresets[i].text);
    }
    return names;
}

CString CRestraint::Description(bool consistent) const {
    CRestraint shown = *this;
    // Other bits would take part in the comparison of IsPreset and keep a preset from its name, so
    // they are dropped from the copy.
    shown.m_flags &= ALL_RESTRAINTS;
    if (consistent) shown.MakeConsistent();
    // A raised load also rules out the names that IsPreset checks: F1L under a load height of 0.1
    // gives "F1L *", and without it "Top flange lateral".
    return IsDestabilized() ? Code(shown) + L' ' + kDestabilizingMark : Code(shown);
}

bool CRestraint::SetDescription(const CString& text) {
    CString code = text;
    code.Trim().MakeUpper();

    CString name = code;
    // Whole names go first, because splitting at blanks would break up "TOP FLANGE LATERAL". The
    // mark and the blank before it are stripped from a copy, so "FIXED *" is found as "FIXED".
    if (const auto preset = ReadPreset(name.TrimRight(kDestabilizingMark).TrimRight(L' '))) {
        *this = CRestraint(*preset, SHR_CENTRE, 0);
        return true;
    }

    if (code.str().find_first_not_of(kCodeCharacters) != std::wstring::npos) return false;
    code.Remove(kDestabilizingMark);

    // Groups gather in a separate object, so a refusal halfway leaves this one unchanged. Success
    // also resets the load and the forces.
    CRestraint read;
    for (const CString& fragment : Korva::SplitTokens(code, L", ")) {
        if (!read.SetDescriptionFragment(fragment)) return false;
    }
    *this = read;
    return true;
}

bool CRestraint::SetDescriptionFragment(const CString& fragment) {
    // Presets go first, since "FREE" would otherwise be taken for a flange group. A preset
    // replaces the bits read before it: "PIN CA" keeps the connection, "CA PIN" loses it.
    if (const auto preset = ReadPreset(fragment)) {
        SetPreset(*preset);
        return true;
    }
    const auto bits = ReadGroup(fragment);
    if (bits) Add(*bits);
    return bits.has_value();
}

CString CRestraint::GetString(const Util::CDesFormat& format, bool /*consistent*/) const {
    CString text = L"Restraints set:\n" + Listing(ConsistentFlags());
    // The wording gives the direction, so the height is shown without its sign. A height of 0 adds
    // no line.
    if (IsDestabilized() || IsStabilized()) {
        text += IsDestabilized() ? L"load is destabilizing: (by " : L"load is stabilizing: (by ";
        text += format.LengthSmall(std::abs(m_loadHeight)) + L")\n";
    }
    return text;
}

}  // namespace Korva::Data
