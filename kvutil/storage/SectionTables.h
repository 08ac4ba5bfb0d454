#pragma once

// The five tables of the section library file. Each member is named after its column.

#include <initializer_list>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/storage/Recordset.h"

/// What the tables of the section library have in common.
class KVUTIL_API SectTable : public CSQLiteRecordset {
public:
    /// Opens the file read-only and queries it. After a failure the recordset is closed.
    virtual bool OpenAndQuery(CString path);

protected:
    /// A column, whose kind follows from the type of its member.
    struct Column {
        Column(const wchar_t* column, CString& text)
            : name(column), type(FieldType::Text), member(&text) {}
        Column(const wchar_t* column, int& integer)
            : name(column), type(FieldType::Integer), member(&integer) {}
        Column(const wchar_t* column, double& real)
            : name(column), type(FieldType::Real), member(&real) {}

        const wchar_t* name;
        FieldType type;
        void* member;
    };

    void SetItems(std::initializer_list<Column> columns);
};

/// One row for each catalogue, which is a published range of sections.
class KVUTIL_API SectCat : public SectTable {
public:
    SectCat();
    const wchar_t* TableName() override { return L"Catalogues"; }
    int ColumnCount() override { return 4; }

    int CAT_ID = 0;
    CString CAT_NAME;
    int CAT_NUM = 0;
    CString CAT_ABR;
};

/// Links catalogues to their types. A type may be in several catalogues.
class KVUTIL_API SectCatData : public SectTable {
public:
    SectCatData();
    const wchar_t* TableName() override { return L"CatalogueData"; }
    int ColumnCount() override { return 3; }

    int CATDATA_ID = 0;
    int CATDATA_CAT_NUM = 0;   ///< a `CAT_NUM`
    int CATDATA_TYPE_NUM = 0;  ///< a `TYPE_NUM`
};

/// One row for each type of section.
class KVUTIL_API SectType : public SectTable {
public:
    SectType();
    const wchar_t* TableName() override { return L"Types"; }
    int ColumnCount() override { return 10; }

    int TYPE_ID = 0;
    int TYPE_NUM = 0;
    int TYPE_CAT_NUM = 0;  ///< not used: `SectCatData` says where a type belongs
    int TYPE_SHAPE = 0;
    int TYPE_FIRST = 0;
    CString TYPE_NAME;
    CString TYPE_ABR;         ///< the first part of a section's full name
    CString TYPE_SECT_ABR;    ///< one section abbreviation, or several with commas between them
    int TYPE_SUPERSEDED = 0;  ///< flags; any of them means superseded
    CString TYPE_SECT_FINISH;
};

/// One row for each section. The reals are in whatever units the file's producer chose, and are NaN
/// where the file has no value.
class KVUTIL_API SectName : public SectTable {
public:
    SectName();
    const wchar_t* TableName() override { return L"Sect"; }
    int ColumnCount() override { return 79; }

