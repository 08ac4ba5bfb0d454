/*
 * Ties each column of the section library's tables to a member of the record object that holds one
 * row. Each constructor hands SetItems a list that pairs column names with members, and SetItems
 * numbers the pairs and registers them one by one through SetItem. This is done at construction,
 * so the columns are known before OpenAndQuery can be called. What gets registered is the address
 * of the object's own member, so it holds only while that object exists.
 */
#include "kvutil/storage/SectionTables.h"

#include <utility>

// Query runs only if Open succeeded, since && stops at the first false. Either failure leads to
// the same Close, so a file that opened but could not be queried does not stay open.
bool SectTable::OpenAndQuery(CString path) {
    if (Open(std::move(path), true) && Query()) return true;
    Close();
    return false;
}

// The member travels as a void pointer, so only the type beside it tells what it points to.
// Column's constructors choose that type by overload from the member itself, which keeps the two
// in step.
void SectTable::SetItems(std::initializer_list<Column> columns) {
    // Positions count from 0 in list order: for SectCat, CAT_ID gets 0, CAT_NAME 1, CAT_NUM 2 and
    // CAT_ABR 3. Moving a line in a list therefore renumbers the columns after it.
    int index = 0;
    for (const Column& column : columns) {
        SetItem(index++, column.name, column.type, column.member);
    }
}

// The list has four entries, as ColumnCount in the header says. That number is written by hand for
// each table, so a new column needs a member, a line here and a higher count.
SectCat::SectCat() {
    // clang-format off
    SetItems({
        {L"CAT_ID",   CAT_ID},
        {L"CAT_NAME", CAT_NAME},
        {L"CAT_NUM",  CAT_NUM},
        {L"CAT_ABR",  CAT_ABR},
    });
    // clang-format on
}

// Two rows with the same CATDATA_TYPE_NUM but different CATDATA_CAT_NUM put one type in two
// catalogues.
SectCatData::SectCatData() {
    // clang-format off
    SetItems({
        {L"CATDATA_ID",       CATDATA_ID},
        {L"CATDATA_CAT_NUM",  CATDATA_CAT_NUM},
        {L"CATDATA_TYPE_NUM", CATDATA_TYPE_NUM},
    });
    // clang-format on
}

// TYPE_SUPERSEDED is registered as an integer, not a truth value, because its member is an int;
// the searches test it against 0.
SectType::SectType() {
    // clang-format off
    SetItems({
        {L"TYPE_ID",          TYPE_ID},
        {L"TYPE_NUM",         TYPE_NUM},
        {L"TYPE_CAT_NUM",     TYPE_CAT_NUM},
        {L"TYPE_SHAPE",       TYPE_SHAPE},
        {L"TYPE_FIRST",       TYPE_FIRST},
        {L"TYPE_NAME",        TYPE_NAME},
        {L"TYPE_ABR",         TYPE_ABR},
        {L"TYPE_SECT_ABR",    TYPE_SECT_ABR},
        {L"TYPE_SUPERSEDED",  TYPE_SUPERSEDED},
        {L"TYPE_SECT_FINISH", TYPE_SECT_FINISH},
    });
    // clang-format on
}

