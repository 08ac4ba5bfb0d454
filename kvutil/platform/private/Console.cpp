#include "kvutil/platform/private/Console.h"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include <ext/stdio_sync_filebuf.h>
#include <fcntl.h>
#include <unistd.h>

#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/Descriptor.h"

namespace Korva::Platform {
namespace {

constinit std::mutex g_streams;

void WriteToDescriptor(int number, std::string_view text) {
    Descriptor(fcntl(number, F_DUPFD_CLOEXEC, 0)).Write(text);
}

/// The first write to a C stream makes it narrow or wide for good, and writes of the other kind are
/// then lost. That choice is the host's, so the text goes past a C stream, after what is in it.
void Write(std::ostream& stream, std::string_view text) {
    const std::lock_guard lock(g_streams);
    if (auto* cStream = dynamic_cast<__gnu_cxx::stdio_sync_filebuf<char>*>(stream.rdbuf())) {
        std::fflush(cStream->file());
        WriteToDescriptor(fileno(cStream->file()), text);
    } else {
        stream.write(text.data(), std::ssize(text)).flush();
    }
}

std::string BoxText(std::wstring_view caption, std::wstring_view text) {
    return ToUtf8(caption) + '\n' + ToUtf8(text);
}

}  // namespace

bool HasConsole() {
    return fcntl(STDOUT_FILENO, F_GETFD) >= 0;
}

void WriteToConsole(std::string_view text) {
    Write(std::cout, text);
}

void WriteToDebugger(std::wstring_view text) {
    Write(std::cerr, ToUtf8(text));
}

void ShowMessageBox(std::wstring_view caption, std::wstring_view text) {
    Write(std::cerr, BoxText(caption, text) + '\n');
}

Question::Question(std::wstring_view caption, std::wstring_view text)
    : m_box(BoxText(caption, text) + " [No]\n") {}

bool Question::Ask() const {
    WriteToDescriptor(STDERR_FILENO, m_box);
    return false;
}

}  // namespace Korva::Platform
