/*
 * Looks up a table's fields by name and moves values between them and the host. Reading and
 * assigning both end in `Column`, which first tries the name noted as likely next and otherwise
 * searches the map, then records where the name was. `MapColumns` has to run once the fields are
 * set, since it fills the map and the noted order together. Reads work on a copy of the field,
 * while assignments write into the field itself.
 */
#include "kvutil/storage/Table.h"

#include "kvutil/platform/Characters.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/private/Errors.h"
#include "kvutil/storage/private/FieldValues.h"
#include "kvutil/storage/private/SqlText.h"

using Korva::Platform::FromUtf8;
using Korva::Storage::ThrowDatabaseError;
using KvDBGen::SField;

namespace {

/// Whether the map takes the two names for one, as `KvDBGen::CString_iless` compares them. Names
/// are short, so a loop beats a call.
bool SameName(const CString& a, const CString& b) {
    const int length = a.GetLength();
    if (length != b.GetLength()) return false;
    const wchar_t* x = a.GetString();
    const wchar_t* y = b.GetString();
    for (int at = 0; at < length; ++at) {
        // Equal characters skip the folding: for "Force" and "FORCE" only the last four pairs are
        // lowered.
        if (x[at] != y[at] && Korva::Platform::ToLower(x[at]) != Korva::Platform::ToLower(y[at])) {
            return false;
        }
    }
    return true;
}

/// Makes the field as a new one is, but keeps the room of its name.
void Reset(SField& field) {
    field.name.Empty();
    field.type = KvDBGen::ColumnType::None;
    // `FindValidField` reads the flags of a field it did not find, so a required flag left from an
    // earlier fetch would make a missing name throw.
    field.flags = 0;
    field.extra.Empty();
    field.subtable.Empty();
    Korva::Storage::Store(field.value, boost::blank());
    field.blobData = nullptr;
    field.blobSize = 0;
    field.blobCopy.reset();
}

}  // namespace

KvDBTable::~KvDBTable() = default;

/// Sets `value` from the alternative `Stored` of the field that `FindValidField` gives for a
/// fresh field.
template <class Stored, class Value>
bool KvDBTable::Fetch(const CString& name, Value& value, const Value& fallback) const {
    Reset(m_fetched);
    if (!FindValidField(name, m_fetched)) {
        value = fallback;
        return false;
    }
    // Moves out of the scratch copy, so the table's own field keeps its text. A wrong type throws
    // before `value` is touched.
    value = std::move(boost::get<Stored>(m_fetched.value));
    return true;
}

void KvDBTable::NullFieldValues() {
    for (SField& field : Fields()) {
        Korva::Storage::Store(field.value, boost::blank());
    }
}

bool KvDBTable::IncludeField(const SField& field, std::size_t subtable) const {
    // Key columns go into every subtable, so that its rows can be matched. A field without a
    // suffix belongs to entry 0 even where that entry has a suffix of its own.
    return (field.subtable.IsEmpty() && subtable == 0) || field.IsKey() ||
           field.subtable.CompareNoCase(Subtable(subtable).first) == 0;
}

bool KvDBTable::DefineFromDB(const sqlite3pp::query& query) {
    std::vector<SField>& fields = Fields();
    fields.clear();
    for (int column = 0; column < query.column_count(); ++column) {
        fields.push_back({FromUtf8(query.column_name(column)),
                          Korva::Storage::TypeOfWord(FromUtf8(query.column_decltype(column)))});
    }
    return true;
}

KvDBTable::NameOrder& KvDBTable::NameOrder::operator=(const NameOrder& other) {
    m_names = other.m_names;
    m_last = other.m_last;
    // `m_lent` stays this object's own: a reference handed out earlier still points to this map,
    // whatever contents were copied into it.
    m_current = other.m_current && !m_lent;
    return *this;
}

void KvDBTable::NameOrder::Note(const KvDBTable& table, const ColumnMap& map) {
    const std::size_t count = table.NumField();
    m_names.clear();
    for (std::size_t position = 0; position < count; ++position) {
        const CString& name = table.Field(position).name;
        const auto found = map.find(name);
        // The index comes from the map, not from the position: with fields A, B, A both entries
        // for A hold 2. The last entry leads back to the first, ready for the next record.
        m_names.push_back({name, found != map.end() ? found->second : -1, (position + 1) % count});
    }
    // Makes entry 0 the first one expected. Without fields this wraps round, but the order is then
    // not current and is never read.
    m_last = count - 1;
    m_current = !m_lent && count > 0;
}

int KvDBTable::NameOrder::Find(const CString& name) const {
    if (!m_current) return kUnknown;
    const std::size_t expected = m_names[m_last].next;
    const Entry& entry = m_names[expected];
    // A miss leaves `m_last` alone, so that `Found` can still correct the link from the name asked
    // for before.
    if (!SameName(entry.name, name)) return kUnknown;
    m_last = expected;
    return entry.index;
}

