#include "kvutil/text/System.h"

#include <exception>
#include <filesystem>

#include "kvutil/platform/File.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Process.h"
#include "kvutil/platform/Processor.h"

namespace Korva {
namespace {

namespace fs = std::filesystem;

bool IsMarkedExecutable(const fs::file_status& status) {
    constexpr fs::perms kExecute =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return fs::is_regular_file(status) && (status.permissions() & kExecute) != fs::perms::none;
}

bool Open(const CString& target, const CString& folder, const CString& parameters) {
    const auto start = [&](const CString& program) {
        return Platform::Command(program, Platform::SplitArguments(parameters), {.folder = folder})
            .Start();
    };

    const fs::path path = Platform::ToNativePath(target);
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    if (!fs::exists(status)) {
        return folder.IsEmpty() && (Platform::OpenLink(target) || !start(target));
    }
    if (IsMarkedExecutable(status)) {
        const std::error_code error = start(Platform::FromNativePath(fs::absolute(path)));
        // On some shared drives every document is marked as executable.
        if (error != std::errc::executable_format_error) return !error;
    }
    return Platform::OpenDocument(target);
}

}  // namespace

CString ProcessorDetails() {
    const Platform::Processor processor = Platform::IdentifyProcessor();
    const auto support = [](bool has) { return has ? L"supported" : L"not supported"; };
    return FormatString(L"%s\r\nAVX %s\r\nAVX2 %s",
                        processor.brand.IsEmpty() ? processor.vendor : processor.brand,
                        support(processor.hasAvx), support(processor.hasAvx2));
}

CString GetPortalCommandLine(const CString& folder) {
    try {
        CStdioFile file(folder + Platform::kPathSeparator + L"param.txt", CFile::modeRead);
        CString line;
        file.ReadString(line);
        return line + L' ';
    } catch (CException* error) {
        error->Delete();
        return {};
    }
}

bool StartExternalApplication(const CString& name, const CString& folder,
                              const CString& parameters) {
    try {
        return Open(folder + name, folder, parameters);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Korva
