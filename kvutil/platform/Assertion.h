#pragma once

#include "kvutil/Export.h"

/// Whether assertion checks are made. They are off at load and, once on, stay on.
KVUTIL_API bool AssertionsEnabled();

KVUTIL_API bool DebuggerAttached();

namespace Korva::Platform {

using AssertionReporter = void (*)(const wchar_t* sourceFile, int line, const wchar_t* expression);

/// Turns the checks on, with the function that reports a failed one.
KVUTIL_API void EnableAssertionChecks(AssertionReporter reporter);

/// Reports a failed check, then breaks into the debugger if one is attached.
KVUTIL_API void FailAssertion(const wchar_t* sourceFile, int line, const wchar_t* expression);

}  // namespace Korva::Platform

/// Reports the wide `text` when `condition` is false, and carries on. The condition is evaluated
/// only while assertions are enabled.
#define KV_ASSERT_AS(condition, text)                                       \
    do {                                                                    \
        if (::AssertionsEnabled() && !(condition)) {                        \
            ::Korva::Platform::FailAssertion(L"" __FILE__, __LINE__, text); \
        }                                                                   \
    } while (false)

/// `KV_ASSERT_AS` with the condition's own text.
#define KV_ASSERT(condition) KV_ASSERT_AS(condition, L"" #condition)
