/*
 * Holds the process-wide state of the library between start-up and shut-down: the host's name and
 * module, the installation's identity and the crash dumper. Start-up fills it in an order that
 * later steps depend on, and shut-down takes it apart again. No lock guards it.
 */
#include "kvutil/environment/support/Maintenance.h"

#include "kvutil/environment/support/MiniDumper.h"
#include "kvutil/environment/support/Prerelease.h"
#include "kvutil/environment/support/VersionBlock.h"
#include "kvutil/platform/Assertion.h"

using Vesk::Installation::CIdentification;

namespace {

// This state, like the rest that shut-down uses, is built at load and not on first use: it must
// outlive a controller that is one of the host's statics.
CString G_sApplicationName;
HMODULE G_hCurrentModule = nullptr;
bool G_bLibraryInitialised = false;
std::shared_ptr<CIdentification> g_identity;
std::shared_ptr<Vesk::CMiniDumper> g_crashDumper;

}  // namespace

void InitialiseLibrary(const CString& applicationName, HMODULE module, bool installCrashDumpFilter,
                       bool keepLog) {
    KV_ASSERT(!G_bLibraryInitialised);
    KV_ASSERT_AS(!applicationName.IsEmpty(), L"!CString(sApplicationName).IsEmpty()");
    G_sApplicationName = applicationName;
    G_hCurrentModule = module;
    // Set before the steps below, because the dumper asks for the module's path and
    // `GetCurrentModule` asserts this flag.
    G_bLibraryInitialised = true;
    if (installCrashDumpFilter) CreateMiniDumper();

    const bool hasVersionBlock = Vesk::CVersionBlock::initialise();
    KV_ASSERT_AS(hasVersionBlock, L"Vesk::CVersionBlock::initialise()");
    // Both startup switches are looked up under the company and product of the version block, so
    // the block must be read first.
    if (Vesk::CVersionBlock::IsPrerelease() || IsDebugStartup()) StartDiagnostics();
    if (IsAssertStartup()) EnableAssertions();
    // Comes after `StartDiagnostics`, which has thus used the earlier setting; this one decides
    // what `StopDiagnostics` does with the log.
    SetKeepLog(keepLog);
}

void TerminateLibrary() {
    KV_ASSERT_AS(G_hCurrentModule != nullptr, L"G_hCurrentModule != NULL");
    KV_ASSERT(G_bLibraryInitialised);
    KV_ASSERT(!G_sApplicationName.IsEmpty());
    g_crashDumper.reset();
    StopDiagnostics();
    Vesk::CVersionBlock::terminate();
    g_identity.reset();
    G_sApplicationName.Empty();
    G_hCurrentModule = nullptr;
    G_bLibraryInitialised = false;
}

// The reference is to the global itself, so a kept one turns empty at shut-down.
const CString& GetApplicationName() {
    return G_sApplicationName;
}

const HMODULE& GetCurrentModule() {
    KV_ASSERT(G_bLibraryInitialised);
    return G_hCurrentModule;
}

std::shared_ptr<CIdentification> GetInstallationIdentification() {
    if (g_identity == nullptr) g_identity = std::make_shared<CIdentification>();
    return g_identity;
}

CString GetIdentificationProductName() {
    const auto identity = GetInstallationIdentification();
    return identity->isValid() ? identity->GetProductName() : CString();
}

void CreateMiniDumper() {
    // The new dumper is built before the old one is released. The count of dumpers goes from 1 to
    // 2 and back to 1, so the crash filter stays installed throughout.
    g_crashDumper = std::make_shared<Vesk::CMiniDumper>();
}
