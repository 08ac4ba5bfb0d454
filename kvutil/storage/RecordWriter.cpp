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
        m_bindings.push_back(
            {index, m_insert.parameter_index(ToUtf8(Parameter(field.name)).c_str())});
    }
    m_texts.resize(m_bindings.size());
}

void RecordWriter::Write() {
    for (std::size_t at = 0; at < m_bindings.size(); ++at) {
        Bind(m_bindings[at].parameter, m_table.Field(m_bindings[at].field), m_texts[at]);
    }
    m_insert.execute();
}

void RecordWriter::Bind(int parameter, const KvDBGen::SField& field, std::string& text) {
    switch (field.IsNull() ? ColumnType::None : field.type) {
        case ColumnType::Boolean:
            return m_insert.bind(parameter, boost::get<bool>(field.value) ? 1 : 0);
        case ColumnType::Integer:
            return m_insert.bind(parameter, boost::get<int>(field.value));
        case ColumnType::Real:
            return m_insert.bind(parameter, boost::get<double>(field.value));
        case ColumnType::Text:
        case ColumnType::DateTime:
            text = ToUtf8(UpToNul(boost::get<std::wstring>(field.value)));
            return m_insert.bind_static(parameter, text);
        case ColumnType::Blob:
            return m_insert.bind(parameter, field.Blob());
        default:
            return m_insert.bind(parameter, nullptr);
    }
}

}  // namespace Korva::Storage
