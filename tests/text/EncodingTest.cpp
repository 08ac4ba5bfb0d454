/*
 * Checks the conversions between UTF-8, wide text and UTF-16. Each malformed input goes through
 * two routes: the strict functions throw range_error with a fixed message, and the lenient ones
 * put U+FFFD in its place and carry on.
 */
#include "kvutil/text/Encoding.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using namespace std::literals;

const auto kBadConversion =
    testing::ThrowsMessage<std::range_error>(testing::StrEq("bad conversion"));

TEST(Encoding, TextBeyondTheBasicPlaneSurvives) {
    const std::string utf8 = "aé€𝜎";
    const std::wstring utf16 = L"aé€\xD835\xDF0E";
    EXPECT_EQ(to_wstring(utf8), utf16);
    EXPECT_EQ(cstr(utf8), utf16);
    EXPECT_EQ(Util::ConvertUTF8ToUnicode(utf8), utf16);
    // wchar_t has 32 bits here, so the same character can arrive as a surrogate pair or as one
    // unit; both must give the same bytes.
    for (const std::wstring& wide : {utf16, L"aé€𝜎"s}) {
        EXPECT_EQ(to_string(wide), utf8);
        EXPECT_EQ(Util::ConvertUnicodeToUTF8(wide), utf8);
        EXPECT_EQ(Platform::ToUtf16(wide), u"aé€𝜎");
    }
}

TEST(Encoding, MalformedWideTextThrowsOrIsReplaced) {
    // A high surrogate without its partner, a low one alone and a value past U+10FFFF. The z after
    // each must survive.
    for (const wchar_t* text : {L"\xD835z", L"\xDF0Ez", L"\x110000z"}) {
        EXPECT_THAT([&] { to_string(text); }, kBadConversion);
        EXPECT_EQ(Util::ConvertUTF8NoRangeException(text), "\uFFFDz");
    }
}

TEST(Encoding, MalformedUtf8ThrowsOrIsReplaced) {
    // A stray byte, a cut sequence, an overlong form, a surrogate and a value beyond U+10FFFF.
    for (const char* bytes : {"\x80", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_THAT([&] { to_wstring(bytes); }, kBadConversion);
        // Each bad sequence yields one U+FFFD however many bytes it has.
        EXPECT_EQ(Util::ConvertUTF8ToUnicode(bytes + ",a"s + bytes), L"\uFFFD,a\uFFFD");
    }
}

TEST(Encoding, OnlyTheCStringFormsStopAtANul) {
    EXPECT_EQ(to_wstring("a\0b"s), L"a\0b"s);
    EXPECT_EQ(cstr("a\0b"s), L"a");
    EXPECT_EQ(to_wstring(CString(L"a\0b", 3)), L"a");
}

}  // namespace
}  // namespace Korva
