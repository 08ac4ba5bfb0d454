/*
 * Checks a registry that is kept in JSON files, both through its functions and by looking at the
 * files themselves. Some cases write a file by hand and read it through the registry, others store
 * values and then examine the bytes, permissions or links that result. Work that must outlive,
 * compete with or be killed along with its process runs in child processes, and one case follows a
 * child's system calls. Cases share the same keys and the same settings file, so each counts on
 * starting without the settings of another.
 */
#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

using Platform::RegistryValue;
using testing::ElementsAre;
using namespace std::string_literals;

const CString kKey = L"Software\\Korva\\Host";

// The result of the read is ignored: a value that is absent or of another type shows as "missing",
// because a failed read is expected to leave its output alone.
CString UserText(const CString& key, const CString& name) {
    CString text = L"missing";
    ReadRegistryValue(HKEY_CURRENT_USER, key, name, text);
    return text;
}

TEST(Registry, ReadsAHandWrittenFileByType) {
    WriteFile(UserSettingsFile(), R"({"Software\\Korva\\Host": {
        "One": 1, "Two": 2, "Signed": -5, "Text": "1", "Path": {"expandable": "%HOME%/é"},
        "List": ["a", "b"], "Blank": [""], "Unclosed": {"type": 7, "bytes": "610000006200"}}})");
    HKEY key = nullptr;
    // A key is found by whole path parts: "Kor" is just the beginning of "Korva" and must not
    // match. The parent key "Software\Korva" does exist, though the file names only the longer
    // path.
    EXPECT_FALSE(OpenRegistryKey(HKEY_CURRENT_USER, L"Software\\Kor", key));
    EXPECT_FALSE(OpenRegistryKey(HKEY_LOCAL_MACHINE, kKey, key));
    EXPECT_TRUE(Platform::OpenKey(HKEY_CURRENT_USER, L"Software\\Korva"));
    // Names match without regard to case, and a backslash at the end is ignored.
    ASSERT_TRUE(OpenRegistryKey(HKEY_CURRENT_USER, L"SOFTWARE\\korva\\HOST\\", key));

    bool on = false;
    // The three checks share one variable and depend on their order. 1 turns it on, the text "1"
    // must be refused and leave it on, and 2 is read successfully as off.
    EXPECT_TRUE(ReadRegistrySwitch(key, L"ONE", on) && on);
    EXPECT_TRUE(!ReadRegistrySwitch(key, L"Text", on) && on);
    EXPECT_TRUE(ReadRegistrySwitch(key, L"Two", on) && !on);
    // A negative number is kept as its 32-bit pattern: 4294967296 - 5 is 0xFFFFFFFB.
    EXPECT_EQ(StoredNumber(kKey, L"Signed"), 0xFFFFFFFB);
    // The text comes back with its variable still unexpanded.
    EXPECT_EQ(UserText(kKey, L"Path"), L"%HOME%/é");
    EXPECT_EQ(UserText(kKey, L"One"), L"missing");

    // Each read adds to the list and does not clear it. "List" adds a and b, "Blank" adds one
    // empty text, and "Unclosed" adds just a, since its last text has no terminator.
    std::vector<CString> texts = {L"kept"};
    for (const wchar_t* name : {L"List", L"Blank", L"Unclosed"}) {
        EXPECT_TRUE(ReadRegistryMultiString(key, name, texts));
    }
    // A single text is not accepted as a list, and the refused read adds nothing to the five
    // texts.
    EXPECT_FALSE(ReadRegistryMultiString(key, L"Text", texts));
    EXPECT_THAT(texts, ElementsAre(L"kept", L"a", L"b", L"", L"a"));

    EXPECT_FALSE(WriteRegistryDword(key, L"One", 7)) << "the key is open for reading";
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST(Registry, EveryValueOutlivesItsWriter) {
    // Besides ordinary values these include a number marked as REG_SZ, text with a null inside, an
    // empty list and raw bytes. The file must give back type and content as they were, even where
    // the two do not fit together.
    const RegistryValue values[] = {
        RegistryValue::FromNumber(0xFFFFFFFF),
        RegistryValue::FromNumber(7, REG_SZ),
        RegistryValue::FromText(L"\"C:\\é\"\n\U0001F600"),
        RegistryValue::FromText(L"%TMP%", REG_EXPAND_SZ),
        RegistryValue::FromText(L"a\0b"s),
        RegistryValue::FromList({L"a", L"b"}),
        RegistryValue::FromList({}),
        {REG_SZ, "\x00\xD8\x00\x00"s},
        {3, "\xFF"},
    };
    for (const RegistryValue& value : values) {
        // The child does the writing, so what this process reads next can come only from the file.
        // The temporary key stays open until SetValue has returned.
        ASSERT_TRUE(Succeeds(StartProcess([&] {
            return SetValue(Platform::CreateKey(HKEY_CURRENT_USER, kKey).get(), L"\U0001F600",
                            value);
        })));
        // The same name is used in each round, so a value must also replace one of a different
        // type.
        EXPECT_EQ(QueryValue(Platform::OpenKey(HKEY_CURRENT_USER, kKey).get(), L"\U0001F600"),
                  value)
            << ReadFile(UserSettingsFile());
    }
}

