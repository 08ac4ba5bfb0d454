#pragma once

#include <vector>

#include "BeamDesign.h"
#include "Building.h"

namespace Example {

struct Results {
    std::vector<Trial> trials;
    std::vector<GroupSummary> groups;
};

/// Refuses a file that someone else has marked as in use.
void StoreResults(const CString& path, Results results);
Results LoadResults(const CString& path);

}  // namespace Example
