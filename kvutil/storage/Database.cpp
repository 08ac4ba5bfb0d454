/*
 * Holds the one database connection that the program shares, and records a version for each table
 * in a register table. The first `GetDatabase` or `GetDatabaseEx` with a path opens the
 * connection, and later calls return the same one until it is reset or closed. The version methods
 * compare the register with the tables that are really there, and treat a disagreement as an
 * error.
 */
#include "kvutil/storage/Database.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/Register.h"
#include "kvutil/storage/private/Errors.h"
#include "kvutil/storage/private/SqlText.h"
#include "kvutil/storage/private/StoredNumbers.h"
#include "kvutil/text/TimeText.h"

using Korva::Platform::ToNativePath;
using Korva::Platform::ToUtf8;
using Korva::Storage::ThrowDatabaseError;

namespace {

/// Not a local static, so that it outlives the host's statics, whose destructors may ask for it.
constinit std::shared_ptr<KvDB> g_instance;

}  // namespace

KvDB::KvDB(CString path) {
    connect(ToNativePath(path).c_str());
}

// The file is looked for first because opening a SQLite database can create it. A failure of the
// lookup itself also counts as not found. Once a database is open, the path is not used at all.
std::shared_ptr<KvDB> KvDB::GetDatabase(CString path) {
    std::error_code ignored;
    if (!IsInitialised() && !std::filesystem::exists(ToNativePath(path), ignored)) {
        throw std::runtime_error(ToUtf8(path) + " not found");
    }
    return GetDatabaseEx(std::move(path));
}

// Opens without looking for the file. The path matters only while no database is open.
std::shared_ptr<KvDB> KvDB::GetDatabaseEx(CString path) {
    if (!IsInitialised()) ResetDatabase(std::move(path));
    return g_instance;
}

std::shared_ptr<KvDB> KvDB::GetDatabase() {
    if (!IsInitialised()) throw std::runtime_error("ERROR: database not initialised");
    return g_instance;
}

// The new connection is made before the old one is let go, so if opening throws, the old one stays
// in place. Holders of the old pointer keep using the old database.
void KvDB::ResetDatabase(CString path) {
    g_instance.reset(new KvDB(std::move(path)));
}

// Gives up only this reference; the connection lasts until the last holder of the pointer lets go.
void KvDB::CloseDatabase() {
    g_instance.reset();
}

bool KvDB::IsInitialised() {
    return g_instance != nullptr;
}

// Counts the reference held here as well, so 1 means that nobody else holds the database, and 0
// that none is open.
int KvDB::num_instances() {
    return static_cast<int>(g_instance.use_count());
}

// A separate connection that the caller owns; the shared one is neither used nor changed.
KvDB* KvDB::_GetDatabase(const char* utf8Path) {
    return new KvDB(Korva::Platform::FromUtf8(CStringA(utf8Path)));
}

void KvDB::Execute(const CString& sql) {
    if (execute(ToUtf8(sql)) != SQLITE_OK) throw sqlite3pp::database_error(*this);
}

// A table registered with version 0 counts as absent. Throws, as `TableVersion` does, when
// register and tables disagree; `HasTable` asks about the table alone.
bool KvDB::TableExist(const CString& name) {
    return TableVersion(name) > 0;
}

// Reads the first column of the first row without looking whether there is one, so the statement
// must always give a row, as SELECT COUNT does.
int KvDB::CountOf(const CString& sql) {
    sqlite3pp::query count(*this, ToUtf8(sql));
    return (*count.begin()).get_int(0);
}

bool KvDB::HasTable(const CString& name) {
    return CountOf(TableCountSQL(name)) > 0;
}

int KvDB::TableVersion(const CString& name) {
    const bool exists = HasTable(name);

    int version = 0;
    // Both must be there or both missing. A table without a register row throws, as does a row
    // without a table; with neither, the version is 0.
    if (ReadTableVersion(name, version) != exists) {
        ThrowDatabaseError(exists ? L"Version not set in register for table '%s'."
                                  : L"Version set in register for non-existent table '%s'.",
                           name);
    }
    return version;
}

bool KvDB::WriteTableVersion(const CString& name, int version) {
    const KvDBRegister versions;
    Execute(TableCreateSQL(versions, 0, true));
    const std::string module = ToUtf8(name.GetString());

    // The engine takes names in any case, so a row in another case is of the same table.
    sqlite3pp::command others(
        *this, ToUtf8(FormatString(
                   L"DELETE FROM %s WHERE %s = (:module) COLLATE NOCASE AND %s != (:module);",
                   versions.Name(), KvDBRegister::s_Module, KvDBRegister::s_Module)));
    others.bind(":module", module);
    others.execute();

    // Makes sure that there is a row for the update below to find. A row that is already there is
    // kept, and only its date and version change.
    sqlite3pp::command insert(
        *this,
        ToUtf8(FormatString(L"INSERT OR IGNORE INTO %s (%s, %s) VALUES (:module, :version);",
                            versions.Name(), KvDBRegister::s_Module, KvDBRegister::s_Version)));
    insert.bind(":module", module);
    insert.bind(":version", 0);
    insert.execute();

    sqlite3pp::command update(
        *this, ToUtf8(FormatString(
                   L"UPDATE %s SET %s = (:datewritten), %s = (:version) WHERE %s = (:module);",
                   versions.Name(), KvDBRegister::s_DateWritten, KvDBRegister::s_Version,
                   KvDBRegister::s_Module)));
    update.bind(":module", module);
    update.bind(":datewritten", ToUtf8(Korva::DateTimeNow()));
    update.bind(":version", version);
    update.execute();
    return true;
}

// Gives false, with a version of 0, when the register has no row for the table.
bool KvDB::ReadTableVersion(const CString& name, int& version) {
    version = 0;
    sqlite3pp::query query(
        *this,
        ToUtf8(FormatString(L"SELECT %s, %s FROM %s WHERE %s = %s COLLATE NOCASE;",
                            KvDBRegister::s_Module, KvDBRegister::s_Version, KvDBRegister().Name(),
                            KvDBRegister::s_Module, Korva::Storage::Literal(name))));
    // Files written before names were compared in any case may have a row for each spelling; the
    // one in the name's own case is the one that was written for it.
    struct Rows {
        int version = 0;
        int count = 0;
    } exact, other;
    for (const sqlite3pp::query::row row : query) {
        const std::optional<int> stored = Korva::Storage::IntOf(row.get_value(1));
        if (!stored) {
            ThrowDatabaseError(L"Version of table '%s' in register is not a whole number.", name);
        }
        Rows& rows = Korva::Platform::FromUtf8(row.get_text(0)) == name ? exact : other;
        rows.version = *stored;
        ++rows.count;
    }
    // With rows "Beams" and "BEAMS", asking for "Beams" finds its own row, but asking for "beams"
    // finds two others and throws, since neither can be preferred.
    const Rows& found = exact.count > 0 ? exact : other;
    if (found.count > 1) {
        ThrowDatabaseError(L"Table '%s' is represented %d times in register.", name, found.count);
    }
    version = found.version;
    return found.count == 1;
}
