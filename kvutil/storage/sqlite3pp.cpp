/*
 * Gives SQLite's C calls a C++ surface: a connection is opened, statements are prepared on it, and
 * their values are bound before they are stepped. Failures in preparing, binding and stepping
 * become exceptions that carry the connection's latest error text, so a statement keeps a pointer
 * to its connection. Commands step to the end at once, while queries step as their iterator
 * advances, and a row reads straight from the statement's current position.
 */
#include "kvutil/storage/sqlite3pp.h"

namespace sqlite3pp {
namespace {

std::string_view ViewOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

int database::connect(const char* path) {
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path, &opened, kFlags, nullptr);
    // Kept even when opening failed, since SQLite usually gives a handle then too, and the error
    // text is read from it.
    m_handle.reset(opened);
    return result;
}

int database::execute(const char* sql) {
    return sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr);
}

const char* database::error_msg() const {
    return m_handle ? sqlite3_errmsg(handle()) : "no database is connected";
}

statement::statement(database& db, std::string_view sql) : m_database(&db) {
    sqlite3_stmt* prepared = nullptr;
    // The copy supplies the terminating NUL that the length of -1 relies on; a view need not have
    // one.
    check(sqlite3_prepare_v2(db.handle(), std::string(sql).c_str(), -1, &prepared, nullptr));
    m_handle.reset(prepared);
}

int statement::parameter_index(const char* name) const {
    return sqlite3_bind_parameter_index(handle(), name);
}

void statement::bind(int index, std::nullptr_t) {
    check(sqlite3_bind_null(handle(), index));
}

void statement::bind(int index, int value) {
    check(sqlite3_bind_int(handle(), index, value));
}

void statement::bind(int index, double value) {
    check(sqlite3_bind_double(handle(), index, value));
}

void statement::bind(int index, std::string_view text) {
    // A null pointer would bind NULL, so an empty view passes "" and is stored as empty text.
    check(sqlite3_bind_text64(handle(), index, text.empty() ? "" : text.data(), text.size(),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
}

void statement::bind_static(int index, std::string_view text) {
    check(sqlite3_bind_text64(handle(), index, text.empty() ? "" : text.data(), text.size(),
                              SQLITE_STATIC, SQLITE_UTF8));
}

void statement::bind(int index, std::span<const unsigned char> bytes) {
    check(sqlite3_bind_blob64(handle(), index, bytes.data(), bytes.size(), SQLITE_STATIC));
}

bool statement::step() {
    const int result = sqlite3_step(handle());
    if (result != SQLITE_ROW && result != SQLITE_DONE) throw database_error(*m_database);
    return result == SQLITE_ROW;
}

void statement::check(int result) const {
    if (result != SQLITE_OK) throw database_error(*m_database);
}

void command::execute() {
    while (step()) {
    }
    sqlite3_reset(handle());
}

std::string_view query::row::get_text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
    if (text == nullptr) return {};
    // The length is asked after the text, as reading the text may convert the value: an integer 42
    // becomes "42", with 2 bytes.
    return {text, static_cast<std::size_t>(column_bytes(column))};
}

std::span<const unsigned char> query::row::get_blob(int column) const {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(m_handle, column));
    if (bytes == nullptr) return {};
    return {bytes, static_cast<std::size_t>(column_bytes(column))};
}

query::query_iterator& query::query_iterator::operator++() {
    // A null query equals `end()`, which is how a loop over the rows stops.
    if (m_query != nullptr && !m_query->step()) m_query = nullptr;
    return *this;
}

int query::column_count() const {
    return sqlite3_column_count(handle());
}

std::string_view query::column_name(int column) const {
    return ViewOrEmpty(sqlite3_column_name(handle(), column));
}

std::string_view query::column_decltype(int column) const {
    return ViewOrEmpty(sqlite3_column_decltype(handle(), column));
}

query::query_iterator query::begin() {
    sqlite3_reset(handle());
    // Steps to the first row, so a query without rows gives `end()` at once.
    return ++query_iterator(this);
}

transaction::transaction(database& db) : m_database(db) {
    if (db.execute("BEGIN") != SQLITE_OK) throw database_error(db);
}

transaction::~transaction() {
    // This fails, harmlessly, where the engine has rolled back by itself, as after a full disk.
    if (!m_committed) m_database.execute("ROLLBACK");
}

void transaction::commit() {
    if (m_database.execute("COMMIT") != SQLITE_OK) throw database_error(m_database);
    // Reached only after success, so a COMMIT that fails is still rolled back by the destructor.
    m_committed = true;
}

}  // namespace sqlite3pp
