#pragma once

#include <atomic>
#include <mutex>
#include <string_view>

#include "kvutil/environment/Logging.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/private/Descriptor.h"

namespace Debugging {

/// The files of the host's log. Once one cannot be opened, nothing more is written.
class cLogFile {
public:
    cLogFile(E_LOGLEVEL level, FilenameChangedCallback callback, bool threadSafe);

    E_LOGLEVEL level() const { return m_level; }
    void setLevel(E_LOGLEVEL level) { m_level = level; }

    /// Also tells the callback the current name, or an empty one when no file is open.
    void setCallback(FilenameChangedCallback callback);

    /// Writes the time, a tab and `entry`, in a new file if the current one is full. An entry that
    /// does not fit on the disk is dropped whole.
    void write(std::string_view entry);

private:
    std::unique_lock<std::recursive_mutex> lock();
    void openLogFile();
    /// Empty when no file is open.
    CString openFileName() const;

    std::recursive_mutex m_mutex;  // recursive, because the callback may log
    const bool m_threadSafe;
    std::atomic<E_LOGLEVEL> m_level;
    FilenameChangedCallback m_callback;
    CString m_folder;
    CString m_fileName;
    Korva::Platform::Descriptor m_file;
    int m_linesLeft = 0;
};

}  // namespace Debugging
