#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kvutil/platform/CString.h"

namespace Korva::Util {

struct TidyUpEntry {
    CString folder;
    CString pattern;
    int delay = 0;  ///< seconds; 0 for items of any age, at the flagged events only
    bool onStartup = false;
    bool onExit = false;
    bool recursive = false;
    bool preserveFolders = false;
};

/// The seconds of "0", "30m", "12h" or "2d"; negative for anything else.
int parseDelay(const CString& text);

/// The text of an environment variable, or of a registry value such as "HKCU\key\name"; or empty.
CString resolveVariable(const CString& name);

/// The path with each "%name%" resolved; empty if any is empty or not closed.
CString expandPath(const CString& path);

/// The valid entries of a configuration, in UTF-8 or the encoding that its declaration or
/// byte-order mark names (`XmlAsUtf8`). None if it is not XML, is nested deeper than a few levels,
/// or lacks the root element.
std::optional<std::vector<TidyUpEntry>> parseConfiguration(std::string_view xml);

}  // namespace Korva::Util
