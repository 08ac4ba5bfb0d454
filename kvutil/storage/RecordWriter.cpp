#include "kvutil/storage/private/RecordWriter.h"

#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/Database.h"
#include "kvutil/storage/private/SqlText.h"

namespace Korva::Storage {

using KvDBGen::ColumnType;
using Platform::ToUtf8;

RecordWriter::RecordWriter(sqlite3pp::database& database, const KvDBTable& table,
                           std::size_t subtable)
    : m_table(table), m_insert(database, ToUtf8(KvDB::TableInsertSQL(table, subtable))) {
    for (std::size_t index = 0; index < table.NumField(); ++index) {
        const KvDBGen::SField& field = table.Field(index);
        if (!table.IncludeField(field, subtable)) continue;
        m_bindings.push_back({index, m_insert.parameter_index(ToUtf8(L':' + field.name).c_str())});
    }
}

void RecordWriter::Write() {
    for (const Binding& binding : m_bindings) {
        Bind(binding.parameter, m_table.Field(binding.field));
    }
    m_insert.execute();
}

void RecordWriter::Bind(int parameter, const KvDBGen::SField& field) {
    switch (field.IsNull() ? ColumnType::None : field.type) {
        case ColumnType::Boolean:
            return m_insert.bind(parameter, boost::get<bool>(field.value) ? 1 : 0);
        case ColumnType::Integer:
            return m_insert.bind(parameter, boost::get<int>(field.value));
        case ColumnType::Real:
            return m_insert.bind(parameter, boost::get<double>(field.value));
        case ColumnType::Text:
        case ColumnType::DateTime:
            return m_insert.bind(parameter, ToUtf8(UpToNul(boost::get<std::wstring>(field.value))));
        case ColumnType::Blob:
            return m_insert.bind(parameter, field.Blob());
        default:
            return m_insert.bind(parameter, nullptr);
    }
}

}  // namespace Korva::Storage
