/*
 * Runs real child processes to check argument splitting, folder, environment and error codes. Run
 * waits for the program, whereas Start returns at once, so its effect has to be awaited. Both
 * return an error code that is false on success.
 */
#include <filesystem>

#include <sys/wait.h>

#include "kvutil/platform/Process.h"
#include "tests/support/Programs.h"
#include "tests/support/TestSupport.h"

namespace Korva::Platform {
namespace {

using namespace Testing;
using Texts = std::vector<CString>;

TEST(Process, SplitsArgumentsAtBlanksOutsideQuotes) {
    // Quotes may start inside an argument and are dropped, a doubled quote inside quotes gives
    // one, and an unclosed quote runs to the end. Backslashes and single quotes are ordinary
    // characters.
    const std::pair<const wchar_t*, Texts> cases[] = {
        {L" \t", {}},
        {L" a\t b ", {L"a", L"b"}},
        {LR"(-f="a b"c "" "C:\d\")", {L"-f=a bc", L"", L"C:\\d\\"}},
        {LR"("a ""b""" 'c d')", {L"a \"b\"", L"'c", L"d'"}},
        {L"\"open  end", {L"open  end"}},
    };
    for (const auto& [text, arguments] : cases) {
        EXPECT_EQ(SplitArguments(text), arguments);
    }
}

TEST(Process, RunWaitsAndPassesFolderAndEnvironment) {
    // The given environment replaces the inherited one: HOME is empty in the child, so only é is
    // written.
    const Command command(L"sh", {L"-c", L"echo \"$WORD$HOME\" > out"},
                          {.folder = ScratchPath(L""), .environment = Texts{L"WORD=é"}});
    EXPECT_FALSE(command.Run());
    EXPECT_EQ(ReadFile(ScratchFolder() / "out"), "é\n");
}

TEST(Process, StartLeavesNoChildToCollect) {
    const RecordingProgram program("tool");
    const CString relative = FromNativePath(std::filesystem::relative(ScratchFolder() / "tool"));
    // The program's path is taken relative to the caller's folder, not to the folder / in which
    // the child runs.
    ASSERT_FALSE(Command(L"./" + relative, {L"", L"é"}, {.folder = L"/"}).Start());
    EXPECT_THAT(program.AwaitRecord(), testing::ElementsAre("/", "", "é"));
    // -1 means that there is no child at all; one still running would give 0.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(Process, SaysWhyAProgramDidNotStart) {
    constexpr auto kMissing = std::errc::no_such_file_or_directory;
    EXPECT_EQ(Command(ScratchPath(L"missing"), {}).Start(), kMissing);
    EXPECT_EQ(Command(L"true", {}, {.folder = ScratchPath(L"missing")}).Run(), kMissing);
    EXPECT_FALSE(OpenDocument(ScratchPath(L"missing")));
    for (const wchar_t* text : {L"--help", L"-x:y", L"C:\\a", L"example.org", L""}) {
        EXPECT_FALSE(OpenLink(text)) << text;
    }
}

}  // namespace
}  // namespace Korva::Platform
