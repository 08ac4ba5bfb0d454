/*
 * Saves beam trials and mesh group summaries to a KvDB file and reads them back. Both directions
 * use one class template that points at the caller's list: its constructor sets up the columns,
 * then Write passes a range of record numbers and Read asks for the whole table. Get and Set move
 * one record at a time between the list and fields matched by name. Storing first puts an in-use
 * mark on the path. A failure reported as false goes through Require and leaves as an exception.
 */
#include "Results.h"

#include <memory>

#include <kvutil/storage.h>

#include "Require.h"

namespace Example {
namespace {

using namespace KvDBGen;

/// Shows a list of the host's records to KvDB as a table. For each kind of record, `Define` names
/// the columns, `Get` fills them from a record, and `Set` makes a record of them.
template <class Record>
class Table : public KvDBTable {
public:
    explicit Table(std::vector<Record>& records) : m_records(&records) {
        m_version = 1;
        m_subtables = {{L"", L""}};
        Table::Define();
        KvDBTable::MapColumns();
    }

    // The copy shares the list pointer, so a clone's Set appends to the same vector as the
    // original's.
    Table* Clone() const override { return new Table(*this); }
    // Define, Get and Set have no general body, so a new Record type needs its own specialisation
    // of each. The column names must be spelt alike in all three.
    void Define() override;
    bool Get(int number) override;
    bool Set() override;

    void Write(KvDB& file) {
        const bool written = file.WriteTable(*this, 1, static_cast<int>(m_records->size()));
        Require(written, file.Message());
    }

    void Read(KvDB& file) {
        const bool read = file.ReadTable(*this, 1, 0);  // the empty range means every record
        Require(read, file.Message());
    }

private:
    // Not owned: the list must outlive the table.
    std::vector<Record>* m_records;
};

template <>
void Table<Trial>::Define() {
    m_name = L"BeamTrials";
    m_fields = {
        {L"Ref", ColumnType::Integer, kPrimaryKey},    {L"Section", ColumnType::Text, kEssential},
        {L"Bending", ColumnType::Real, kEssential},    {L"Shear", ColumnType::Real, kEssential},
        {L"Deflection", ColumnType::Real, kEssential}, {L"Passes", ColumnType::Boolean, kEssential},
    };
}

template <>
bool Table<Trial>::Get(int number) {
    // Record numbers start at 1, so number 1 reads element 0. A number outside the list makes at()
    // throw std::out_of_range.
    const Trial& trial = m_records->at(number - 1);
    AssignFieldValue(L"Ref", number);
    AssignFieldValue(L"Section", trial.section);
    AssignFieldValue(L"Bending", trial.bending);
    AssignFieldValue(L"Shear", trial.shear);
    AssignFieldValue(L"Deflection", trial.deflection);
    AssignFieldValue(L"Passes", trial.passes);
    return true;
}

template <>
bool Table<Trial>::Set() {
    // Set appends, so a list that already has records would keep them. Ref is not read back; a
    // record's place comes from the order of reading.
    Trial& trial = m_records->emplace_back();
    // The chain stops at the first fetch that gives false, and the record already appended stays
    // in the list.
    return FetchCString(L"Section", trial.section, L"") &&
           FetchDouble(L"Bending", trial.bending, 0) && FetchDouble(L"Shear", trial.shear, 0) &&
           FetchDouble(L"Deflection", trial.deflection, 0) &&
           FetchBool(L"Passes", trial.passes, false);
}

template <>
void Table<GroupSummary>::Define() {
    m_name = L"MeshGroups";
    m_fields = {
        {L"Ref", ColumnType::Integer, kPrimaryKey},
        {L"Name", ColumnType::Text, kEssential},
        {L"Members", ColumnType::Integer, kEssential},
        {L"Elements", ColumnType::Integer, kEssential},
        {L"Triangles", ColumnType::Integer, kEssential},
        {L"Area", ColumnType::Real, kEssential},
        {L"Length", ColumnType::Real, kEssential},
    };
}

template <>
bool Table<GroupSummary>::Get(int number) {
    const GroupSummary& group = m_records->at(number - 1);
    AssignFieldValue(L"Ref", number);
    AssignFieldValue(L"Name", group.name);
    AssignFieldValue(L"Members", group.members);
    AssignFieldValue(L"Elements", group.elements);
    AssignFieldValue(L"Triangles", group.triangles);
    AssignFieldValue(L"Area", group.area);
    AssignFieldValue(L"Length", group.length);
    return true;
}

template <>
bool Table<GroupSummary>::Set() {
    GroupSummary& group = m_records->emplace_back();
    return FetchCString(L"Name", group.name, L"") && FetchInt(L"Members", group.members, 0) &&
           FetchInt(L"Elements", group.elements, 0) && FetchInt(L"Triangles", group.triangles, 0) &&
           FetchDouble(L"Area", group.area, 0) && FetchDouble(L"Length", group.length, 0);
}

}  // namespace

// Taken by value because Table needs a list it may change, and this way the caller's own stays
// untouched.
void StoreResults(const CString& path, Results results) {
    // The mark is only advice, so look for another's before making ours. It goes with this object.
    Korva::CKorvaFileUse mark;
    // The message is built before Require runs, so UserInfo is called even when the path is free.
    Require(!mark.Locked(path), path + L" is in use:\n" + mark.UserInfo(path));
    Require(mark.Lock(path), L"Cannot lock " + path);

    // Declared after the mark, so this pointer is released before the mark goes.
    const std::shared_ptr<KvDB> file = KvDB::GetDatabaseEx(path);
    Table(results.trials).Write(*file);
    Table(results.groups).Write(*file);
    KvDB::CloseDatabase();
}

Results LoadResults(const CString& path) {
    Results results;
    const std::shared_ptr<KvDB> file = KvDB::GetDatabase(path);
    // The template argument comes from the vector's element type. The temporary table ends with
    // the statement, so no pointer to the local list outlives this function.
    Table(results.trials).Read(*file);
    Table(results.groups).Read(*file);
    KvDB::CloseDatabase();
    return results;
}

}  // namespace Example
