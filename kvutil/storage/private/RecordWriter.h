#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kvutil/storage/Table.h"
#include "kvutil/storage/sqlite3pp.h"

namespace Korva::Storage {

/// The insert of one subtable, prepared once for any number of records.
class RecordWriter {
public:
    RecordWriter(sqlite3pp::database& database, const KvDBTable& table, std::size_t subtable);

    /// Inserts the table's current field values.
    void Write();

private:
    struct Binding {
        std::size_t field;
        int parameter;
    };

    /// `text` holds a text value in UTF-8 until the next record, so the engine need not copy it.
    void Bind(int parameter, const KvDBGen::SField& field, std::string& text);

    const KvDBTable& m_table;
    std::vector<std::string>
        m_texts;  ///< one for each binding; before the statement, which uses them
    sqlite3pp::command m_insert;
    std::vector<Binding> m_bindings;
};

}  // namespace Korva::Storage
