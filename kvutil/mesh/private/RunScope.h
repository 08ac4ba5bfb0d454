#pragma once

#include <memory>
#include <vector>

#include "kvutil/mesh/Model.h"

namespace Korva::Util::Mesh {

/// Brackets one run on a model, however it ends, so that the next starts where this one did.
///
/// Some fields, a line's polyline above all, are filled by the host and then changed by the run.
/// Each member remembers them as they were before and after. What the host has not touched since
/// is put back; what it has is the new input.
class RunScope {
public:
    /// Clears what the last run left in the members.
    explicit RunScope(Model& model);
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    /// Call when the run has ended, also after an exception.
    void Finish();

private:
    Model& m_model;
    std::vector<std::shared_ptr<Member::RunRecord>> m_records;
};

}  // namespace Korva::Util::Mesh
