// How CSQLiteRecordset ties members to columns, and loads them.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>

#include "kvutil/algebra/Scalar.h"
#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/Recordset.h"
#include "kvutil/storage/private/SqlText.h"
#include "kvutil/storage/private/Statement.h"
#include "kvutil/storage/private/StoredNumbers.h"
#include "kvutil/storage/sqlite3pp.h"

using Korva::Storage::Statement;

namespace {

// The type names are spelled differently for CREATE TABLE and ALTER TABLE, yet SQLite derives the
// same affinity from both: "INT" and "Integer" contain INT, "DOUBLE" and "Double" contain DOUB,
// whatever the case. A null `fill` leaves the existing records with null in the added column.
struct Kind {
    FieldType type;
    const wchar_t* createdAs;
    const wchar_t* addedAs;
    const wchar_t* fill;  ///< what the existing records get in an added column
};

// clang-format off
constexpr Kind kKinds[] = {
    {FieldType::Text,    L"TEXT",       L"TEXT",       L"''"},
    {FieldType::Integer, L"INT",        L"Integer",    L"0"},
    {FieldType::Real,    L"DOUBLE",     L"Double",     L"0.0"},
    {FieldType::Blob,    L"LongBinary", L"LongBinary", nullptr},
};
// clang-format on

const Kind* KindOf(const DB_ITEM& item) {
    // A type that is not in the table gives null. `BoundItems` leaves such items out, so code that
    // goes through it may dereference the result unchecked.
    const Kind* kind = std::ranges::find(kKinds, item.type, &Kind::type);
    return kind != std::end(kKinds) ? kind : nullptr;
}

/// Case is ignored, as the engine ignores it: a column that differs only in case cannot be added,
/// and every write would go to the existing one.
int FindColumn(const std::vector<CString>& columns, const DB_ITEM& item) {
    const auto found = std::ranges::find_if(columns, [&](const CString& column) {
        return Korva::Platform::EqualsNoCase(column, item.name);
    });
    return found != columns.end() ? static_cast<int>(found - columns.begin()) : -1;
}

void ClearMember(const DB_ITEM& item) {
    switch (item.type) {
        case FieldType::Text:
            static_cast<CString*>(item.member)->Empty();
            break;
        case FieldType::Integer:
            *static_cast<int*>(item.member) = 0;
            break;
        case FieldType::Real:
            *static_cast<double*>(item.member) = 0.0;
            break;
        case FieldType::Blob:
            static_cast<DB_BLOB*>(item.member)->Assign({});
            break;
    }
}

/// The engine answers null for the column -1, and when there is no row. A value that is not a
/// number loads into a number as a null does.
void LoadMember(const DB_ITEM& item, sqlite3_stmt* statement) {
    const sqlite3pp::query::row row(statement);
    sqlite3_value* stored = sqlite3_column_value(statement, item.column);
    switch (item.type) {
        case FieldType::Text:
            *static_cast<CString*>(item.member) =
                Korva::Storage::ColumnText(statement, item.column);
            break;
        case FieldType::Integer:
            *static_cast<int*>(item.member) = Korva::Storage::Int32BitsOf(stored).value_or(0);
            break;
        // A null real becomes NaN, which keeps it apart from a stored 0.0; a null integer becomes
        // 0 and then looks like a stored 0. `ClearMember` sets a real to 0.0, not to NaN.
        case FieldType::Real:
            *static_cast<double*>(item.member) =
                Korva::Storage::RealOf(stored).value_or(Korva::NaNQuiet());
            break;
        case FieldType::Blob:
            // The bytes are copied, because SQLite keeps a column's memory only until the
            // statement is stepped, reset or finalized.
            static_cast<DB_BLOB*>(item.member)->Assign(row.get_blob(item.column));
            break;
    }
}

// Fills only the field that belongs to the item's type, and `IsAsLoaded` must read that same
// field. Blob bytes are copied, so that later writes through the member's pointer do not change
// the snapshot too.
Korva::Storage::LoadedMember Snapshot(const DB_ITEM& item) {
    Korva::Storage::LoadedMember loaded;
    switch (item.type) {
        case FieldType::Text:
            loaded.text = *static_cast<const CString*>(item.member);
            break;
        case FieldType::Integer:
            loaded.integer = *static_cast<const int*>(item.member);
            break;
        case FieldType::Real:
            loaded.real = *static_cast<const double*>(item.member);
            break;
        case FieldType::Blob: {
            const auto& blob = *static_cast<const DB_BLOB*>(item.member);
            // A null pointer or a size of 0 or less counts as an empty blob. `IsAsLoaded` applies
            // the same test, so a blob with null data and size 5 equals an empty one.
            if (blob.data != nullptr && blob.size > 0)
                loaded.bytes.assign(blob.data, blob.data + blob.size);
            break;
        }
    }
    return loaded;
}

/// A real is the same when its bits are, or when both are NaN, as every null loads.
bool IsAsLoaded(const DB_ITEM& item, const Korva::Storage::LoadedMember& loaded) {
    switch (item.type) {
        case FieldType::Text:
            return *static_cast<const CString*>(item.member) == loaded.text;
        case FieldType::Integer:
            return *static_cast<const int*>(item.member) == loaded.integer;
        case FieldType::Real: {
            const double real = *static_cast<const double*>(item.member);
            // Comparing bits makes a change from 0.0 to -0.0 count, which == would miss. NaN needs
            // the second test, since two NaNs may differ in their bits.
            return std::bit_cast<std::uint64_t>(real) ==
                       std::bit_cast<std::uint64_t>(loaded.real) ||
                   (std::isnan(real) && std::isnan(loaded.real));
        }
        case FieldType::Blob: {
            const auto& blob = *static_cast<const DB_BLOB*>(item.member);
            const std::span<const unsigned char> bytes(
                blob.data,
                blob.data != nullptr && blob.size > 0 ? static_cast<std::size_t>(blob.size) : 0);
            return std::ranges::equal(bytes, loaded.bytes);
        }
    }
    return false;
}

}  // namespace

