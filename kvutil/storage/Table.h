#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/storage/Field.h"
#include "kvutil/storage/sqlite3pp.h"

/// The definition of one of the host's tables, with the values of one record. The host derives a
/// class for each table, and `KvDB` moves the records between it and a file:
///
///     void Loads::Define() {
///         m_name = L"Loads";
///         m_version = 1;
///         m_fields = {{L"Ref", ColumnType::Integer, kPrimaryKey}, {L"Force", ColumnType::Real}};
///         m_subtables = {{L"", L""}};
///         MapColumns();
///     }
///
/// The names of the table and its columns, the constraint and the extra texts go into SQL as they
/// stand, so they must never come from outside input. A table is used by one thread at a time,
/// also where it is only read: its look-ups note where they found each name.
class KVUTIL_API KvDBTable {
public:
    /// The suffix that a subtable adds to the table's name, and the name of the boolean field that
    /// decides whether a record has a row there (empty: every record has).
    using SubtableEntry = std::pair<CString, CString>;
    using ColumnMap = std::map<CString, int, KvDBGen::CString_iless>;

    KvDBTable() = default;
    explicit KvDBTable(KvDBGen::DataFormat format) : m_format(format) {}
    /// A copy refers to the same blob bytes.
    KvDBTable(const KvDBTable&) = default;
    KvDBTable& operator=(const KvDBTable&) = default;
    virtual ~KvDBTable();

    /// A new copy, which the caller owns. `KvDB::ReadTable` reads through one, so the copy must
    /// reach the same host data.
    virtual KvDBTable* Clone() const = 0;

    /// The version of the layout. While records are read, it is the file's.
    virtual int Version() { return m_version; }
    virtual void SetVersion(int version) { m_version = version; }

    virtual const wchar_t* Name() const { return m_name.GetString(); }

    /// The table-level constraint of the main table.
    virtual CString& Constr() { return m_constr; }
    virtual const CString& Constr() const { return m_constr; }

    virtual std::vector<KvDBGen::SField>& Fields() { return m_fields; }
    virtual const std::vector<KvDBGen::SField>& Fields() const { return m_fields; }
    virtual KvDBGen::SField& Field(std::size_t index) { return m_fields.at(index); }
    virtual const KvDBGen::SField& Field(std::size_t index) const { return m_fields.at(index); }
    virtual std::size_t NumField() const { return m_fields.size(); }

    /// Entry 0 is the main table. Where there are more, it needs a suffix too, because the view
    /// that joins them takes the table's name.
    virtual std::vector<SubtableEntry>& Subtables() { return m_subtables; }
    virtual const std::vector<SubtableEntry>& Subtables() const { return m_subtables; }
    virtual SubtableEntry& Subtable(std::size_t index) { return m_subtables.at(index); }
    virtual const SubtableEntry& Subtable(std::size_t index) const { return m_subtables.at(index); }
    virtual std::size_t NumSubtable() const { return m_subtables.size(); }

    /// Makes every value null. Blobs are left as they are.
    virtual void NullFieldValues();

    /// Whether the field is a column of that subtable.
    virtual bool IncludeField(const KvDBGen::SField& field, std::size_t subtable) const;

    /// The column map, which derived classes too reach only through these. Once the map has been
    /// handed out for changing, names are always looked up in the map itself, never in the order
    /// that `MapColumns` noted; a copy of the table starts afresh.
    virtual ColumnMap& Map() {
        m_order.Lend();
        return m_map;
    }
    virtual const ColumnMap& Map() const { return m_map; }

    virtual void ClearByteVector() { m_bytes.clear(); }

    /// Replaces the fields by the query's columns, without flags. A column that is not declared
    /// BOOLEAN, INTEGER, REAL, TEXT or BLOB gets no type. Gives true.
    virtual bool DefineFromDB(const sqlite3pp::query& query);