// The 79 entries take positions 0 to 78: three texts, five integers and 71 reals. The names are
// plain strings that the compiler cannot check against the table, so a misspelt one still
// compiles.
SectName::SectName() {
    // clang-format off
    SetItems({
        {L"SECT_ID",         SECT_ID},
        {L"SECT_NAME",       SECT_NAME},
        {L"CIS_ID",          CIS_ID},
        {L"SECT_TYPE_NUM",   SECT_TYPE_NUM},
        {L"SECT_NUM",        SECT_NUM},
        {L"SECT_SHAPE",      SECT_SHAPE},
        {L"SECT_SUPERSEDED", SECT_SUPERSEDED},
        {L"SECT_MASS_PER_L", SECT_MASS_PER_L},
        {L"SECT_DEPTH_DIAM", SECT_DEPTH_DIAM},
        {L"SECT_WIDTH",      SECT_WIDTH},
        {L"SECT_WEB_THICK",  SECT_WEB_THICK},
        {L"SECT_FLG_THICK",  SECT_FLG_THICK},
        {L"SECT_ROOT_RAD",   SECT_ROOT_RAD},
        {L"SECT_TOE_RAD",    SECT_TOE_RAD},
        {L"SECT_DEP_FILLET", SECT_DEP_FILLET},
        {L"SECT_SPACE_WEB",  SECT_SPACE_WEB},
        {L"SECT_PITCH",      SECT_PITCH},
        {L"SECT_LB_RAT_FLG", SECT_LB_RAT_FLG},
        {L"SECT_LB_RAT_WEB", SECT_LB_RAT_WEB},
        {L"SECT_END_CLEAR",  SECT_END_CLEAR},
        {L"SECT_NOTCH_LTH",  SECT_NOTCH_LTH},
        {L"SECT_NOTCH_HGT",  SECT_NOTCH_HGT},
        {L"SECT_GRIP",       SECT_GRIP},
        {L"SECT_FLG_FAST",   SECT_FLG_FAST},
        {L"SECT_SA_PER_L",   SECT_SA_PER_L},
        {L"SECT_SA_PER_M",   SECT_SA_PER_M},
        {L"SECT_C_X",        SECT_C_X},
        {L"SECT_C_Y",        SECT_C_Y},
        {L"SECT_I_XX",       SECT_I_XX},
        {L"SECT_I_YY",       SECT_I_YY},
        {L"SECT_I_UU",       SECT_I_UU},
        {L"SECT_I_VV",       SECT_I_VV},
        {L"SECT_RAD_GYR_XX", SECT_RAD_GYR_XX},
        {L"SECT_RAD_GYR_YY", SECT_RAD_GYR_YY},
        {L"SECT_RAD_GYR_UU", SECT_RAD_GYR_UU},
        {L"SECT_RAD_GYR_VV", SECT_RAD_GYR_VV},
        {L"SECT_RAD_GYR_RT", SECT_RAD_GYR_RT},
        {L"SECT_Z_XX",       SECT_Z_XX},
        {L"SECT_Z_YY",       SECT_Z_YY},
        {L"SECT_Z_TEE_XX",   SECT_Z_TEE_XX},
        {L"SECT_Z_FLG_XX",   SECT_Z_FLG_XX},
        {L"SECT_Z_TOE_XX",   SECT_Z_TOE_XX},
        {L"SECT_ANG_XX2UU",  SECT_ANG_XX2UU},
        {L"SECT_BUCK_PARAM", SECT_BUCK_PARAM},
        {L"SECT_TORS_INDEX", SECT_TORS_INDEX},
        {L"SECT_WARP_CONST", SECT_WARP_CONST},
        {L"SECT_TORS_J",     SECT_TORS_J},
        {L"SECT_TORS_C",     SECT_TORS_C},
        {L"SECT_AREA",       SECT_AREA},
        {L"SECT_GROSS_AREA", SECT_GROSS_AREA},
        {L"SECT_L_PER_M",    SECT_L_PER_M},
        {L"SECT_SHEAR_CENT", SECT_SHEAR_CENT},
        {L"SECT_ZP_XX",      SECT_ZP_XX},
        {L"SECT_ZP_WEB_AR",  SECT_ZP_WEB_AR},
        {L"SECT_ZP_XX_WEB",  SECT_ZP_XX_WEB},
        {L"SECT_ZP_XX_N",    SECT_ZP_XX_N},
        {L"SECT_ZP_XX_K1",   SECT_ZP_XX_K1},
        {L"SECT_ZP_XX_K2",   SECT_ZP_XX_K2},
        {L"SECT_ZP_XX_K3",   SECT_ZP_XX_K3},
        {L"SECT_ZP_XX_K4",   SECT_ZP_XX_K4},
        {L"SECT_ZP_YY",      SECT_ZP_YY},
        {L"SECT_ZP_YY_N",    SECT_ZP_YY_N},
        {L"SECT_ZP_YY_K1",   SECT_ZP_YY_K1},
        {L"SECT_ZP_YY_K2",   SECT_ZP_YY_K2},
        {L"SECT_ZP_YY_K3",   SECT_ZP_YY_K3},
        {L"SECT_ZP_YY_K4",   SECT_ZP_YY_K4},
        {L"SECT_ZP_YY_C1K1", SECT_ZP_YY_C1K1},
        {L"SECT_ZP_YY_C1K2", SECT_ZP_YY_C1K2},
        {L"SECT_ZP_YY_C1K3", SECT_ZP_YY_C1K3},
        {L"SECT_ZP_YY_C1K4", SECT_ZP_YY_C1K4},
        {L"SECT_ZP_YY_C1K5", SECT_ZP_YY_C1K5},
        {L"SECT_ZP_YY_C1K6", SECT_ZP_YY_C1K6},
        {L"SECT_ZP_YY_C2K1", SECT_ZP_YY_C2K1},
        {L"SECT_ZP_YY_C2K2", SECT_ZP_YY_C2K2},
        {L"SECT_ZP_YY_C2K3", SECT_ZP_YY_C2K3},
        {L"SECT_ZP_YY_C2K4", SECT_ZP_YY_C2K4},
        {L"SECT_ZP_YY_C2K5", SECT_ZP_YY_C2K5},
        {L"SECT_ZP_YY_C2K6", SECT_ZP_YY_C2K6},
        {L"SECT_DATE_ADDED", SECT_DATE_ADDED},
    });
    // clang-format on
}

// Only XobRevit_ID is an integer; the other five columns are text.
SectRevit::SectRevit() {
    // clang-format off
    SetItems({
        {L"XobRevit_ID",          XobRevit_ID},
        {L"XOB_SECT_NAME",        XOB_SECT_NAME},
        {L"RVT_METRIC_FRAMING",   RVT_METRIC_FRAMING},
        {L"RVT_IMPERIAL_FRAMING", RVT_IMPERIAL_FRAMING},
        {L"RVT_METRIC_COLUMNS",   RVT_METRIC_COLUMNS},
        {L"RVT_IMPERIAL_COLUMNS", RVT_IMPERIAL_COLUMNS},
    });
    // clang-format on
}