// The snapshots follow the order of `BoundItems`, because `ChangedItems` pairs the two lists by
// position.
void CSQLiteRecordset::KeepLoaded() {
    m_loadedMembers.clear();
    for (const DB_ITEM* item : BoundItems()) {
        m_loadedMembers.push_back(Snapshot(*item));
    }
}

std::vector<DB_ITEM*> CSQLiteRecordset::ChangedItems() {
    std::vector<DB_ITEM*> items = BoundItems();
    // Without one snapshot per item there is nothing to compare with, so every bound item counts
    // as changed. With three bound items and no snapshots, as after `InitItems`, all three are
    // returned.
    if (m_loadedMembers.size() != items.size()) return items;
    std::vector<DB_ITEM*> changed;
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (!IsAsLoaded(*items[at], m_loadedMembers[at])) changed.push_back(items[at]);
    }
    return changed;
}

void DB_BLOB::Assign(std::span<const unsigned char> bytes) {
    // The copy is finished before the old buffer is deleted, so `bytes` may lie in this blob's own
    // buffer, and a failed allocation leaves the blob as it was. Empty input gives a null pointer
    // and size 0.
    unsigned char* copy = bytes.empty() ? nullptr : new unsigned char[bytes.size()];
    std::ranges::copy(bytes, copy);
    // The blob owns `data`, which must be null or come from new[].
    delete[] std::exchange(data, copy);
    size = static_cast<std::int32_t>(bytes.size());
}

void CSQLiteRecordset::SetItem(int index, CString name, FieldType type, void* member) {
    // Sized once, at the first item, because `BoundItems` hands out pointers into this vector. The
    // max keeps a negative count from turning into a huge unsigned size.
    if (m_items.empty()) m_items.resize(static_cast<std::size_t>(std::max(ColumnCount(), 0)));
    if (index < 0 || index >= std::ssize(m_items)) return;
    // The longest name accepted is one character short of the capacity, which leaves room for the
    // terminating null.
    if (name.GetLength() >= DB_ITEM::kNameCapacity) return;

    DB_ITEM& item = m_items[static_cast<std::size_t>(index)];
    // Replaces the whole item, so that nothing of an earlier binding at this index remains; the
    // copy below writes only the characters of the new name.
    item = {type, member};
    std::ranges::copy(name, item.name);
}

/// The items that have a member of a known kind.
std::vector<DB_ITEM*> CSQLiteRecordset::BoundItems() {
    // An index that was never set has a null member and is passed over. The pointers hold only as
    // long as `m_items` is not resized.
    std::vector<DB_ITEM*> bound;
    bound.reserve(m_items.size());
    for (DB_ITEM& item : m_items) {
        if (item.member != nullptr && KindOf(item) != nullptr) bound.push_back(&item);
    }
    return bound;
}