// Each writer has a range of its own: writer 2 stores 30 to 44, and together they store 90 names.
// A writer that put back a stale copy of the file would drop names that others had just added.
TEST(Registry, ProcessesWritingAtOnceLoseNothing) {
    constexpr int kWriters = 6;
    constexpr int kValues = 15;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.push_back(StartProcess([&] {
            for (int i = writer * kValues; i < (writer + 1) * kValues; ++i) {
                if (!Store(HKEY_CURRENT_USER, kKey, FormatString(L"%d", i), i)) return false;
            }
            return true;
        }));
    }
    // Checking a writer also waits for it, so when they all succeed the reads below start after
    // the last write.
    EXPECT_THAT(writers, testing::Each(testing::Truly(Succeeds)));
    for (int i = 0; i < kWriters * kValues; ++i) {
        EXPECT_EQ(StoredNumber(kKey, FormatString(L"%d", i)), i);
    }
}

TEST(Registry, AKilledWriterLeavesTheOldFileOrTheNew) {
    // The two texts differ in letter and in length, so a file that is cut short or mixed cannot
    // pass for either.
    const CString texts[] = {CString(L'a', 5000), CString(L'b', 9000)};
    ASSERT_TRUE(Store(HKEY_CURRENT_USER, kKey, L"Text", texts[0]));
    for (int round = 0; round < 40; ++round) {
        const pid_t writer = StartProcess([&] {
            // Alternates between the two texts for as long as storing works; normally the kill
            // ends it.
            for (int i = 0; Store(HKEY_CURRENT_USER, kKey, L"Text", texts[i]); i = 1 - i) {
            }
            return false;
        });
        // The delay grows from 2000 to 29300 microseconds over the 40 rounds, so that the kills
        // land at different points of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + 700 * round));
        kill(writer, SIGKILL);
        // Collects the killed child. Its result is of no interest, but it must be gone before the
        // file is read.
        Succeeds(writer);
        ASSERT_THAT(UserText(kKey, L"Text"), testing::AnyOfArray(texts));
    }
    EXPECT_TRUE(Store(HKEY_CURRENT_USER, kKey, L"Text", L"the lock is free"));
}

// Looks the descriptor up in the other process's table, which works while that process is stopped
// at the entry of the call. The error argument turns a failed lookup into false instead of an
// exception.
bool IsFolderOf(pid_t process, std::uint64_t descriptor) {
    std::error_code error;
    return fs::is_directory(
        fs::path("/proc") / std::to_string(process) / "fd" / std::to_string(descriptor), error);
}

