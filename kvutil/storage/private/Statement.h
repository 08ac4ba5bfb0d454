#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <sqlite3.h>

#include "kvutil/platform/CString.h"

namespace Korva::Storage {

/// A statement of the recordsets, which report failures by result where the table persistence
/// throws. Once preparing, binding or stepping has failed, it gives no rows and does not run.
class Statement {
public:
    /// Prepares the first statement of the text.
    Statement(sqlite3* connection, std::wstring_view sql);

    bool Failed() const { return m_failed; }
    sqlite3_stmt* Handle() const { return m_handle.get(); }

    /// These bind the parameters in turn. Bytes are not copied, and no bytes are null.
    void Bind(std::int64_t value);
    void Bind(double value);
    void Bind(std::wstring_view text);
    void Bind(const unsigned char* bytes, int size);
    /// A value as another statement read it.
    void Bind(const sqlite3_value* value);

    /// True with a row to read. False at the end, and on failure.
    bool NextRow();

    /// Takes one step, and gives whether all went well.
    bool Run();

    /// Lets go of the file, and makes the statement ready to be bound and run again.
    void Reset();

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* handle) const { sqlite3_finalize(handle); }
    };

    void Check(int result) { m_failed = m_failed || result != SQLITE_OK; }

    std::unique_ptr<sqlite3_stmt, Finalizer> m_handle;
    int m_bound = 0;
    bool m_failed = false;
};

/// The whole text of a column of the current row; empty for null.
CString ColumnText(sqlite3_stmt* statement, int column);

}  // namespace Korva::Storage
