#include "kvutil/environment/private/TidyUpConfiguration.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "kvutil/environment/private/XmlText.h"
#include "kvutil/environment/support/Registry.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/System.h"

namespace Korva::Util {
namespace {

// Narrow, so that the reader puts a character reference in UTF-8, as the rest of the text is.
using Tree = boost::property_tree::ptree;

constexpr int kInvalidDelay = -1;
constexpr int kMaxVariableLength = 32767;

/// The XML reader recurses into elements, so their depth is bounded to keep it within a small
/// stack. A configuration needs two levels.
constexpr int kMaxDepth = 32;

constexpr std::pair<std::wstring_view, int> kDelayUnits[] = {
    {L"m", 60}, {L"h", 3600}, {L"d", 86400}};

struct RegistryRoot {
    std::wstring_view shortPrefix;
    std::wstring_view longPrefix;
    const HKEY* key;
};

// clang-format off
constexpr RegistryRoot kRegistryRoots[] = {
    {L"HKLM\\", L"HKEY_LOCAL_MACHINE\\",  &HKEY_LOCAL_MACHINE},
    {L"HKU\\",  L"HKEY_USERS\\",          &HKEY_USERS},
    {L"HKCC\\", L"HKEY_CURRENT_CONFIG\\", &HKEY_CURRENT_CONFIG},
    {L"HKCU\\", L"HKEY_CURRENT_USER\\",   &HKEY_CURRENT_USER},
    {L"HKCR\\", L"HKEY_CLASSES_ROOT\\",   &HKEY_CLASSES_ROOT},
};
// clang-format on

/// `path` is a key's path, a backslash and a value's name.
CString RegistryText(HKEY root, const CString& path) {
    const int split = path.ReverseFind(L'\\');
    CString text;
    if (split > 0) ReadRegistryValue(root, path.Left(split), path.Mid(split + 1), text);
    return text;
}

/// Empty when it is missing; none when it is not UTF-8, as a reference to a surrogate gives.
std::optional<std::wstring> Attribute(const Tree& element, const std::string& name) {
    const auto attribute = element.get_child_optional("<xmlattr>." + name);
    try {
        return attribute ? Platform::FromUtf8(attribute->data(), Platform::OnMalformed::Throw)
                         : L"";
    } catch (const std::range_error&) {
        return std::nullopt;
    }
}

bool ReadFlag(const Tree& element, const char* name, bool& flag) {
    const std::optional<std::wstring> text = Attribute(element, name);
    flag = text == L"true";
    return flag || text == L"false" || text == L"";
}

std::optional<TidyUpEntry> makeEntry(const Tree& element) {
    TidyUpEntry entry;
    const std::optional<std::wstring> delay = Attribute(element, "delay");
    const std::optional<std::wstring> path = Attribute(element, "path");
    if (!delay || !path) return std::nullopt;
    entry.delay = parseDelay(*delay);
    const bool flagsAreValid = ReadFlag(element, "recursive", entry.recursive) &&
                               ReadFlag(element, "preserveDirs", entry.preserveFolders) &&
                               ReadFlag(element, "onStartup", entry.onStartup) &&
                               ReadFlag(element, "onExit", entry.onExit);
    const bool canRun = entry.delay > 0 || (entry.delay == 0 && (entry.onStartup || entry.onExit));
    if (!flagsAreValid || !canRun) return std::nullopt;

    const CString expanded = expandPath(*path).TrimRight(L"\\/");
    const int split = std::max(expanded.ReverseFind(L'\\'), expanded.ReverseFind(L'/'));
    // The system would end the path at a NUL, and so clean some other folder.
    if (split < 1 || expanded.Find(L'\0') >= 0) return std::nullopt;
    entry.folder = expanded.Left(split);
    entry.pattern = expanded.Mid(split + 1);
    return entry;
}

std::optional<Tree> ParseXml(std::string_view bytes) {
    const std::optional<std::string> text = XmlAsUtf8(bytes);
    if (!text || !IsNestedWithin(*text, kMaxDepth)) return std::nullopt;

    try {
        std::istringstream stream(*text);
        Tree tree;
        boost::property_tree::read_xml(stream, tree);
        return tree;
    } catch (const boost::property_tree::ptree_error&) {
        return std::nullopt;
    }
}

}  // namespace

int parseDelay(const CString& text) {
    wchar_t* rest = nullptr;
    const std::int64_t count = std::wcstoll(text.GetString(), &rest, 10);
    if (rest == text.GetString() || count < 0) return kInvalidDelay;
    if (count == 0 && *rest == 0) return 0;

    for (const auto& [unit, seconds] : kDelayUnits) {
        if (unit == rest && count <= std::numeric_limits<int>::max() / seconds) {
            return static_cast<int>(count) * seconds;
        }
    }
    return kInvalidDelay;
}

CString resolveVariable(const CString& name) {
    for (const RegistryRoot& root : kRegistryRoots) {
        for (const std::wstring_view prefix : {root.shortPrefix, root.longPrefix}) {
            if (name.str().starts_with(prefix)) {
                return RegistryText(*root.key, name.str().substr(prefix.size()));
            }
        }
    }
    if (name.str().starts_with(L"HKEY_")) return {};

    const CString value = Platform::EnvironmentVariable(name);
    return value.GetLength() <= kMaxVariableLength ? value : CString();
}

CString expandPath(const CString& path) {
    CString expanded;
    int done = 0;
    for (int open = path.Find(L'%'); open >= 0; open = path.Find(L'%', done)) {
        const int close = path.Find(L'%', open + 1);
        const CString value =
            close < 0 ? L"" : resolveVariable(path.Mid(open + 1, close - open - 1));
        if (value.IsEmpty()) return {};
        expanded += path.Mid(done, open - done) + value;
        done = close + 1;
    }
    return expanded + path.Mid(done);
}

std::optional<std::vector<TidyUpEntry>> parseConfiguration(std::string_view xml) {
    const std::optional<Tree> tree = ParseXml(xml);
    if (!tree) return std::nullopt;
    const auto root = tree->get_child_optional("TidyUpManagerEntries");
    if (!root) return std::nullopt;

    std::vector<TidyUpEntry> entries;
    for (const auto& [name, element] : *root) {
        if (name != "Entry") continue;
        if (auto entry = makeEntry(element)) entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace Korva::Util
