/*
 * Checks that the output of the renderers grows at most in proportion to the text. The shapes
 * repeat short pieces of mark-up for thousands of characters, and the one test hands each shape to
 * RenderedLengths and holds every length that comes back to a bound that is linear in the size of
 * the shape.
 */
#include <string>

#include "tests/markup/RenderedLength.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

/// About this many characters of each shape.
constexpr std::size_t kLength = 5'000;

// Appends whole copies, so no tag is cut and the result may exceed the length by less than one
// copy. A piece of five characters is taken 1000 times for the default length. An empty piece
// would never end the loop.
std::wstring Repeated(const std::wstring& text, std::size_t length = kLength) {
    std::wstring repeated;
    while (repeated.size() < length) {
        repeated += text;
    }
    return repeated;
}

/// Texts whose pieces each make much more HTML than they are long, or do so again and again.
const std::wstring kShapes[] = {
    Repeated(L"<b>x\n"),
    Repeated(L"<b>x<i>y\n"),
    Repeated(L"<h1><h2><h3><h4><h5><h6><sub><sup>", 200) + Repeated(L"\n"),
    Repeated(L"<red><blue>", 200) + Repeated(L"\n"),
    Repeated(L"<red>a</red>b<blue>c"),
    Repeated(L"<table>"),
    Repeated(L"<table>\t"),
    L"<table>" + Repeated(L"<span=7>\t"),
    L"<table>" + Repeated(L"<span=7>a</span>\t"),
    L"<table>" + Repeated(L"<tableheader>\n"),
    L"<table>" + Repeated(L"<backcolor>\n"),
    L"<table>" + Repeated(L"<tablebreak>\n"),
    L"<tablespec> name=\"" + Repeated(L"n", 4 * kLength) + L"\" </tablespec>" +
        Repeated(L"<table>x</table>\n", 4 * kLength),
    L"<tablespec> width=1000000 </tablespec><table>" + Repeated(L"\t\n"),
    Repeated(L"<pagebreak>"),
    Repeated(L"\n"),
    Repeated(L"\t"),
    L"<html_png>" + Repeated(L"\n"),
    L"<html_png>" + Repeated(L"<so>a</so>"),
    L"<svg><svgspec>" + Repeated(L"\n"),
    L"<math><mathmldata>" + Repeated(L"\n"),
    Repeated(L"<svg><svgdata>x</svgdata></svg><html_image>y</html_image>"),
    Repeated(L"<sub>x</sub><sup>y</sup>"),
};

TEST(OutputLength, IsAtMostAFixedMultipleOfTheText) {
    for (const std::wstring& text : kShapes) {
        for (const auto& [renderer, length] : Testing::RenderedLengths(text)) {
            // For a text of 5000 characters the bound is 300 * 5000 + 200 = 1500200.
            EXPECT_LE(length, Testing::kMostPerCharacter * text.size() + Testing::kMostForNothing)
                << renderer << " of "
                << testing::PrintToString(Platform::ToUtf8(text.substr(0, 40)));
        }
    }
}

}  // namespace
}  // namespace Korva
