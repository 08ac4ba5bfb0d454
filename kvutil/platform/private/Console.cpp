#include "kvutil/platform/private/Console.h"

#include <iostream>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/Descriptor.h"

namespace Korva::Platform {
namespace {

constinit std::mutex g_streams;

void Write(std::ostream& stream, std::string_view text) {
    const std::lock_guard lock(g_streams);
    stream.write(text.data(), std::ssize(text)).flush();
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
    Descriptor(dup(STDERR_FILENO)).Write(m_box);
    return false;
}

}  // namespace Korva::Platform
