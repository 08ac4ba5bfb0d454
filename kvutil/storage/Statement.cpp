/*
 * Wraps one prepared SQLite statement: values are bound in order, rows are stepped through, and
 * Reset makes it ready for another run. A failed step is remembered in m_failed and stops further
 * stepping until then.
 */
#include "kvutil/storage/private/Statement.h"

#include <string>

#include "kvutil/platform/Unicode.h"
#include "kvutil/storage/sqlite3pp.h"

namespace Korva::Storage {

Statement::Statement(sqlite3* connection, std::wstring_view sql) {
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(connection, Platform::ToUtf8(sql).c_str(), -1, &prepared, nullptr);
    m_handle.reset(prepared);
    // SQLite also gives a null handle for empty SQL, without an error code, so the handle is
    // tested instead.
    m_failed = prepared == nullptr;
}

void Statement::Bind(std::int64_t value) {
    // SQLite numbers parameters from 1, hence the increment before use.
    Check(sqlite3_bind_int64(Handle(), ++m_bound, value));
}

void Statement::Bind(double value) {
    Check(sqlite3_bind_double(Handle(), ++m_bound, value));
}

void Statement::Bind(std::wstring_view text) {
    const std::string utf8 = Platform::ToUtf8(text);
    // SQLITE_TRANSIENT makes SQLite copy the text, as utf8 is gone after the return.
    Check(sqlite3_bind_text64(Handle(), ++m_bound, utf8.c_str(), utf8.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}

void Statement::Bind(const sqlite3_value* value) {
    Check(sqlite3_bind_value(Handle(), ++m_bound, value));
}

// SQLITE_STATIC makes no copy, so the caller must keep the bytes alive while they are bound.
void Statement::Bind(const unsigned char* bytes, int size) {
    ++m_bound;
    Check(size > 0 ? sqlite3_bind_blob(Handle(), m_bound, bytes, size, SQLITE_STATIC)
                   : sqlite3_bind_null(Handle(), m_bound));
}

bool Statement::NextRow() {
    if (m_failed) return false;
    const int result = sqlite3_step(Handle());
    m_failed = result != SQLITE_ROW && result != SQLITE_DONE;
    return result == SQLITE_ROW;
}

bool Statement::Run() {
    NextRow();
    return !m_failed;
}

void Statement::Reset() {
    sqlite3_reset(Handle());
    // sqlite3_reset keeps the old values; binding merely starts again at parameter 1.
    m_bound = 0;
    m_failed = m_handle == nullptr;
}

CString ColumnText(sqlite3_stmt* statement, int column) {
    return Platform::FromUtf8(sqlite3pp::query::row(statement).get_text(column));
}

}  // namespace Korva::Storage
