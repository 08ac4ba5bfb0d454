#include "kvutil/environment/support/StackWalker.h"

#include <algorithm>
#include <string>

#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/StackTrace.h"

namespace Vesk {

[[gnu::noinline]] CStackWalker::CStackWalker() {
    const std::vector<std::string> lines = Korva::Platform::CurrentStackTrace();
    for (std::size_t i = 1; i < lines.size(); ++i) {  // the first is this constructor
        m_frames.emplace_back(Korva::Platform::FromUtf8(lines[i]));
    }
}

CStackWalker::~CStackWalker() = default;

void CStackWalker::GetFrames(std::vector<CString>& frames, std::size_t maxCount) const {
    frames = m_frames;
    frames.resize(std::min(frames.size(), maxCount));
}

}  // namespace Vesk

CString JoinStrings(const std::vector<CString>& texts, wchar_t separator) {
    CString joined;
    for (const CString& text : texts) {
        joined += text + separator;
    }
    return joined.TrimRight(separator);
}
