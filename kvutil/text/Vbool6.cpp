/*
 * Converts a set of six direction flags between the bools of a `Vbool6`, an int bit mask and text.
 * Text is read by `ParseBits` and turned into flags by `FromBits`; the setters for whole sets, the
 * tests and the operators pass through the same mask, so that comparing or combining two sets is
 * one integer operation. The tables `kCodes` and `kWords` serve both reading and writing.
 */
#include "kvutil/text/Vbool6.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

namespace Korva {
namespace {

constexpr int kX = 1 << 0;
constexpr int kY = 1 << 1;
constexpr int kZ = 1 << 2;
constexpr int kXX = 1 << 3;
constexpr int kYY = 1 << 4;
constexpr int kZZ = 1 << 5;
constexpr int kNone = 0;
constexpr int kTranslations = kX | kY | kZ;
constexpr int kRotations = kXX | kYY | kZZ;
constexpr int kAll = kTranslations | kRotations;

struct Spelling {
    std::wstring_view text;
    int bits;
};

/// In the order of `Direction`, which is also the order in which they are written.
constexpr Spelling kCodes[] = {
    {L"x", kX}, {L"y", kY}, {L"z", kZ}, {L"xx", kXX}, {L"yy", kYY}, {L"zz", kZZ},
};

/// Of words that mean the same, the first is the one written.
constexpr Spelling kWords[] = {
    {L"free", kNone}, {L"none", kNone}, {L"fix", kAll},
    {L"enc", kAll},   {L"all", kAll},   {L"pin", kTranslations},
};

std::optional<int> BitsOf(std::span<const Spelling> spellings, std::wstring_view text) {
    const auto found = std::ranges::find(spellings, text, &Spelling::text);
    if (found == spellings.end()) return std::nullopt;
    return found->bits;
}

// At each position the whole rest of the text is tried as a word before a letter is taken, and a
// match replaces the bits gathered so far. So "xpin" gives 7, the three translations, but "pinx"
// gives 1, because a word counts only at the end.
int ParseBits(std::wstring_view text) {
    int bits = kNone;
    while (!text.empty()) {
        // This tests whether a word was found, not its bits, so "free" with its 0 returns here as
        // well.
        if (const auto word = BitsOf(kWords, text)) return *word;
        // Pairs are taken greedily, so the "xxx" that `ToString` writes for X with XX reads back
        // as both.
        const std::size_t length = text.size() >= 2 && text[1] == text[0] ? 2 : 1;
        bits |= BitsOf(kCodes, text.substr(0, length)).value_or(kNone);
        text.remove_prefix(length);
    }
    return bits;
}

Vbool6 FromBits(int bits) {
    const auto has = [bits](int bit) { return (bits & bit) != 0; };
    return {has(kX), has(kY), has(kZ), has(kXX), has(kYY), has(kZZ)};
}

}  // namespace

Vbool6::Vbool6(const CString& text) : Vbool6(FromBits(ParseBits(text))) {}

void Vbool6::SetFromInt(int bits) {
    *this = FromBits(bits);
}

void Vbool6::SetNone() {
    SetFromInt(kNone);
}

void Vbool6::SetAll() {
    SetFromInt(kAll);
}

void Vbool6::SetXYZ() {
    SetFromInt(kTranslations);
}

void Vbool6::SetXXYYZZ() {
    SetFromInt(kRotations);
}

bool Vbool6::IsNone() const {
    return Bits() == kNone;
}

bool Vbool6::IsAll() const {
    return Bits() == kAll;
}

bool Vbool6::IsXYZ() const {
    return Bits() == kTranslations;
}

bool Vbool6::IsXXYYZZ() const {
    return Bits() == kRotations;
}

bool Vbool6::IsNoneOf(const Vbool6& other) const {
    return (*this & other).IsNone();
}

bool Vbool6::IncludesDirection(Direction direction) const {
    if (direction < Direction::X || direction > Direction::ZZ) return false;
    // `Direction::X` has to be 1 and the others have to follow in the order of `kCodes`; X then
    // reads entry 0.
    return (Bits() & kCodes[static_cast<int>(direction) - 1].bits) != 0;
}

Vbool6 Vbool6::operator&(const Vbool6& other) const {
    return FromBits(Bits() & other.Bits());
}

Vbool6 Vbool6::operator|(const Vbool6& other) const {
    return FromBits(Bits() | other.Bits());
}

CString Vbool6::ToString(bool useWords) const {
    const int bits = Bits();
    if (useWords) {
        // The first row with exactly these bits wins, hence "free" for 0 and "fix" for 63. A set
        // such as X with Y fits no word and falls through to the letters.
        const auto word = std::ranges::find(kWords, bits, &Spelling::bits);
        if (word != std::end(kWords)) return CString(word->text);
    }
    CString text;
    for (const Spelling& code : kCodes) {
        if ((bits & code.bits) != 0) text += code.text;
    }
    return text;
}

int Vbool6::Bits() const {
    // Each product is 0 or a different power of two, so the sum cannot carry: X with ZZ is 1 + 32
    // = 33.
    return m_x * kX + m_y * kY + m_z * kZ + m_xx * kXX + m_yy * kYY + m_zz * kZZ;
}

}  // namespace Korva