    /// Must run after the fields change and before one is asked for by name. Of two fields with
    /// one name, the later is mapped.
    virtual void MapColumns();

    /// The index of the field, whatever the case of its name; -1 for none. Hosts ask for the fields
    /// of each record in the same order, so the name that followed the last one found is tried
    /// first, as long as the map is as `MapColumns` left it.
    virtual int Column(const CString& name) const;

    /// Copies the field. False, with `field` untouched, when there is none.
    virtual bool FindField(const CString& name, KvDBGen::SField& field) const;

    /// As `FindField`, but also false for a null field. Throws `sqlite3pp::database_error` for a
    /// null field that is essential, and for a missing one if `field` is flagged so on entry.
    virtual bool FindValidField(const CString& name, KvDBGen::SField& field) const;

    /// These give and throw what `FindValidField` does, and set `value` to the field's value or
    /// else to `fallback`. A value of another type throws `boost::bad_get`.
    virtual bool FetchBool(const CString& name, bool& value, bool fallback) const;
    virtual bool FetchInt(const CString& name, int& value, int fallback) const;
    virtual bool FetchDouble(const CString& name, double& value, double fallback) const;
    virtual bool FetchString(const CString& name, std::wstring& value,
                             const std::wstring& fallback) const;
    virtual bool FetchCString(const CString& name, CString& value, const CString& fallback) const;
    virtual bool FetchVBytes(const CString& name, std::vector<unsigned char>& value,
                             const std::vector<unsigned char>& fallback) const;

    // A name given as a literal is lent to the operations above in a buffer of the table's, so that
    // no text is made for it: they are called as ever, overridden or not. A class that overrides
    // one of them hides these, and its own calls make the text.
    bool FetchBool(const wchar_t* name, bool& value, bool fallback) const {
        return WithName(name,
                        [&](const CString& text) { return FetchBool(text, value, fallback); });
    }
    bool FetchInt(const wchar_t* name, int& value, int fallback) const {
        return WithName(name, [&](const CString& text) { return FetchInt(text, value, fallback); });
    }
    bool FetchDouble(const wchar_t* name, double& value, double fallback) const {
        return WithName(name,
                        [&](const CString& text) { return FetchDouble(text, value, fallback); });
    }
    bool FetchString(const wchar_t* name, std::wstring& value, const std::wstring& fallback) const {
        return WithName(name,
                        [&](const CString& text) { return FetchString(text, value, fallback); });
    }
    bool FetchCString(const wchar_t* name, CString& value, const CString& fallback) const {
        return WithName(name,
                        [&](const CString& text) { return FetchCString(text, value, fallback); });
    }
    bool FetchVBytes(const wchar_t* name, std::vector<unsigned char>& value,
                     const std::vector<unsigned char>& fallback) const {
        return WithName(name,
                        [&](const CString& text) { return FetchVBytes(text, value, fallback); });
    }

    /// Fills in the name, version, fields and subtables. The host calls it.
    virtual void Define() = 0;

    /// Loads the host's record of that number into the field values. False leaves the record out.
    virtual bool Get(int record) = 0;

    /// Takes the field values that were just read into the host's data.
    virtual bool Set() = 0;

    /// What `Set` appends here, `KvDB::ReadTable` reports as data that were not recognised.
    CString& Message() { return m_message; }
    const CString& Message() const { return m_message; }

    /// These do nothing for a name that is not mapped. The empty text becomes null.
    void AssignFieldValue(const CString& name, bool value);
    void AssignFieldValue(const CString& name, int value);
    void AssignFieldValue(const CString& name, double value);
    void AssignFieldValue(const CString& name, const std::wstring& value);
    void AssignFieldValue(const CString& name, const CString& value);
    void AssignFieldValue(const CString& name, const wchar_t* value);
    /// The bytes are not copied: they must stay in place until the record is written.
    void AssignFieldValue(const CString& name, const std::vector<unsigned char>& value);
    /// A narrow literal would otherwise be stored as `true`.
    void AssignFieldValue(const CString& name, const char* value) = delete;

