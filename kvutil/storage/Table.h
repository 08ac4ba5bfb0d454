#pragma once

#include <cstddef>
#include <map>
#include <string>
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
/// stand, so they must never come from outside input.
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

    virtual ColumnMap& Map() { return m_map; }
    virtual const ColumnMap& Map() const { return m_map; }

    virtual void ClearByteVector() { m_bytes.clear(); }

    /// Replaces the fields by the query's columns, without flags. A column that is not declared
    /// BOOLEAN, INTEGER, REAL, TEXT or BLOB gets no type. Gives true.
    virtual bool DefineFromDB(const sqlite3pp::query& query);

    /// Must run after the fields change and before one is asked for by name. Of two fields with
    /// one name, the later is mapped.
    virtual void MapColumns();

    /// The index of the field, whatever the case of its name; -1 for none.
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

protected:
    CString m_message;
    KvDBGen::DataFormat m_format = 0;
    int m_version = 0;
    CString m_name;
    CString m_constr;
    std::vector<KvDBGen::SField> m_fields;
    std::vector<SubtableEntry> m_subtables;
    ColumnMap m_map;
    /// Room for `Get` to build a blob in.
    std::vector<unsigned char> m_bytes;

private:
    template <class Stored, class Value>
    bool Fetch(const CString& name, Value& value, const Value& fallback) const;

    KvDBGen::SField* MappedField(const CString& name);

    /// What `Fetch` hands to `FindValidField`, kept so that the copy of a field's name into it
    /// needs no allocation.
    mutable KvDBGen::SField m_fetched;
};
