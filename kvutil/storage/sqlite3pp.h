#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "kvutil/Export.h"

/// A thin object wrapper over SQLite. Text is UTF-8. What gives an `int` gives SQLite's result
/// code; everything else reports a failure by throwing `database_error`.
namespace sqlite3pp {

/// A connection, for use by one thread at a time. It must outlive its statements and transactions.
class KVUTIL_API database {
public:
    /// Opens the file for reading and writing, and creates it when it is missing. After a failure
    /// every statement fails, and `error_msg` says why.
    int connect(const char* path);

    /// Runs every statement of the text.
    int execute(const char* sql);
    int execute(const std::string& sql) { return execute(sql.c_str()); }

    /// The engine's words for the latest failure.
    const char* error_msg() const;

    /// Null before `connect`.
    sqlite3* handle() const { return m_handle.get(); }

private:
    struct closer {
        void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
    };

    std::unique_ptr<sqlite3, closer> m_handle;
};

class KVUTIL_API database_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit database_error(const database& db) : std::runtime_error(db.error_msg()) {}
};

/// The first statement of a text, prepared. Parameters are numbered from 1.
class KVUTIL_API statement {
public:
    statement(database& db, std::string_view sql);

    /// The number of a named parameter such as ":name". 0, which cannot be bound, for none.
    int parameter_index(const char* name) const;

    void bind(int index, std::nullptr_t);
    void bind(int index, int value);
    void bind(int index, double value);
    /// The text is copied.
    void bind(int index, std::string_view text);
    /// As `bind`, but the text is not copied: it must stay in place until the statement has run.
    void bind_static(int index, std::string_view text);
    /// The bytes are not copied, and must stay in place until the statement has run.
    void bind(int index, std::span<const unsigned char> bytes);

    template <class Value>
    void bind(const std::string& name, const Value& value) {
        bind(parameter_index(name.c_str()), value);
    }

protected:
    /// True with a row to read, false when the statement is done.
    bool step();
    sqlite3_stmt* handle() const { return m_handle.get(); }

private:
    struct finalizer {
        void operator()(sqlite3_stmt* handle) const { sqlite3_finalize(handle); }
    };

    void check(int result) const;

    database* m_database;
    std::unique_ptr<sqlite3_stmt, finalizer> m_handle;
};

/// A statement that gives no rows.
class KVUTIL_API command : public statement {
public:
    using statement::statement;

    /// Runs the statement and leaves it ready to be bound and run again.
    void execute();
};

/// A statement that gives rows. Columns are numbered from 0.
class KVUTIL_API query : public statement {
public:
    /// The current row. Texts and bytes are valid until the query moves on.
    class KVUTIL_API row {
    public:
        explicit row(sqlite3_stmt* handle) : m_handle(handle) {}

        /// `SQLITE_NULL`, `SQLITE_INTEGER` and so on, as long as no getter has converted the value.
        int column_type(int column) const { return sqlite3_column_type(m_handle, column); }
        int column_bytes(int column) const { return sqlite3_column_bytes(m_handle, column); }

        int get_int(int column) const { return sqlite3_column_int(m_handle, column); }
        std::int64_t get_int64(int column) const { return sqlite3_column_int64(m_handle, column); }
        double get_double(int column) const { return sqlite3_column_double(m_handle, column); }
        std::string_view get_text(int column) const;
        std::span<const unsigned char> get_blob(int column) const;
        /// The value as it is stored, for asking several things of it at little cost.
        sqlite3_value* get_value(int column) const {
            return sqlite3_column_value(m_handle, column);
        }

    private:
        sqlite3_stmt* m_handle;
    };

    /// Passes over the rows once.
    class KVUTIL_API query_iterator {
    public:
        /// The end.
        query_iterator() = default;

        row operator*() const { return row(m_query != nullptr ? m_query->handle() : nullptr); }
        query_iterator& operator++();
        bool operator==(const query_iterator&) const = default;

    private:
        friend class query;
        explicit query_iterator(query* source) : m_query(source) {}

        query* m_query = nullptr;
    };

    using statement::statement;

    int column_count() const;
    std::string_view column_name(int column) const;
    /// The type that the column was declared with; empty for an expression.
    std::string_view column_decltype(int column) const;

    /// Runs the query from its start.
    query_iterator begin();
    query_iterator end() { return {}; }
};

/// Begins a transaction, and rolls it back at the end of the scope unless it was committed.
class KVUTIL_API transaction {
public:
    explicit transaction(database& db);
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;
    ~transaction();

    void commit();

private:
    database& m_database;
    bool m_committed = false;
};

}  // namespace sqlite3pp