/// Whether `work`, run in a traced process, syncs a folder after the last file that it renames;
/// none if the process cannot be traced.
std::optional<bool> SyncsAFolderAfterRenaming(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        // A child that cannot be traced exits here, so the parent's first wait sees an exit and
        // not a stop. Otherwise the child stops itself, which gives the parent time to set its
        // options before the work begins.
        if (!BeTraced()) _exit(2);
        raise(SIGSTOP);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) return std::nullopt;
    // The first option marks system call stops with the extra bit 0x80, which tells them from a
    // real SIGTRAP. The second kills the child if this process ends first.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);

    constexpr int kSystemCallStop = SIGTRAP | 0x80;
    constexpr std::uint64_t kRenames[] = {SYS_rename, SYS_renameat, SYS_renameat2};
    bool renamed = false;
    bool synced = false;
    // Each turn lets the child run to its next stop, handing on the signal that caused the last
    // one. It starts with 0, so the SIGSTOP of the handshake is not delivered again.
    for (int signal = 0; ptrace(PTRACE_SYSCALL, child, nullptr, signal) == 0;) {
        waitpid(child, &status, 0);
        if (!WIFSTOPPED(status)) break;
        signal = WSTOPSIG(status) == kSystemCallStop ? 0 : WSTOPSIG(status);
        __ptrace_syscall_info call{};
        // A call stops the child twice, on entry and on exit. Only the entry carries the number
        // and arguments, so exits and plain signals are passed over.
        if (signal != 0 || ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0 ||
            call.op != PTRACE_SYSCALL_INFO_ENTRY) {
            continue;
        }
        // A rename cancels any earlier sync: rename, sync of the folder, rename gives false,
        // because the last name may not have reached the disk.
        if (std::ranges::find(kRenames, call.entry.nr) != std::end(kRenames)) {
            renamed = true;
            synced = false;
        } else if (call.entry.nr == SYS_fsync || call.entry.nr == SYS_fdatasync) {
            // Syncing the file's own contents does not count, since the new name is an entry in
            // the folder.
            synced = synced || (renamed && IsFolderOf(child, call.entry.args[0]));
        }
    }
    // A child whose work failed, or that a signal ended, also gives none.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::optional(renamed && synced)
                                                         : std::nullopt;
}

TEST(Registry, AStoredValueSurvivesAPowerCut) {
    const std::optional<bool> synced =
        SyncsAFolderAfterRenaming([] { return Store(HKEY_CURRENT_USER, kKey, L"V", 1); });
    if (!synced) GTEST_SKIP() << "processes cannot be traced here";
    EXPECT_TRUE(*synced) << "the new name must reach the disk too";
}

TEST(Registry, ADamagedFileReadsAsEmptyAndIsLeftAlone) {
    // Puts a good value before the damage. A reader that kept what it had understood so far would
    // return "x" and not "missing".
    const std::string start = R"({"K": {"Good": "x", )";
    // Among the samples, 4294967296 is one more than 32 bits hold, "GOOD" repeats "Good" as case
    // is ignored, and "0g" is not hexadecimal. The exponent -2147483647 no longer fits an int once
    // the two decimals are taken off, and 200000 open brackets would exhaust the stack of a reader
    // that recurses without a limit.
    for (const std::string& damaged :
         {"[]"s, start, start + R"("V": 1.5}})", start + R"("V": 4294967296}})",
          start + R"("GOOD": "y"}})", start + "\"V\": \"\xFF\"}}", start + "\"V\": 1}}\0tail"s,
          start + R"("V": {"type": 3, "bytes": "0g"}}})", start + R"("V": 0.01e-2147483647}})",
          std::string(200000, '[')}) {
        WriteFile(UserSettingsFile(), damaged);
        EXPECT_EQ(UserText(L"K", L"Good"), L"missing") << damaged.substr(0, 80);
        // Storing must fail here, as writing a new file would destroy what the user could still
        // repair by hand.
        EXPECT_FALSE(Store(HKEY_CURRENT_USER, L"K", L"New", 1));
        EXPECT_EQ(ReadFile(UserSettingsFile()), damaged);
    }
}

TEST(Registry, AnEmptyFileHoldsNoSettingsAndCanBeWritten) {
    // A byte order mark or white space alone holds no settings that could be lost, so unlike a
    // damaged file it may be replaced.
    for (const char* empty : {"", "\xEF\xBB\xBF", "\n", "\xEF\xBB\xBF \r\n\t"}) {
        WriteFile(UserSettingsFile(), empty);
        EXPECT_EQ(UserText(L"K", L"V"), L"missing");
        EXPECT_TRUE(Store(HKEY_CURRENT_USER, L"K", L"V", L"x"));
        EXPECT_EQ(UserText(L"K", L"V"), L"x");
    }
}

TEST(Registry, RespectsTheFilesPermissionsAndALinkToIt) {
    const fs::path kept = ScratchFolder() / "settings.json";
    WriteFile(kept, "{}");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
    // The link needs its folder, which nothing has created yet.
    fs::create_directories(UserSettingsFile().parent_path());
    fs::create_symlink(kept, UserSettingsFile());

    ASSERT_TRUE(Store(HKEY_CURRENT_USER, L"K", L"V", 1));
    // Renaming a new file onto the link's own name would leave a plain file there, and the target
    // would keep its old content.
    EXPECT_TRUE(fs::is_symlink(UserSettingsFile()));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    fs::permissions(kept, fs::perms::owner_read);
    // Replacing a file by a rename asks for rights on the folder only, so the file's own read-only
    // mode has to be respected separately.
    EXPECT_FALSE(Store(HKEY_CURRENT_USER, L"K", L"V", 2));
    EXPECT_EQ(ReadFile(kept), "{\n    \"K\": {\n        \"V\": 1\n    }\n}\n");
}

