#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/storage/Table.h"

/// The definition of the table "register", in which a file keeps the version of each of its
/// tables and the local time at which it was written.
class KVUTIL_API KvDBRegister : public KvDBTable {
public:
    /// The names of the columns.
    static const CString s_Module;
    static const CString s_DateWritten;
    static const CString s_Version;

    KvDBRegister();

    KvDBTable* Clone() const override { return new KvDBRegister(*this); }
    void Define() override;
    bool Get(int /*record*/) override { return true; }
    bool Set() override { return true; }
};
