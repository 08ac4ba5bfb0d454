#pragma once

#include <stdexcept>

#include <kvutil/platform.h>

namespace Example {

/// Much of the library reports a failure by giving false. This host then stops.
inline void Require(bool succeeded, const CString& problem) {
    if (!succeeded) throw std::runtime_error(Korva::Platform::ToUtf8(problem));
}

}  // namespace Example
