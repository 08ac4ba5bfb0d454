#pragma once

#include <cstddef>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Vesk {

/// The stack of the thread that constructs it, from the constructor's caller outwards. Each frame
/// is one line: its address, its module with the offset in it, and its function. The names come
/// from the modules' own symbols, so a module that has been stripped shows only those it exports.
class KVUTIL_API CStackWalker {
public:
    CStackWalker();
    virtual ~CStackWalker();

    /// Replaces `frames` by the first `maxCount` lines.
    void GetFrames(std::vector<CString>& frames, std::size_t maxCount) const;

private:
    std::vector<CString> m_frames;
};

}  // namespace Vesk

/// The texts with `separator` between them and none at the end, even after empty texts.
KVUTIL_API CString JoinStrings(const std::vector<CString>& texts, wchar_t separator);