    /// As above, with the name lent as the fetches lend it.
    template <class Value>
    void AssignFieldValue(const wchar_t* name, const Value& value) requires
        requires(KvDBTable& table, const CString& text) {
        table.AssignFieldValue(text, value);
    }
    {
        WithName(name, [&](const CString& text) { AssignFieldValue(text, value); });
    }

protected:
    CString m_message;
    KvDBGen::DataFormat m_format = 0;
    int m_version = 0;
    CString m_name;
    CString m_constr;
    std::vector<KvDBGen::SField> m_fields;
    std::vector<SubtableEntry> m_subtables;
    /// Room for `Get` to build a blob in.
    std::vector<unsigned char> m_bytes;

private:
    /// The mapped names in the order of the fields, each with the index that the map gives it, and
    /// for each the name that was asked for after it: a name is found here without a search while
    /// the map is as `MapColumns` left it. The map can be changed only through `Map()`.
    class NameOrder {
    public:
        NameOrder() = default;
        /// A copy has a map of its own, which nobody has been handed yet.
        NameOrder(const NameOrder& other)
            : m_names(other.m_names), m_last(other.m_last), m_current(other.m_current) {}
        /// The map that this one was handed out as may still be changed that way.
        NameOrder& operator=(const NameOrder& other);

        void Lend() {
            m_lent = true;
            m_current = false;
        }
        bool Lent() const { return m_lent; }
        void RestoreLent(bool lent) { m_lent = lent; }
        /// Takes the names from the fields of a map just made from them, or forgets them.
        void Note(const KvDBTable& table, const ColumnMap& map);
        void Forget() { m_current = false; }
        /// What `Find` gives for a name that it cannot answer for.
        static constexpr int kUnknown = -2;
        /// The index of the name where it is the one expected next.
        int Find(const CString& name) const;
        /// Learns that the field `index` came next, as the map found it.
        void Found(int index) const;

    private:
        struct Entry {
            CString name;
            int index;
            mutable std::size_t next;  ///< the entry that was asked for after this one
        };
        std::vector<Entry> m_names;
        mutable std::size_t m_last = 0;
        bool m_current = false;
        bool m_lent = false;
    };

    /// Lends `name` to `call` in one of the buffers, or in a text of its own where a host's
    /// override has them all in use.
    template <class Call>
    std::invoke_result_t<Call, const CString&> WithName(const wchar_t* name, Call call) const {
        const std::wstring_view text =
            name != nullptr ? std::wstring_view(name) : std::wstring_view();
        if (m_lentNames.inUse == NameBuffers::kCount) return call(CString(text));
        CString& buffer = m_lentNames.buffers[m_lentNames.inUse];
        buffer.Empty();
        buffer += text;
        const NameBuffers::Loan loan(m_lentNames);
        return call(buffer);
    }

    struct NameBuffers {
        static constexpr int kCount = 4;
        struct Loan {
            explicit Loan(NameBuffers& names) : inUse(++names.inUse) {}
            Loan(const Loan&) = delete;
            ~Loan() { --inUse; }
            int& inUse;
        };
        NameBuffers() = default;
        /// Each table lends its own.
        NameBuffers(const NameBuffers& /*other*/) {}
        NameBuffers& operator=(const NameBuffers& /*other*/) { return *this; }
        CString buffers[kCount];
        int inUse = 0;
    };

    template <class Stored, class Value>
    bool Fetch(const CString& name, Value& value, const Value& fallback) const;

    KvDBGen::SField* MappedField(const CString& name);

    /// What `Fetch` hands to `FindValidField`, kept so that the copy of a field's name into it
    /// needs no allocation.
    mutable KvDBGen::SField m_fetched;
    ColumnMap m_map;
    NameOrder m_order;
    mutable NameBuffers m_lentNames;
};