    int SECT_ID = -1;        ///< -1 until a section is loaded
    CString SECT_NAME;       ///< without the type's abbreviation
    CString CIS_ID;          ///< a second identifier
    int SECT_TYPE_NUM = -1;  ///< a `TYPE_NUM`
    int SECT_NUM = -1;       ///< the number within the type
    int SECT_SHAPE = -1;
    int SECT_SUPERSEDED = 0;  ///< flags; any of them means superseded
    double SECT_MASS_PER_L = 0.0;
    double SECT_DEPTH_DIAM = 0.0;
    double SECT_WIDTH = 0.0;
    double SECT_WEB_THICK = 0.0;
    double SECT_FLG_THICK = 0.0;
    double SECT_ROOT_RAD = 0.0;
    double SECT_TOE_RAD = 0.0;
    double SECT_DEP_FILLET = 0.0;
    double SECT_SPACE_WEB = 0.0;
    double SECT_PITCH = 0.0;
    double SECT_LB_RAT_FLG = 0.0;
    double SECT_LB_RAT_WEB = 0.0;
    double SECT_END_CLEAR = 0.0;
    double SECT_NOTCH_LTH = 0.0;
    double SECT_NOTCH_HGT = 0.0;
    double SECT_GRIP = 0.0;
    double SECT_FLG_FAST = 0.0;
    double SECT_SA_PER_L = 0.0;
    double SECT_SA_PER_M = 0.0;
    double SECT_C_X = 0.0;
    double SECT_C_Y = 0.0;
    double SECT_I_XX = 0.0;
    double SECT_I_YY = 0.0;
    double SECT_I_UU = 0.0;
    double SECT_I_VV = 0.0;
    double SECT_RAD_GYR_XX = 0.0;
    double SECT_RAD_GYR_YY = 0.0;
    double SECT_RAD_GYR_UU = 0.0;
    double SECT_RAD_GYR_VV = 0.0;
    double SECT_RAD_GYR_RT = 0.0;
    double SECT_Z_XX = 0.0;
    double SECT_Z_YY = 0.0;
    double SECT_Z_TEE_XX = 0.0;
    double SECT_Z_FLG_XX = 0.0;
    double SECT_Z_TOE_XX = 0.0;
    double SECT_ANG_XX2UU = 0.0;
    double SECT_BUCK_PARAM = 0.0;
    double SECT_TORS_INDEX = 0.0;
    double SECT_WARP_CONST = 0.0;
    double SECT_TORS_J = 0.0;
    double SECT_TORS_C = 0.0;
    double SECT_AREA = 0.0;
    double SECT_GROSS_AREA = 0.0;
    double SECT_L_PER_M = 0.0;
    double SECT_SHEAR_CENT = 0.0;
    double SECT_ZP_XX = 0.0;
    double SECT_ZP_WEB_AR = 0.0;
    double SECT_ZP_XX_WEB = 0.0;
    double SECT_ZP_XX_N = 0.0;
    double SECT_ZP_XX_K1 = 0.0;
    double SECT_ZP_XX_K2 = 0.0;
    double SECT_ZP_XX_K3 = 0.0;
    double SECT_ZP_XX_K4 = 0.0;
    double SECT_ZP_YY = 0.0;
    double SECT_ZP_YY_N = 0.0;
    double SECT_ZP_YY_K1 = 0.0;
    double SECT_ZP_YY_K2 = 0.0;
    double SECT_ZP_YY_K3 = 0.0;
    double SECT_ZP_YY_K4 = 0.0;
    double SECT_ZP_YY_C1K1 = 0.0;
    double SECT_ZP_YY_C1K2 = 0.0;
    double SECT_ZP_YY_C1K3 = 0.0;
    double SECT_ZP_YY_C1K4 = 0.0;
    double SECT_ZP_YY_C1K5 = 0.0;
    double SECT_ZP_YY_C1K6 = 0.0;
    double SECT_ZP_YY_C2K1 = 0.0;
    double SECT_ZP_YY_C2K2 = 0.0;
    double SECT_ZP_YY_C2K3 = 0.0;
    double SECT_ZP_YY_C2K4 = 0.0;
    double SECT_ZP_YY_C2K5 = 0.0;
    double SECT_ZP_YY_C2K6 = 0.0;
    CString SECT_DATE_ADDED;  ///< "YYYY-MM-DD 00:00:00.000"
};

/// The Revit family and type that stand for a section.
class KVUTIL_API SectRevit : public SectTable {
public:
    SectRevit();
    const wchar_t* TableName() override { return L"Revit"; }
    int ColumnCount() override { return 6; }

    int XobRevit_ID = 0;
    CString XOB_SECT_NAME;
    CString RVT_METRIC_FRAMING;
    CString RVT_IMPERIAL_FRAMING;
    CString RVT_METRIC_COLUMNS;
    CString RVT_IMPERIAL_COLUMNS;
};
