// The instances of CSectDB, and what it tells of one section.

#include "kvutil/storage/SectionLibrary.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "kvutil/environment/RegPaths.h"
#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/private/SectionFile.h"
#include "kvutil/storage/private/Statement.h"

namespace Korva {

namespace Storage {

// Gives the names of all tables in the file, and throws if it cannot be opened or read.
std::vector<CString> SectionFile::LibraryTablesOf(const CString& path) {
    struct Closer {
        void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
    };
    sqlite3* opened = nullptr;
    // Without the flag to create, a missing file is an error instead of a new, empty database.
    const int result = sqlite3_open_v2(Platform::ToNativePath(path).c_str(), &opened,
                                       SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually gives a connection even when opening fails, and that one must be closed too.
    // It is null only when there was no memory for it, and then the message comes from the result
    // code.
    const std::unique_ptr<sqlite3, Closer> connection(opened);
    if (result == SQLITE_OK) sqlite3_busy_timeout(opened, kBusyWaitMilliseconds);
    if (result != SQLITE_OK) {
        throw UnreadableLibrary(
            path, opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(result));
    }

    Statement tables(opened, L"SELECT name FROM sqlite_master WHERE type = 'table'");
    std::vector<CString> names;
    while (tables.NextRow()) {
        names.push_back(ColumnText(tables.Handle(), 0));
    }
    // Opening reads next to nothing of the file, so damage or a lock may show only in the query.
    // `NextRow` ends the loop in the same way for the last row and for a failure, which makes this
    // test necessary.
    if (tables.Failed()) throw UnreadableLibrary(path, sqlite3_errmsg(opened));
    return names;
}

}  // namespace Storage

namespace {

/// Not a local static, so that it outlives the host's statics, whose destructors may ask for it.
constinit std::shared_ptr<CSectDB> g_instance;

/// A member of the record; without a record, 0 or the empty text.
template <class Record, class Value>
Value MemberOf(const Record* record, Value Record::*member) {
    return record != nullptr ? record->*member : Value();
}

}  // namespace

CSectDB::CSectDB(CString path) : m_file(std::make_unique<Storage::SectionFile>(path)) {}

// Defined here because the header only declares `SectionFile`, and the unique_ptr needs the
// complete type to delete it.
CSectDB::~CSectDB() = default;

std::shared_ptr<CSectDB> CSectDB::GetDatabase() {
    if (IsInitialised()) return g_instance;

    const CString path = CRegPaths::GetPath(CRegPaths::SECTION_DATABASE_DB3);
    std::error_code ignored;
    // With an error code the test does not throw; a path that cannot be examined counts as not
    // found.
    if (!std::filesystem::exists(Platform::ToNativePath(path), ignored)) {
        throw std::runtime_error("section database path not found");
    }
    return GetDatabaseEx(path);
}

std::shared_ptr<CSectDB> CSectDB::GetDatabaseEx(CString path) {
    if (!IsInitialised()) ResetDatabase(std::move(path));
    return g_instance;
}

void CSectDB::ResetDatabase(CString path) {
    // The new object is complete before the pointer changes, so an exception leaves the old
    // instance in place. The constructor is private, which rules out std::make_shared.
    g_instance.reset(new CSectDB(std::move(path)));
}

bool CSectDB::IsInitialised() {
    return g_instance != nullptr;
}

int CSectDB::num_instances() {
    // 0 without an instance, 1 when only the library holds it, and 2 when one caller does too.
    return static_cast<int>(g_instance.use_count());
}

CSectDB* CSectDB::_GetDatabase(const char* utf8Path) {
    return new CSectDB(Platform::FromUtf8(CStringA(utf8Path)));
}

void CSectDB::GoToID(int id) const {
    m_file->Section(id);
}

bool CSectDB::SectIDExist(int id) const {
    return m_file->Section(id) != nullptr;
}

unsigned long CSectDB::Flags(int id) const {
    // Going through 32 bits keeps a negative flag from being widened with its sign where unsigned
    // long has 64 bits: -1 gives 4294967295.
    return static_cast<std::uint32_t>(MemberOf(m_file->Section(id), &SectName::SECT_SUPERSEDED));
}

bool CSectDB::Superseded(int id, bool sectionOnly) const {
    const SectName* section = m_file->Section(id);
    // The type is looked up only if the section's own flag is 0 and `sectionOnly` is false. An
    // unknown section has no flag set and counts as current.
    return MemberOf(section, &SectName::SECT_SUPERSEDED) != 0 ||
           (!sectionOnly &&
            MemberOf(m_file->TypeOfSection(section), &SectType::TYPE_SUPERSEDED) != 0);
}

CString CSectDB::Catlg(int id) {
    return MemberOf(m_file->CatalogueOf(id), &SectCat::CAT_NAME);
}

CString CSectDB::CatlgAbr(int id) {
    return MemberOf(m_file->CatalogueOf(id), &SectCat::CAT_ABR);
}

CString CSectDB::Type(int id) {
    return MemberOf(m_file->TypeOf(id), &SectType::TYPE_NAME);
}

CString CSectDB::TypeAbr(int id) {
    return MemberOf(m_file->TypeOf(id), &SectType::TYPE_ABR);
}

CString CSectDB::FinishFlag(int id) {
    return MemberOf(m_file->TypeOf(id), &SectType::TYPE_SECT_FINISH);
}

CString CSectDB::DisplayDate(int id) {
    return MemberOf(m_file->Section(id), &SectName::SECT_DATE_ADDED);
}

CString CSectDB::Date(int id) {
    return Storage::DateDigits(DisplayDate(id));
}

CString CSectDB::Name(int id) {
    const SectName* section = m_file->Section(id);
    if (section == nullptr) return {};
    // Taken before the type is loaded, which may find the file changed and forget the section.
    const CString name = section->SECT_NAME + Storage::kNameSeparator +
                         Storage::DateDigits(section->SECT_DATE_ADDED);
    // Type "UB", name "457x191x67" and the date 5 March 2015 give "UB%457x191x67%20150305".
    // Without a type the text starts with the separator.
    return MemberOf(m_file->TypeOfSection(section), &SectType::TYPE_ABR) + Storage::kNameSeparator +
           name;
}

CString CSectDB::SimpleName(int id) {
    return MemberOf(m_file->Section(id), &SectName::SECT_NAME);
}

CString CSectDB::CIS_ID(int id) {
    return MemberOf(m_file->Section(id), &SectName::CIS_ID);
}

CSectDB::Shape CSectDB::SecShape(int id) const {
    // Shape has int as its fixed underlying type, so any stored number is a valid value, even
    // without an enumerator.
    return static_cast<Shape>(MemberOf(m_file->Section(id), &SectName::SECT_SHAPE));
}

bool CSectDB::Property(int id, double SectName::*member, double& value) const {
    const SectName* section = member != nullptr ? m_file->Section(id) : nullptr;
    // NaN is how a null or a text loads into a real, so it marks a missing value here. A stored 0
    // is a value and gives true.
    if (section == nullptr || std::isnan(section->*member)) return false;
    value = section->*member;
    return true;
}

}  // namespace Korva
