#include <chrono>
#include <functional>

#include <pthread.h>

#include "kvutil/environment/private/TidyUpSchedule.h"
#include "tests/environment/EnvironmentSupport.h"

namespace Korva::Testing {
namespace {

using namespace Util;
using namespace std::chrono_literals;
using testing::ElementsAre;

std::string Configuration(const std::string& entries) {
    return "<TidyUpManagerEntries>" + entries + "</TidyUpManagerEntries>";
}

TEST(TidyUpConfiguration, Delays) {
    const std::pair<const wchar_t*, int> cases[] = {
        {L"0", 0},       {L"0m", 0},      {L"30m", 1800},
        {L" +1h", 3600}, {L"2d", 172800}, {L"24855d", 2147472000},
        {L"", -1},       {L"30", -1},     {L"m", -1},
        {L"1H", -1},     {L"1mm", -1},    {L"24856d", -1},
        {L"-1m", -1},    {L"0 ", -1},     {L"99999999999999999999m", -1},
    };
    for (const auto& [text, seconds] : cases) {
        EXPECT_EQ(parseDelay(text), seconds) << text;
    }
}

TEST(TidyUpConfiguration, PathsReferToTheEnvironmentAndTheRegistry) {
    const ScopedVariable set("A", "x%A%"), empty("E", ""), misleading("HKEY_A", "x");
    Store(HKEY_CURRENT_USER, L"K\\L", L"V", L"user");
    Store(HKEY_CLASSES_ROOT, L"K", L"V", L"class");
    Store(HKEY_CURRENT_USER, L"", L"V", L"root");
    EXPECT_EQ(expandPath(L"/%A%/%HKCU\\K\\L\\V%%HKEY_CLASSES_ROOT\\K\\V%/*"), L"/x%A%/userclass/*");
    for (const wchar_t* path : {L"%UNSET%/a", L"%E%/a", L"/a/%A", L"/a%%/b", L"%hkcu\\K\\L\\V%/a",
                                L"%HKCU\\V%/a", L"%HKLM\\K\\L\\V%/a", L"%HKEY_A%/a"}) {
        EXPECT_EQ(expandPath(path), L"") << path;
    }
}

TEST(TidyUpConfiguration, KeepsOnlyValidEntries) {
    const auto entries = parseConfiguration(Configuration(R"(
        <Entry path="/a/b"/> <Entry delay="1m"/> <Other path="/a/b" delay="1m"/>
        <Entry path="/a/b" delay="0"/> <Entry path="/a/b" delay="1m" recursive="True"/>
        <Entry path="/*" delay="1m"/> <Entry path="/a&#0;/b/*" delay="1m"/>
        <Entry path="/a/b\c\/" delay="0" onExit="true" recursive=""/>)"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1);
    EXPECT_EQ(entries->front().folder, L"/a/b");
    EXPECT_EQ(entries->front().pattern, L"c");
}

/// The folder of the only entry of a configuration, in UTF-8, or "none".
std::string FolderOfOnlyEntry(const std::string& xml) {
    const auto entries = parseConfiguration(xml);
    return entries && entries->size() == 1 ? Platform::ToUtf8(entries->front().folder) : "none";
}

TEST(TidyUpConfiguration, IsUtf8OrWhatItsDeclarationSays) {
    const std::string entry = R"(<Entry path="/w%s/*" delay="1m"/>)";
    const auto configuration = [&](const std::string& start, const std::string& name) {
        std::string text = entry;
        text.replace(text.find("%s"), 2, name);
        return start + Configuration(text);
    };
    const std::string latin1 = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
    const std::string windows = R"(<?xml version='1.0' encoding='Windows-1252' ?>)";
    const std::pair<std::string, std::string> cases[] = {
        {configuration("", "&#233;"), "/w\u00E9"},
        {configuration("", "&#xE9;"), "/w\u00E9"},
        {configuration("", "\xC3\xA9"), "/w\u00E9"},
        {configuration("\xEF\xBB\xBF", "\xC3\xA9"), "/w\u00E9"},
        {configuration(R"(<?xml version="1.0" encoding="utf-8"?>)", "\xC3\xA9"), "/w\u00E9"},
        {configuration("", "&#x1F600;&#8364;"), "/w\U0001F600\u20AC"},
        {configuration(latin1, "\xE9&#233;"), "/w\u00E9\u00E9"},
        {configuration(windows, "\x80\xE9"), "/w\u20AC\u00E9"},
        {configuration(R"(<?xml version="1.0" encoding="US-ASCII"?>)", "&#233;"), "/w\u00E9"},
        // Not what the text says it is, or not known.
        {configuration("", "\xE9"), "none"},
        {configuration("", "&#xD800;"), "none"},
        {configuration(windows, "\x81"), "none"},
        {configuration(R"(<?xml version="1.0" encoding="US-ASCII"?>)", "\xC3\xA9"), "none"},
        {configuration(R"(<?xml version="1.0" encoding="EBCDIC"?>)", "e"), "none"},
        {configuration(R"(<?xml version="1.0" encoding="UTF-16"?>)", "e"), "none"},
    };
    for (const auto& [xml, folder] : cases) {
        EXPECT_EQ(FolderOfOnlyEntry(xml), folder) << xml;
    }

    const std::u16string wide =
        u"<TidyUpManagerEntries><Entry path='/w\u00E9\U0001F600/*' "
        u"delay='1m'/></TidyUpManagerEntries>";
    for (const bool littleEndian : {true, false}) {
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t unit : wide) {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += littleEndian ? std::string{low, high} : std::string{high, low};
        }
        EXPECT_EQ(FolderOfOnlyEntry(bytes), "/w\u00E9\U0001F600");
        EXPECT_EQ(FolderOfOnlyEntry(bytes.substr(0, bytes.size() - 1)), "none");
    }
}

/// Runs `work` on a thread with a stack of 256 KiB, as a host's worker thread may have.
void OnASmallStack(std::function<void()> work) {
    constexpr std::size_t kStackSize = 256 << 10;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_t thread;
    const auto run = [](void* argument) -> void* {
        (*static_cast<std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

std::string Repeated(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

TEST(TidyUpConfiguration, DeepNestingIsRefusedBeforeItIsRead) {
    const std::string entry = R"(<Entry path="/a/*" delay="1m"/>)";
    const auto nested = [&](const std::string& open, const std::string& close, int depth) {
        return "<TidyUpManagerEntries>" + entry + Repeated(open, depth) + Repeated(close, depth) +
               "</TidyUpManagerEntries>";
    };
    OnASmallStack([&] {
        EXPECT_EQ(FolderOfOnlyEntry(nested("<a>", "</a>", 31)), "/a");
        EXPECT_EQ(FolderOfOnlyEntry(nested("<a x='/>'>", "</a >", 31)), "/a");
        EXPECT_EQ(FolderOfOnlyEntry(nested("<a><a/><!-- <a> -->", "</a>", 30)), "/a");
        for (const int depth : {32, 2000, 200000}) {
            EXPECT_EQ(FolderOfOnlyEntry(nested("<a>", "</a>", depth)), "none") << depth;
        }
        // Nothing that ends an element in the eyes of a careless count does so to the reader.
        for (const char* open : {"<a><!--</a>-->", "<a><![CDATA[</a>]]>", "<a x='</a>'>",
                                 "<a x=\"/>\">", "<a><?pi </a>?>", "<a><!x </a>>", "<a/><a>"}) {
            EXPECT_EQ(FolderOfOnlyEntry(nested(open, "</a>", 2000)), "none") << open;
        }
        EXPECT_EQ(
            FolderOfOnlyEntry("<!DOCTYPE d [<!ENTITY e '</a>'>]>" + nested("<a>", "</a>", 2000)),
            "none");
    });

    // Only elements count.
    const std::string remarks = Repeated("<!-- remark -->", 5000) + entry + Repeated("<a/>", 5000);
    EXPECT_EQ(FolderOfOnlyEntry(Configuration(remarks)), "/a");
}

class TidyUp : public testing::Test {
protected:
    /// Each call leaves the file with a later time than the last.
    void Configure(const std::string& xml) {
        WriteFile(Native(m_configuration), xml);
        fs::last_write_time(Native(m_configuration), m_start + ++m_edits * 1s);
    }

    void Make(const std::string& name, std::chrono::seconds age = 0s) const {
        if (!fs::exists(m_work / name)) WriteFile(m_work / name, "");
        fs::last_write_time(m_work / name, m_start - age);
    }

    const CString m_configuration = ScratchPath(L"tidy.xml");
    const fs::path m_work = ScratchFolder() / "work";
    const ScopedVariable m_variable{"WORK", m_work.c_str()};
    const fs::file_time_type m_start = fs::file_time_type::clock::now();
    int m_edits = 0;
};

TEST_F(TidyUp, DeletesAtTheFlaggedEventsOrByAge) {
    Configure(Configuration(R"(<Entry path="%WORK%/*.start" delay="0" onStartup="true"/>
                               <Entry path="%WORK%\*.exit" delay="0" onExit="true"/>
                               <Entry path="%WORK%/?.old" delay="1h" onStartup="true"/>)"));
    for (const char* name : {"\xFF.START", "a.exit", "sub/a.start", "locked.start"}) {
        Make(name);
    }
    fs::permissions(m_work / "locked.start", fs::perms::owner_read);
    Make("a.old", 1h);
    Make("b.old", 50min);
    Make("c.old", -2h);
    {
        cTidyUpManager manager(m_configuration.GetString());
        EXPECT_THAT(Tree(m_work),
                    ElementsAre("a.exit", "b.old", "c.old", "locked.start", "sub", "sub/a.start"));
        Make("b.start");
        Make("b.old", 2h);
        manager.onIdle();
        EXPECT_TRUE(fs::exists(m_work / "b.old"));
    }
    EXPECT_THAT(Tree(m_work),
                ElementsAre("b.start", "c.old", "locked.start", "sub", "sub/a.start"));
}

TEST_F(TidyUp, NamesBeyondAsciiNameTheRightFolder) {
    Configure(
        Configuration("<Entry path='%WORK%/w&#233;/*.a' delay='0' onStartup='true'/>"
                      "<Entry path='%WORK%/w&#xE9;/*.b' delay='0' onStartup='true'/>"
                      "<Entry path='%WORK%/w\u00E9/*.c' delay='0' onStartup='true'/>"));
    for (const char* name : {"x.a", "x.b", "x.c"}) {
        Make(std::string("w\u00E9/") + name);
        Make(std::string("w\u00C3\u00A9/") + name);  // the same bytes, each read as a character
    }
    const cTidyUpManager manager(m_configuration.GetString());
    EXPECT_THAT(Tree(m_work), ElementsAre("w\u00C3\u00A9", "w\u00C3\u00A9/x.a", "w\u00C3\u00A9/x.b",
                                          "w\u00C3\u00A9/x.c", "w\u00E9"));
}

TEST_F(TidyUp, EmptiesFoldersBeforeItRemovesThem) {
    Configure(Configuration(R"(
        <Entry path="%WORK%/a/t*" delay="1m" recursive="true"/>
        <Entry path="%WORK%/b/*.*" delay="1m" recursive="true" preserveDirs="true"/>)"));
    for (const char* name : {"a/t1/t", "a/t1", "a/t2/x", "a/t2", "a/x/t", "a/x", "b/t/t", "b/t"}) {
        Make(name, 1h);
    }
    const cTidyUpManager manager(m_configuration.GetString());
    EXPECT_THAT(Tree(m_work), ElementsAre("a", "a/t2", "a/t2/x", "a/x", "b", "b/t"));
}

TEST_F(TidyUp, DescendsFarOnASmallStack) {
    Configure(
        Configuration(R"(<Entry path="%WORK%/*" delay="0" onStartup="true" recursive="true"/>)"));
    fs::path deep = m_work;
    for (int depth = 0; depth < 500; ++depth) {
        deep /= "d";
    }
    fs::create_directories(deep);
    OnASmallStack([&] { const cTidyUpManager manager(m_configuration.GetString()); });
    EXPECT_THAT(Tree(m_work), ElementsAre());
}

TEST_F(TidyUp, RemovesLinksButNotWhatTheyLeadTo) {
    Configure(Configuration(
        R"(<Entry path="%WORK%/own/*.tmp" delay="0" onStartup="true" recursive="true"/>)"));
    Make("victim/a.tmp");
    Make("real/a.tmp");
    fs::create_directory_symlink("real", m_work / "own");
    fs::create_directory_symlink("../victim", m_work / "real/other");
    fs::create_directory_symlink("../victim", m_work / "real/folder.tmp");
    fs::create_symlink("../victim/a.tmp", m_work / "real/file.tmp");
    const cTidyUpManager manager(m_configuration.GetString());
    EXPECT_THAT(Tree(m_work), ElementsAre("own", "real", "real/other", "victim", "victim/a.tmp"));
}

TEST_F(TidyUp, DoesNotStartFromBehindAnotherUsersLink) {
    Configure(Configuration(R"(<Entry path="%WORK%/planted/sub/*" delay="0" onStartup="true"/>
                               <Entry path="%WORK%/own/*" delay="0" onStartup="true"/>
                               <Entry path="%WORK%/loop/*" delay="0" onStartup="true"/>)"));
    Make("victim/sub/a");
    fs::create_directory_symlink("victim", m_work / "planted");
    fs::create_directory_symlink(m_work / "planted/sub", m_work / "own");
    fs::create_directory_symlink("loop", m_work / "loop");
    if (lchown((m_work / "planted").c_str(), kOtherUser, kOtherUser) != 0) {
        GTEST_SKIP() << "only the superuser can give a link away";
    }
    const cTidyUpManager manager(m_configuration.GetString());
    EXPECT_TRUE(fs::exists(m_work / "victim/sub/a"));
}

TEST_F(TidyUp, ReloadsAndRunsWhileIdle) {
    const TidyUpSchedule::Tick start;
    TidyUpSchedule schedule(m_configuration);
    const auto deletesAt = [&](std::chrono::milliseconds time) {
        Make("a", 1h);
        schedule.onIdle(start + time);
        return !fs::exists(m_work / "a");
    };
    schedule.onStartup(start);
    Configure(Configuration(R"(<Entry path="%WORK%/a" delay="1m"/>)"));
    EXPECT_TRUE(deletesAt(0s)) << "a late configuration is taken up at once";
    EXPECT_FALSE(deletesAt(59999ms));

    Configure("<TidyUpManagerEntries><Entry");
    EXPECT_TRUE(deletesAt(70s));
    Configure("<OtherRoot/>");
    EXPECT_FALSE(deletesAt(126s));
    Configure(Configuration(""));
    EXPECT_TRUE(deletesAt(130s))
        << "faulty files keep the entries, and it is too soon to look again";
    EXPECT_FALSE(deletesAt(190s));
}

}  // namespace
}  // namespace Korva::Testing
