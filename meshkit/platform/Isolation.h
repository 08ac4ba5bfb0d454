#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Code that may abort, print, loop for ever or use global state runs in a program of its own, so
// that none of that reaches the host. The program is started afresh rather than forked: a copy of
// the host would inherit every lock that its other threads held.
namespace Korva::MeshKit::Platform {

/// The folder from which the shared library that holds this code was loaded.
std::filesystem::path LibraryFolder();

/// Starts `program`, whose `main` calls `ServeRequest`, and returns its answer to `request`.
///
/// Gives nothing when its work throws, dies or uses more than `processorTime`. Throws
/// `std::system_error` when the program cannot be started.
std::optional<std::string> RunIsolated(const std::filesystem::path& program,
                                       std::string_view request,
                                       std::chrono::seconds processorTime);

/// The other end of `RunIsolated`: answers the request with `work` and ends the process.
[[noreturn]] void ServeRequest(int argc, char** argv,
                               const std::function<std::string(std::string_view)>& work);

}  // namespace Korva::MeshKit::Platform
