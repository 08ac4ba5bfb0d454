#pragma once

#include <string>
#include <string_view>

/// What the user sees. The console is the standard output; message boxes and debugger output go to
/// the standard error. Nothing waits for an answer, and texts from several threads are not mixed.
namespace Korva::Platform {

/// False in a process whose standard output is closed.
bool HasConsole();

void WriteToConsole(std::string_view text);
void WriteToDebugger(std::wstring_view text);

void ShowMessageBox(std::wstring_view caption, std::wstring_view text);

/// A message box with the buttons Yes and No.
class Question {
public:
    Question(std::wstring_view caption, std::wstring_view text);

    /// Shows it, and gives whether the answer was Yes; with nobody to ask, it never is. Takes no
    /// lock and allocates nothing, so a crash handler may call it.
    bool Ask() const;

private:
    std::string m_box;
};

}  // namespace Korva::Platform
