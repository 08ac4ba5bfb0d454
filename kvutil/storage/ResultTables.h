#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/storage/Field.h"
#include "kvutil/storage/Table.h"

/// The rows of one result set, which are written in turn rather than by number.
class KVUTIL_API KvDBGenericResults : public KvDBTable {
public:
    using KvDBTable::KvDBTable;

    bool Get(int /*record*/) override { return false; }

    /// Goes to the place before the first row.
    virtual void StartRows() = 0;

    /// Loads the next row into the field values. False when there is none.
    virtual bool NextRow() = 0;
};

/// A directory of result sets, standing on one of them. Each record of the directory names the
/// table that holds that set's rows.
class KVUTIL_API KvDBResultSets : public KvDBTable {
public:
    using KvDBTable::KvDBTable;

    bool Get(int /*record*/) override { return false; }

    virtual KvDBGen::SResSet::Status ResSetStatus() const { return m_status; }
    virtual void SetResSetStatus(KvDBGen::SResSet::Status status) { m_status = status; }

    /// Fills the key fields that select the set's record (`select`), or else every field for
    /// writing it. Gives whether to go on.
    virtual bool PrepareHeader(bool select) = 0;

    /// The name of the field that holds the name of the results table.
    virtual CString ResultsTableField() = 0;

    /// The rows, which the result set owns.
    virtual KvDBGenericResults* ResultsTable() = 0;

    virtual bool HasResults() = 0;

    /// What messages call the result set.
    virtual CString ResSetLabel() = 0;

protected:
    KvDBGen::SResSet::Status m_status = KvDBGen::SResSet::Unwritten;
};