bool CSQLiteRecordset::InsertTable() {
    if (!HasItems()) return false;
    std::vector<CString> columns;
    for (const DB_ITEM* item : BoundItems()) {
        columns.push_back(FormatString(L"[%s] %s", item->name, KindOf(*item)->createdAs));
    }
    // A text item A and an integer item B of table T give "CREATE TABLE [T] ( [A] TEXT,[B] INT)".
    // Creation also fails where the table exists already, so a select that works then counts as
    // success.
    return ExeSQL(FormatString(L"CREATE TABLE [%s] ( %s)", TableName(),
                               Korva::Storage::Join(columns, L","))) ||
           ExeSQL(GetSQL(false, false, false));
}

// The item must come from `BoundItems`, since its kind is dereferenced unchecked. If the column
// cannot be added, the item keeps the number -1.
void CSQLiteRecordset::AddColumn(DB_ITEM& item) {
    const Kind& kind = *KindOf(item);
    if (!ExeSQL(FormatString(L"ALTER TABLE [%s] ADD COLUMN [%s] %s", TableName(), item.name,
                             kind.addedAs))) {
        return;
    }
    // SQLite appends an added column, so its number is the old count: after columns 0 to 4 it gets
    // 5, and the count becomes 6. The list of names must grow with it, or `IsMappedTo` would
    // reject the next statement.
    item.column = m_tableColumnCount++;
    m_columnNames.push_back(Korva::Platform::ToUtf8(item.name));
    if (kind.fill != nullptr) {
        ExeSQL(FormatString(L"UPDATE [%s] SET [%s] = %s", TableName(), item.name, kind.fill));
    }
}

void CSQLiteRecordset::MapColumns(sqlite3_stmt* statement) {
    // The remembered check was made against the old names, so `IsMappedTo` has to compare again.
    m_checkedStatement = nullptr;
    m_tableColumnCount = sqlite3_column_count(statement);
    m_columnNames.clear();
    std::vector<CString> columns;
    for (int column = 0; column < m_tableColumnCount; ++column) {
        m_columnNames.emplace_back(sqlite3_column_name(statement, column));
        columns.emplace_back(Korva::Platform::FromUtf8(m_columnNames.back()));
    }
    for (DB_ITEM* item : BoundItems()) {
        item->column = FindColumn(columns, *item);
    }
}

bool CSQLiteRecordset::IsMappedTo(sqlite3_stmt* statement) {
    // The engine prepares a statement again only where the schema has changed.
    const int prepared = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    // The same statement, not prepared again since, needs no second comparison of names. This
    // keeps the check cheap when it is repeated for row after row.
    if (statement == m_checkedStatement && prepared == m_checkedPreparations) return true;
    m_checkedStatement = statement;
    m_checkedPreparations = prepared;
    // Comparing the counts first also keeps the loop from asking for a column that the statement
    // does not have.
    if (sqlite3_column_count(statement) != std::ssize(m_columnNames)) return false;
    for (int column = 0; column < m_tableColumnCount; ++column) {
        if (m_columnNames[static_cast<std::size_t>(column)] !=
            sqlite3_column_name(statement, column)) {
            return false;
        }
    }
    return true;
}

bool CSQLiteRecordset::LoadColumnNumbers() {
    if (!HasItems()) return false;
    // Only running a statement makes the engine notice columns that another connection has added.
    Statement select(m_connection, GetSQL(false, false, false) + L" LIMIT 0");
    // The second statement is prepared but not run. If that fails, the method ends before it has
    // mapped or added a column.
    if (!select.Run() || Statement(m_connection, GetSQL(false, true, true)).Failed()) return false;

    MapColumns(select.Handle());
    // This has to follow `MapColumns`, which sets -1 for the items that the table lacks and the
    // count from which `AddColumn` numbers the new ones.
    for (DB_ITEM* item : BoundItems()) {
        if (item->column < 0) AddColumn(*item);
    }
    // Set even where a column could not be added; that item keeps -1 and loads as null.
    m_columnsMapped = true;
    return true;
}

bool CSQLiteRecordset::InitItems() {
    if (!HasItems()) return false;
    for (const DB_ITEM* item : BoundItems()) {
        ClearMember(*item);
    }
    // Without snapshots, `ChangedItems` gives every bound item.
    m_loadedMembers.clear();
    m_loadedRowid.reset();
    return true;
}

bool CSQLiteRecordset::LoadItems(sqlite3_stmt* statement) {
    if (!HasItems()) return false;
    for (const DB_ITEM* item : BoundItems()) {
        LoadMember(*item, statement);
    }
    // The snapshot is taken from the members rather than from the row, so that a value converted
    // in loading, such as a null that became 0, does not look like a change.
    KeepLoaded();
    m_loadedRowid.reset();
    m_editRowid.reset();
    m_adding = false;
    return true;
}
