/*
 * Prepares at construction what a crash will need, and uses it when the crash comes. The
 * constructor publishes a `CrashPlan` and installs `Filter`, which writes the dump and then starts
 * the reporter or asks the user. The plan and the filter are shared by all dumpers, and the last
 * one destroyed removes them.
 */
#include "kvutil/environment/support/MiniDumper.h"

#include <atomic>
#include <filesystem>
#include <memory>

#include "kvutil/environment/support/BaseUtil.h"
#include "kvutil/environment/support/Launch.h"
#include "kvutil/environment/support/Locator.h"
#include "kvutil/environment/support/SupportLog.h"
#include "kvutil/environment/support/VersionBlockDynamic.h"
#include "kvutil/platform/Assertion.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Process.h"
#include "kvutil/platform/private/Console.h"
#include "kvutil/platform/private/Crash.h"
#include "kvutil/platform/private/FileAccess.h"

namespace Platform = Korva::Platform;

namespace Vesk {
namespace {

constexpr const wchar_t* kReporterName = L"SendMinidump.exe";

CString FindReporter() {
    const CString beside = LongPathName(GetLocation(LOCATION_DIR_PROGRAM)) + kReporterName;
    // The second path is returned without a test; `CarryOut` checks at the crash whether the file
    // can be opened.
    return FileExists(beside) ? beside : GetLocation(LOCATION_DIR_COMMONFILESKORVA) + kReporterName;
}

/// What to do at a crash. It is all worked out beforehand, because by then the heap may be damaged.
class CrashPlan {
public:
    /// Gives whether the dump was written.
    bool CarryOut(const Platform::CrashContext& crash) const {
        // Without a dump there is nothing to report, so neither the reporter nor the question
        // follows.
        if (!m_dump.Write(crash)) return false;
        if (Platform::OpenRegularFile(m_reporterFile.c_str()).IsOpen()) {
            // `Start` gives an error code, so the negation is true when there was no error.
            const bool started = !m_reporter.Start();
            KV_ASSERT_AS(started, L"Vesk::Util::executeApplication(m_sExec)");
        } else {
            OfferDiagnosticsFolder();
        }
        return true;
    }

private:
    void OfferDiagnosticsFolder() const {
        if (!m_question.Ask()) return;
        // The folder may have been deleted since the plan was made, and `showExplorer` refuses a
        // path that is not a folder.
        EnsureDiagnosticsFolder();
        const bool shown = showExplorer(nullptr, DiagnosticsFolder().GetString());
        KV_ASSERT_AS(shown, L"showExplorer()");
    }

    // Members are initialised in the order of declaration, and later ones read earlier ones: the
    // title and dump path need the executable, the command needs the reporter's path, and the
    // question needs title and dump path. Keep that order.
    CString m_sExecutable = LongPathName(GetLocation(LOCATION_FILE_MODULE));
    CString m_title = FileTitle(m_sExecutable);
    CString m_sDumpPath = CMiniDumper::DumpPath(m_sExecutable);
    CString m_sSendMiniDump = FindReporter();

    Platform::CrashDumpFile m_dump{Platform::ToNativePath(FullPath(m_sDumpPath))};
    std::filesystem::path m_reporterFile = Platform::ToNativePath(m_sSendMiniDump);
    Platform::Command m_reporter{m_sSendMiniDump, {m_sExecutable}};
    Platform::Question m_question{
        m_title,
        FormatString(L"An error occurred in \"%s\"\nand a diagnostic file has been saved to\n\"%s\""
                     L"\n\nWould you like to open the Korva diagnostic folder?",
                     m_title, m_sDumpPath)};
};

// The dumpers own the plan. As a static it could be destroyed at exit before the filter is removed.
constinit std::atomic<const CrashPlan*> g_plan = nullptr;
int g_dumpers = 0;
bool g_isFirstDumper = true;

void SetPlan(std::unique_ptr<const CrashPlan> plan) {
    // Takes ownership of the new plan and deletes the old one only after the exchange, so `g_plan`
    // never points to a deleted plan. Null just removes it.
    delete g_plan.exchange(plan.release());
}

}  // namespace

CMiniDumper::CMiniDumper() {
    // One filter is expected in the life of a process.
    KV_ASSERT_AS(g_isFirstDumper, L"m_sExecutable.IsEmpty()");
    KV_ASSERT_AS(g_isFirstDumper, L"m_sDumpPath.IsEmpty()");
    KV_ASSERT_AS(g_isFirstDumper, L"m_sSendMiniDump.IsEmpty()");
    KV_ASSERT_AS(g_dumpers == 0, L"m_hDll == NULL");

    // Published before the filter is installed, so the first crash that reaches `Filter` finds a
    // plan.
    SetPlan(std::make_unique<CrashPlan>());
    g_isFirstDumper = false;
    ++g_dumpers;
    Platform::InstallCrashFilter(Filter);
}

CMiniDumper::~CMiniDumper() {
    if (--g_dumpers > 0) return;
    // The filter goes first, and only then the plan that it reads.
    Platform::RemoveCrashFilter();
    SetPlan(nullptr);
}

CString CMiniDumper::DumpPath(const CString& executable) {
    EnsureDiagnosticsFolder();
    const CString version =
        CVersionBase::VersionText(CVersionBlockDynamic(executable).GetFileVersion());
    KV_ASSERT_AS(!version.IsEmpty(), L"bValid && _T(\"Invalid version number\")");
    return DiagnosticsFolder() + (version.IsEmpty() ? L"UnknownVersion" : version) + L"_" +
           FileTitle(executable) + L".dmp";
}

int CMiniDumper::Filter(const Platform::CrashContext* crash) {
    if (crash == nullptr) return 0;
    const CrashPlan* plan = g_plan;
    const bool dumped = plan != nullptr && plan->CarryOut(*crash);
    // Called whether or not the dump was written, so the host's handler gets its turn either way.
    Platform::CallPreviousCrashHandler(*crash);
    return dumped ? 1 : 0;
}

}  // namespace Vesk
