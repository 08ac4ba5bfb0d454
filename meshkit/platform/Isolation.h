#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace Korva::MeshKit::Platform {

/// Runs `work` in a short-lived copy of this process, and returns the bytes that it returns.
///
/// This is for code that may abort, print, loop for ever or use global state: none of that reaches
/// the host. Gives nothing when the work throws, dies or uses more than `processorTime`. The work
/// has no open files and no other threads, so it must take no lock. Throws `std::system_error`
/// when the system refuses the process.
std::optional<std::string> RunIsolated(const std::function<std::string()>& work,
                                       std::chrono::seconds processorTime);

}  // namespace Korva::MeshKit::Platform