TEST(Registry, TheUsersHiveIsPrivateToTheUser) {
    constexpr fs::perms kPrivateFile = fs::perms::owner_read | fs::perms::owner_write;
    // With this mask a file made in the ordinary way would be readable by all, so the private
    // modes must come from the store itself.
    umask(022);
    ASSERT_TRUE(Store(HKEY_CURRENT_USER, L"K", L"V", 1));
    EXPECT_EQ(fs::status(UserSettingsFile().parent_path()).permissions(), fs::perms::owner_all);
    // Covers each file that the store leaves in the folder, not just the settings.
    for (const fs::directory_entry& file :
         fs::directory_iterator(UserSettingsFile().parent_path())) {
        EXPECT_EQ(file.status().permissions(), kPrivateFile) << file.path();
    }

    // As a file that an older version made readable by all is written again.
    fs::permissions(UserSettingsFile(), fs::perms{0644});
    ASSERT_TRUE(Store(HKEY_CURRENT_USER, L"K", L"V", 2));
    EXPECT_EQ(fs::status(UserSettingsFile()).permissions(), kPrivateFile);

    // The machine's settings are for every user to read.
    ASSERT_TRUE(Store(HKEY_LOCAL_MACHINE, L"K", L"V", 1));
    // Uses the whole variable as one path, so the test environment must set it to a single folder.
    const fs::path machine = fs::path(std::getenv("XDG_CONFIG_DIRS")) / "korva";
    EXPECT_EQ(fs::status(machine / "HKEY_LOCAL_MACHINE.json").permissions(), fs::perms{0644});
}

TEST(Registry, TheMachineHiveIsTheFirstFileAlongTheSearchPath) {
    // Only the last folder of the search path gets a file. With a scratch folder /s the path is
    // "relative:/s/a:/s/b", where the second colon comes from the name "a:". The search must get
    // past a relative entry and a folder without the file.
    WriteFile(ScratchFolder() / "b/korva/HKEY_LOCAL_MACHINE.json", R"({"K": {"V": "b"}})");
    const std::string folders =
        "relative:" + (ScratchFolder() / "a:").string() + (ScratchFolder() / "b").string();
    const ScopedVariable search("XDG_CONFIG_DIRS", folders.c_str());
    CString text;
    EXPECT_TRUE(ReadRegistryValue(HKEY_LOCAL_MACHINE, L"K", L"V", text));
    EXPECT_EQ(text, L"b");
}

// A machine value is copied to the user when its stamp differs from the one last seen. Without a
// stamp it is not used, and with an unchanged stamp the user's own later value stands.
TEST(RemoteConfigurable, TheMachineValueReachesTheUserOnceForEachStamp) {
    const CString key = RemoteConfigurableKey(L"Host");
    EXPECT_EQ(key, L"Software\\Korva\\Host\\Remote Configurable");
    // Without a name the middle part of the key is empty, which leaves two backslashes in a row.
    EXPECT_EQ(RemoteConfigurableKey(), L"Software\\Korva\\\\Remote Configurable");
    const auto read = [] {
        CString text;
        return ReadRemoteConfigurable(L"Setting", text, L"Host") ? text : L"missing";
    };

    Store(HKEY_LOCAL_MACHINE, key, L"Setting", L"machine");
    EXPECT_EQ(read(), L"missing");
    Store(HKEY_LOCAL_MACHINE, key + L"\\Stamps", L"Setting", L"s");
    EXPECT_EQ(read(), L"machine");
    Store(HKEY_CURRENT_USER, key, L"Setting", L"user");
    EXPECT_EQ(read(), L"user");
    // "S" differs from "s" in case alone and still counts as a new stamp, so the machine value
    // replaces "user".
    Store(HKEY_LOCAL_MACHINE, key + L"\\Stamps", L"Setting", L"S");
    EXPECT_EQ(read(), L"machine");
}

}  // namespace
}  // namespace Korva::Testing
