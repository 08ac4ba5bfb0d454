/*
 * Describes the table "register" as soon as an object is constructed: three fields, keyed by
 * Module, which the base class then maps to columns.
 */
#include "kvutil/storage/Register.h"

using KvDBGen::ColumnType;

const CString KvDBRegister::s_Module = L"Module";
const CString KvDBRegister::s_DateWritten = L"DateWritten";
const CString KvDBRegister::s_Version = L"Version";

KvDBRegister::KvDBRegister() {
    // Named with its class, as a constructor cannot reach a derived override.
    KvDBRegister::Define();
}

void KvDBRegister::Define() {
    m_name = L"register";
    m_version = 1;
    m_fields = {
        {s_Module, ColumnType::Text, KvDBGen::kPrimaryKey},
        {s_DateWritten, ColumnType::DateTime},
        {s_Version, ColumnType::Integer, KvDBGen::kEssential},
    };
    m_subtables = {{L"", L""}};
    KvDBTable::MapColumns();
}
