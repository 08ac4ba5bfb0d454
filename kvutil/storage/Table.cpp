#include "kvutil/storage/Table.h"

#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/private/Errors.h"
#include "kvutil/storage/private/FieldValues.h"
#include "kvutil/storage/private/SqlText.h"

using Korva::Platform::FromUtf8;
using Korva::Storage::ThrowDatabaseError;
using KvDBGen::SField;

namespace {

/// Makes the field as a new one is, but keeps the room of its name.
void Reset(SField& field) {
    field.name.Empty();
    field.type = KvDBGen::ColumnType::None;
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
    value = std::move(boost::get<Stored>(m_fetched.value));
    return true;
}

void KvDBTable::NullFieldValues() {
    for (SField& field : Fields()) {
        Korva::Storage::Store(field.value, boost::blank());
    }
}

bool KvDBTable::IncludeField(const SField& field, std::size_t subtable) const {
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

void KvDBTable::MapColumns() {
    Map().clear();
    for (std::size_t index = 0; index < NumField(); ++index) {
        Map()[Field(index).name] = static_cast<int>(index);
    }
}

int KvDBTable::Column(const CString& name) const {
    const ColumnMap& map = Map();
    const auto found = map.find(name);
    return found != map.end() ? found->second : -1;
}

bool KvDBTable::FindField(const CString& name, SField& field) const {
    const int column = Column(name);
    if (column < 0) return false;
    field = Field(static_cast<std::size_t>(column));
    return true;
}

bool KvDBTable::FindValidField(const CString& name, SField& field) const {
    const bool found = FindField(name, field);
    if (found && !field.IsNull()) return true;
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
    if (!std::in_range<std::int32_t>(value.size())) {
        ThrowDatabaseError(L"Table %s field %s - blob too big.", Name(), name);
    }
    field->blobData = value.data();
    field->blobSize = static_cast<std::int32_t>(value.size());
}
