#pragma once

#include <functional>

#include "kvutil/platform/CString.h"

/// What `AppendLogLine` does before it tries a line again; it waits a little.
using RetryPause = std::function<void()>;

/// `AppendLogLine`, with the wait between two attempts left to the caller. Gives how many attempts
/// it made.
int AppendLogLine(const CString& path, const CString& text, const RetryPause& pause);
