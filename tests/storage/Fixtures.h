#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kvutil/storage/Database.h"
#include "tests/support/TestSupport.h"

namespace Korva::Testing {

using Bytes = std::vector<unsigned char>;

/// Both kinds of quote, an accent and a character beyond the basic plane.
inline constexpr wchar_t kAwkward[] = L"O'Neil \"é\" \xD835\xDEFC";
inline constexpr char kAwkwardUtf8[] = "O'Neil \"é\" \U0001D6FC";

/// A file of the running case as another program sees it, through a connection of its own.
class OtherProgram {
public:
    explicit OtherProgram(std::wstring_view name = L"data é.db") : path(ScratchPath(name)) {
        m_database.connect(Platform::ToUtf8(path).c_str());
        Run("PRAGMA synchronous = OFF");
    }

    void Run(const std::string& sql) {
        ASSERT_EQ(m_database.execute(sql), SQLITE_OK) << m_database.error_msg();
    }

    /// The rows, with "|" between columns and ";" after each row.
    std::string Rows(const std::string& sql) {
        sqlite3pp::query query(m_database, sql);
        std::string text;
        for (const auto row : query) {
            for (int column = 0; column < query.column_count(); ++column) {
                text += row.column_type(column) == SQLITE_NULL ? "NULL" : row.get_text(column);
                text += column + 1 < query.column_count() ? '|' : ';';
            }
        }
        return text;
    }

    void Overwrite() const { WriteFile(Platform::ToNativePath(path), std::string(5000, 'x')); }

    void CutShort() const { std::filesystem::resize_file(Platform::ToNativePath(path), 5000); }

    /// Marks the file as needing a newer engine to write it. Permissions would not stop root.
    void MakeReadOnly() const {
        constexpr int kWriteVersionOffset = 18;
        std::fstream file(Platform::ToNativePath(path));
        file.seekp(kWriteVersionOffset).put(3);
    }

    const CString path;

private:
    sqlite3pp::database m_database;
};

/// A host's own database, which may use the result sets.
class HostDatabase : public KvDB {
public:
    explicit HostDatabase(const CString& path) : KvDB(path) {}
    HostDatabase(const HostDatabase&) = default;

    using KvDB::DeleteResSet;
    using KvDB::ReadResSet;
    using KvDB::WriteResSet;

    std::string TakeMessage() { return Platform::ToUtf8(std::exchange(Message(), {})); }
};

/// A table whose definition and behaviour each case supplies.
class AdHocTable : public KvDBTable {
public:
    AdHocTable(CString name, std::vector<KvDBGen::SField> fields,
               std::vector<SubtableEntry> subtables = {{L"", L""}}) {
        m_name = std::move(name);
        m_version = 3;
        m_fields = std::move(fields);
        m_subtables = std::move(subtables);
        KvDBTable::MapColumns();
    }

    KvDBTable* Clone() const override { return new AdHocTable(*this); }
    void Define() override {}
    bool Get(int record) override { return get(*this, record); }
    bool Set() override { return set(*this); }

    std::function<bool(KvDBTable&, int)> get;
    std::function<bool(KvDBTable&)> set;
};

template <class Error = sqlite3pp::database_error>
auto FailsWith(const std::string& message) {
    return testing::ThrowsMessage<Error>(testing::StrEq(message));
}

}  // namespace Korva::Testing
