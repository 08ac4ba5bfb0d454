#pragma once

#include <memory>

#include "kvutil/Export.h"

namespace Korva::Util {

class TidyUpSchedule;

/// Deletes the temporary files that an XML configuration names:
///
///     <TidyUpManagerEntries>
///       <Entry path="%HOME%/.cache/host/*.tmp" delay="2d" recursive="true"/>
///       <Entry path="%HKCU\Software\Korva\Host\Scratch%/*.*" delay="0" onExit="true"/>
///     </TidyUpManagerEntries>
///
/// - `path` is a folder and a wildcard pattern. `%name%` stands for an environment variable or a
///   registry value; if that is missing or empty, the entry is dropped.
/// - `delay` is the age, in minutes (m), hours (h) or days (d), at which an item goes. With "0",
///   items of any age go at construction if `onStartup` is "true", and at destruction if `onExit`
///   is.
/// - Folders that fit the pattern go too once they are empty, unless `preserveDirs` is "true".
///
/// The file is UTF-8, unless a byte-order mark makes it UTF-16 or its declaration names US-ASCII,
/// ISO-8859-1 or windows-1252. A character reference such as "&#233;" is the character that it
/// names. A file in another encoding, or with bytes that its encoding does not have, is not read.
///
/// A link that fits is removed, and what it leads to is never touched. Nor is a folder whose path
/// leads through another user's link. Read-only files stay. Nothing is reported: a faulty entry is
/// dropped, and a faulty file leaves the entries as they were. So does a file whose elements are
/// nested more than 32 deep, which is refused before it is read.
class KVUTIL_API cTidyUpManager {
public:
    explicit cTidyUpManager(const wchar_t* configurationPath);
    ~cTidyUpManager();

    /// Call it as often as is convenient. It looks for a changed configuration every five seconds,
    /// and for old items every minute.
    void onIdle();

private:
    std::unique_ptr<TidyUpSchedule> m_schedule;
};

}  // namespace Korva::Util