void KvDBTable::NameOrder::Found(int index) const {
    const auto position = static_cast<std::size_t>(index);
    if (!m_current || position >= m_names.size()) return;
    // With three fields of which the host asks only for 0 and 2, entry 0 first expects 1. The miss
    // sets its link to 2, and the next record finds 2 without a search.
    m_names[m_last].next = position;
    m_last = position;
}

void KvDBTable::MapColumns() {
    // Filling the map is no reason to stop trusting what is noted of it.
    const bool lent = m_order.Lent();
    ColumnMap& map = Map();
    m_order.RestoreLent(lent);
    map.clear();
    for (std::size_t index = 0; index < NumField(); ++index) {
        map[Field(index).name] = static_cast<int>(index);
    }
    // An override of `Map` may give another map, which the noted order would not describe.
    if (&map == &m_map) {
        m_order.Note(*this, map);
    } else {
        m_order.Forget();
    }
}

int KvDBTable::Column(const CString& name) const {
    const ColumnMap& map = Map();
    const bool ours = &map == &m_map;
    if (ours) {
        // An answer of -1 is final; only `kUnknown` sends the name on to the map. The const `Map`
        // used above does not mark the map as lent.
        if (const int index = m_order.Find(name); index != NameOrder::kUnknown) return index;
    }
    const auto found = map.find(name);
    if (found == map.end()) return -1;
    if (ours) m_order.Found(found->second);
    return found->second;
}

bool KvDBTable::FindField(const CString& name, SField& field) const {
    const int column = Column(name);
    if (column < 0) return false;
    Korva::Storage::CopyField(Field(static_cast<std::size_t>(column)), field);
    return true;
}

bool KvDBTable::FindValidField(const CString& name, SField& field) const {
    const bool found = FindField(name, field);
    if (found && !field.IsNull()) return true;
    // For a field that was found, these are the table's flags, just copied; otherwise they are
    // still the caller's.
    if (field.IsRequired()) {
        ThrowDatabaseError(found ? L"Table %s field %s - NULL in essential field."
                                 : L"Table %s field %s - not found.",
                           Name(), name);
    }
    return false;
}

bool KvDBTable::FetchBool(const CString& name, bool& value, bool fallback) const {
    return Fetch<bool>(name, value, fallback);
}

bool KvDBTable::FetchInt(const CString& name, int& value, int fallback) const {
    return Fetch<int>(name, value, fallback);
}

bool KvDBTable::FetchDouble(const CString& name, double& value, double fallback) const {
    return Fetch<double>(name, value, fallback);
}

bool KvDBTable::FetchString(const CString& name, std::wstring& value,
                            const std::wstring& fallback) const {
    return Fetch<std::wstring>(name, value, fallback);
}

bool KvDBTable::FetchCString(const CString& name, CString& value, const CString& fallback) const {
    return Fetch<std::wstring>(name, value, fallback);
}

bool KvDBTable::FetchVBytes(const CString& name, std::vector<unsigned char>& value,
                            const std::vector<unsigned char>& fallback) const {
    SField field;
    const bool found = FindValidField(name, field);
    value = found ? std::vector<unsigned char>(field.Blob().begin(), field.Blob().end()) : fallback;
    return found;
}

SField* KvDBTable::MappedField(const CString& name) {
    const int column = Column(name);
    // Points into the table's fields, so it holds only until they are replaced or their number
    // changes.
    return column >= 0 ? &Field(static_cast<std::size_t>(column)) : nullptr;
}

void KvDBTable::AssignFieldValue(const CString& name, bool value) {
    if (SField* field = MappedField(name)) field->value = value;
}

void KvDBTable::AssignFieldValue(const CString& name, int value) {
    if (SField* field = MappedField(name)) field->value = value;
}

void KvDBTable::AssignFieldValue(const CString& name, double value) {
    if (SField* field = MappedField(name)) field->value = value;
}

void KvDBTable::AssignFieldValue(const CString& name, const std::wstring& value) {
    SField* field = MappedField(name);
    if (field == nullptr) return;
    if (value.empty()) {
        field->value = boost::blank();
    } else {
        field->value = value;
    }
}

void KvDBTable::AssignFieldValue(const CString& name, const CString& value) {
    AssignFieldValue(name, value.str());
}

void KvDBTable::AssignFieldValue(const CString& name, const wchar_t* value) {
    AssignFieldValue(name, CString(value));
}

void KvDBTable::AssignFieldValue(const CString& name, const std::vector<unsigned char>& value) {
    SField* field = MappedField(name);
    if (field == nullptr) return;
    // The size is kept in 32 bits: 2147483647 bytes pass and one more throws, before the field is
    // changed.
    if (!std::in_range<std::int32_t>(value.size())) {
        ThrowDatabaseError(L"Table %s field %s - blob too big.", Name(), name);
    }
    field->blobData = value.data();
    field->blobSize = static_cast<std::int32_t>(value.size());
}
