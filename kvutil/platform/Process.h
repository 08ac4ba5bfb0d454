#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// Starting other programs. No text ever passes through a shell.
namespace Korva::Platform {

/// Splits a line of parameters at white space. Double quotes keep white space within an argument
/// and are dropped; between them, two in a row stand for one. A quote that is not closed runs to
/// the end. No other character is special.
KVUTIL_API std::vector<CString> SplitArguments(std::wstring_view text);

struct ProcessOptions {
    /// The working folder; empty for the caller's own.
    CString folder{};
    /// Entries of the form "NAME=value"; none for the caller's own environment.
    std::optional<std::vector<CString>> environment{};
};

/// A program with its arguments, ready to start. The process inherits the standard streams and no
/// other file. Starting allocates nothing, so a crash handler may start a command made earlier.
class KVUTIL_API Command {
public:
    /// A `program` without a separator is looked for along `PATH`. Any other relative path is taken
    /// from the caller's working folder.
    Command(std::wstring_view program, const std::vector<CString>& arguments,
            const ProcessOptions& options = {});
    ~Command();

    /// Starts the program and leaves it to itself. The result is the reason if it did not start.
    [[nodiscard]] std::error_code Start() const;

    /// As `Start`, but waits for the program to end. How it ends makes no difference.
    [[nodiscard]] std::error_code Run() const;

private:
    class Spawner;

    std::unique_ptr<const Spawner> m_spawner;
};

/// Hands an existing file or folder to the desktop's program for it, without waiting. True means
/// only that the desktop was asked.
KVUTIL_API bool OpenDocument(std::wstring_view path);

/// The same for an address that starts with a scheme, such as "https:" or "mailto:". False for any
/// other text.
KVUTIL_API bool OpenLink(std::wstring_view address);

}  // namespace Korva::Platform
