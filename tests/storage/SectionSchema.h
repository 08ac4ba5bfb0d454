#pragma once

#include "kvutil/storage/SectionTables.h"

namespace Korva::Testing {

/// Creates the five tables of a section library, empty and without indexes.
inline bool CreateSectionTables(const CString& path) {
    return SectCat().Create(path) && SectCatData().Create(path) && SectType().Create(path) &&
           SectName().Create(path) && SectRevit().Create(path);
}

}  // namespace Korva::Testing
