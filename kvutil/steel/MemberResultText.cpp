// The report text of a member's result.

#include <algorithm>
#include <numeric>
#include <set>

#include "kvutil/steel/MemberResult.h"

namespace Korva::Steel {
namespace {

using enum CMemberResult::Flags;

// These notes end in a line feed, so text added after enabling again starts on a new line.
// Enabling does not remove them; `ClearStrings` does.
constexpr const wchar_t* kBriefNotStored = L"Brief results not stored\n";
constexpr const wchar_t* kVerboseNotStored = L"Verbose results not stored\n";

// One row of the flag list. The colour serves as the name of the opening and closing tag, and the
// order of the rows is the order in the report.
struct FlagLine {
    int flag;
    const wchar_t* colour;
    const wchar_t* name;
};

// clang-format off
constexpr FlagLine kFlagLines[] = {
    {NOTIFY,                             L"blue",   L"NOTIFY"},
    {WARNING,                            L"orange", L"WARNING"},
    {FAIL,                               L"red",    L"FAIL"},
    {NOT_CHECKED,                        L"red",    L"NOT CHECKED"},
    {FAIL_LOCAL,                         L"red",    L"FAIL LOCAL"},
    {FAIL_BUCKLE,                        L"red",    L"FAIL BUCKLE"},
    {FAIL_BUCKLE_LAT_TORS,               L"red",    L"FAIL BUCKLE LAT_TORS"},
    {FAIL_BUCKLE_AXIAL_MAJOR,            L"red",    L"FAIL BUCKLE AXIAL MAJOR"},
    {FAIL_BUCKLE_AXIAL_MINOR,            L"red",    L"FAIL BUCKLE AXIAL MINOR"},
    {FAIL_BUCKLE_AXIAL_TORSION,          L"red",    L"FAIL BUCKLE AXIAL TORSION"},
    {FAIL_BUCKLE_AXIAL_FLEXURAL_TORSION, L"red",    L"FAIL BUCKLE AXIAL FLEXURAL TORSION"},
    {FAIL_LOCAL_AXIAL,                   L"red",    L"FAIL LOCAL AXIAL"},
    {FAIL_LOCAL_BENDING_MAJOR,           L"red",    L"FAIL LOCAL BENDING MAJOR"},
    {FAIL_LOCAL_BENDING_MINOR,           L"red",    L"FAIL LOCAL BENDING MINOR"},
    {FAIL_LOCAL_SHEAR_MAJOR,             L"red",    L"FAIL LOCAL SHEAR MAJOR"},
    {FAIL_LOCAL_SHEAR_MINOR,             L"red",    L"FAIL LOCAL SHEAR MINOR"},
    {FAIL_LOCAL_TORSION,                 L"red",    L"FAIL LOCAL TORSION"},
    {INFO_LOCAL_SLENDER,                 L"blue",   L"INFO LOCAL SLENDER"},
    {INFO_LOCAL_SLENDER_WEB,             L"blue",   L"INFO LOCAL SLENDER WEB"},
    {INFO_LOCAL_SLENDER_FLANGE,          L"blue",   L"INFO LOCAL SLENDER FLANGE"},
    {INFO_MEMBER_SLENDER,                L"blue",   L"INFO MEMBER SLENDER"},
};
// clang-format on

CString FlagLines(int flags) {
    // "None" appears only when no bit at all is set; a bit without a row in the table adds no
    // line.
    if (flags == 0) return L"\tNone\n";
    CString lines;
    for (const FlagLine& line : kFlagLines) {
        if ((flags & line.flag) != 0) {
            lines.AppendFormat(L"\t<%s>%s</%s>\n", line.colour, line.name, line.colour);
        }
    }
    return lines;
}

CString Tabs(int count) {
    return CString(L'\t', std::max(count, 0));
}

// Tabs go in front only where a new line begins, so a line can be built from several calls. At
// indent 1, adding "a" and then "b\nc\n" to an empty target gives "\tab\n\tc\n".
void AppendIndented(CString& target, const CString& text, int indent) {
    const bool atLineStart = target.IsEmpty() || target.str().back() == L'\n';
    target += CMemberResult::Tabify(text, indent, atLineStart);
}

int Pop(std::vector<int>& indents) {
    // The stack can be empty here, because a push made while text was disabled stored nothing.
    if (indents.empty()) return 0;
    const int top = indents.back();
    indents.pop_back();
    return top;
}

}  // namespace

void CMemberResult::ClearStrings() {
    m_brief.Empty();
    // Empties the entries without removing them, so the current slot can still be written to.
    std::ranges::fill(m_verbose, CString());
}

void CMemberResult::EnableText(bool on) {
    m_textEnabled = on;
    if (on) return;
    ClearStrings();
    m_brief = kBriefNotStored;
    // The note gets an entry of its own after the emptied slots, so `GetVerbose` returns it once
    // however many slots there are.
    m_verbose.emplace_back(kVerboseNotStored);
}

void CMemberResult::AddBrief(const CString& text) {
    if (m_textEnabled) ReallyAddBrief(text);
}

void CMemberResult::AddVerbose(const CString& text) {
    if (m_textEnabled) ReallyAddVerbose(text);
}

void CMemberResult::AddBoth(const CString& text) {
    // The brief text goes first, so it has already been added if the verbose call throws for a
    // missing slot.
    AddBrief(text);
    AddVerbose(text);
}

void CMemberResult::ReallyAddBrief(const CString& text) {
    AppendIndented(m_brief, text, GetIndentBrief());
}

void CMemberResult::ReallyAddVerbose(const CString& text) {
    // `at` throws for a slot without an entry. As `AddVerbose` returns early while text is
    // disabled, a wrong slot shows up here only when text is stored.
    AppendIndented(m_verbose.at(m_curSubSpan), text, GetIndentVerbose());
}

CString CMemberResult::Tabify(const CString& text, const int& indent, bool indentFirst) {
    const CString tabs = Tabs(indent);
    CString indented = indentFirst ? tabs : CString();
    for (int i = 0; i < text.GetLength(); ++i) {
        indented += text[i];
        // No tabs follow a final line feed, since `AppendIndented` puts them in front of the next
        // text; adding them here too would indent that line twice.
        if (text[i] == L'\n' && i + 1 < text.GetLength()) indented += tabs;
    }
    return indented;
}

CString CMemberResult::GetVerbose() const {
    return std::accumulate(m_verbose.begin(), m_verbose.end(), CString());
}

CString CMemberResult::GetCritical() const {
    // The set sorts the slots and merges those found by several checks. Slot 0 and the buckling
    // slot are added outside it, which is why they can repeat.
    std::set<int> critical;
    for (int check = 0; check < NumLocalChecks; ++check) {
        int slot = 0;
        // Each check contributes one slot, the first with its maximum, not every slot that fails.
        // With axial values 0.5, 1.3 and 1.2 and no other local check raised, only slot 1 is
        // inserted, although slot 2 fails too.
        if (Fails(MaxLocal(static_cast<LocalCheck>(check), &slot))) critical.insert(slot);
    }
    // No local utilisation exceeds the combined one of its slot, so that one alone is asked.
    if (int slot = 0; critical.empty() && MaxLocal(Combined, &slot) > 0) critical.insert(slot);

    const int entries = static_cast<int>(m_verbose.size());
    // Gives empty text for a slot that has none. The bounds matter because a sum has as many
    // utilisations as the longer operand but only the left one's entries, and because the buckling
    // slot below can be -1 with no entries or 1 with a single one.
    const auto entry = [&](int slot) {
        return 0 <= slot && slot < entries ? m_verbose[slot] : CString();
    };
    CString text = entry(0);
    for (const int slot : critical) {
        text += entry(slot);
    }
    if (m_includeBuckling) text += entry(m_localFirst ? entries - 1 : 1);
    return text;
}

CString CMemberResult::GetSummary() const {
    struct Line {
        const wchar_t* name;
        double utilisation;
        bool shown;
    };
    // The load flags only hide lines. A hidden check still counts in the combined and overall
    // values, which are shown whatever the loads.
    const bool axial = TestLoadFlags(LOAD_AXIAL);
    const bool major = TestLoadFlags(LOAD_MAJOR);
    const bool minor = TestLoadFlags(LOAD_MINOR);
    const bool torsion = TestLoadFlags(LOAD_TORSION);
    // clang-format off
    const Line lines[] = {
        {L"LocalAxial",                   MaxUtilLocalAxial(),                axial},
        {L"LocalMomMajor",                MaxUtilLocalMomMajor(),             major},
        {L"LocalMomMinor",                MaxUtilLocalMomMinor(),             minor},
        {L"LocalShearMajor",              MaxUtilLocalShearMajor(),           major},
        {L"LocalShearMinor",              MaxUtilLocalShearMinor(),           minor},
        {L"LocalTorsion",                 MaxUtilLocalTorsion(),              torsion},
        {L"BucklingAxialMajor",           UtilBucklingAxialMajor(),           axial},
        {L"BucklingAxialMinor",           UtilBucklingAxialMinor(),           axial},
        {L"BucklingAxialTorsion",         UtilBucklingAxialTorsion(),         axial},
        {L"BucklingAxialFlexuralTorsion", UtilBucklingAxialFlexuralTorsion(), axial},
        {L"BucklingLT",                   UtilBucklingLT(),                   major || minor},
        {L"BucklingCombined",             UtilBucklingCombined(),             true},
        {L"LocalCombined",                MaxUtilLocalCombined(),             true},
        {L"UtilOverAll",                  UtilOverAll(),                      true},
    };
    // clang-format on

    CString text = L"<h4>Utilization factors:</h4>\n";
    for (const Line& line : lines) {
        if (!line.shown) continue;
        // The width of 28 is the length of the longest name, "BucklingAxialFlexuralTorsion", and
        // keeps the values aligned.
        text.AppendFormat(L"\t%-28s\t<b>%s</b>\n", line.name, UtilisationText(line.utilisation));
    }
    return text + L"<h4>Flags:</h4>\n" + FlagLines(m_flags);
}

/// As the design format writes it, but red only where the check fails: the format marks 1.0 too.
CString CMemberResult::UtilisationText(double u) const {
    constexpr double kRatioZero = 1e-10;
    return Fails(u) ? m_format.Util(u) : L"<b>" + FormatDesValue(u, kRatioZero) + L"</b>";
}

/// Gives a new result the texts of a sum.
void CMemberResult::JoinTexts(const CMemberResult& left, const CMemberResult& right) {
    // Joined even when text is disabled, so the note of a disabled operand stands beside the
    // other's brief text. The indents come from the left alone, so adding `other` with `+=` leaves
    // the nesting of live indent guards intact.
    m_brief = left.m_brief + right.m_brief;
    m_briefIndents = left.m_briefIndents;
    m_verboseIndents = left.m_verboseIndents;
    m_textEnabled = left.m_textEnabled && right.m_textEnabled;

    const std::size_t shared = std::min(left.m_verbose.size(), right.m_verbose.size());
    if (!m_textEnabled) {
        // The notes follow the one empty entry that the constructor made. Returning here also
        // leaves the current slot at 0.
        m_verbose.insert(m_verbose.end(), shared, kVerboseNotStored);
        return;
    }
    m_curSubSpan = left.m_curSubSpan;
    m_verbose = left.m_verbose;
    // With 3 entries on the left and 2 on the right, entries 0 and 1 are joined and entry 2 stays
    // as the left has it. Entries that only the right has are not taken over, so the left operand
    // should be the one with all the slots.
    for (std::size_t slot = 0; slot < shared; ++slot) {
        m_verbose[slot] += right.m_verbose[slot];
    }
}

void CMemberResult::PushIndentBrief(int tabs) {
    // Push and pop both look at the text switch, so it must be in the same state at both for the
    // stack to balance.
    if (m_textEnabled) m_briefIndents.push_back(tabs);
}

void CMemberResult::PushIndentVerbose(int tabs) {
    if (m_textEnabled) m_verboseIndents.push_back(tabs);
}

void CMemberResult::PushIndentBoth(int tabs) {
    PushIndentBrief(tabs);
    PushIndentVerbose(tabs);
}

int CMemberResult::PopIndentBrief() {
    return m_textEnabled ? Pop(m_briefIndents) : 0;
}

int CMemberResult::PopIndentVerbose() {
    return m_textEnabled ? Pop(m_verboseIndents) : 0;
}

void CMemberResult::PopIndentBoth() {
    PopIndentBrief();
    PopIndentVerbose();
}

int CMemberResult::GetIndentBrief() const {
    // The indent is the sum of the nested pushes: two live guards of one tab each give 2. Without
    // a start value `std::reduce` begins at 0, which is the result for an empty stack.
    return std::reduce(m_briefIndents.begin(), m_briefIndents.end());
}

int CMemberResult::GetIndentVerbose() const {
    return std::reduce(m_verboseIndents.begin(), m_verboseIndents.end());
}

void CMemberResult::ClearIndentBoth() {
    ClearIndentBrief();
    ClearIndentVerbose();
}

CResultIndentBoth::CResultIndentBoth(CMemberResult* result) : m_result(result) {
    // The result is not owned and must outlive the guard, whose destructor uses the pointer again.
    if (m_result != nullptr) m_result->PushIndentBoth(1);
}

CResultIndentBoth::~CResultIndentBoth() {
    // Takes off the latest entry of each stack, which is this guard's own when guards end in the
    // reverse of the order they were made, as local variables do.
    if (m_result != nullptr) m_result->PopIndentBoth();
}

CResultIndentBrief::CResultIndentBrief(CMemberResult* result) : m_result(result) {
    // Leaves the verbose stack alone, so the two texts can be nested to different depths.
    if (m_result != nullptr) m_result->PushIndentBrief(1);
}

CResultIndentBrief::~CResultIndentBrief() {
    if (m_result != nullptr) m_result->PopIndentBrief();
}

CResultIndentVerbose::CResultIndentVerbose(CMemberResult* result) : m_result(result) {
    if (m_result != nullptr) m_result->PushIndentVerbose(1);
}

CResultIndentVerbose::~CResultIndentVerbose() {
    if (m_result != nullptr) m_result->PopIndentVerbose();
}

}  // namespace Korva::Steel
