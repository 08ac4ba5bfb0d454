/*
 * Supplies the member check of a design code that has none of its own: whatever the member, the
 * result is flagged as not checked.
 */
#include "kvutil/steel/SteelMember.h"

namespace Korva::Steel {

CSteelMember::~CSteelMember() = default;

CMemberResult CSteelMember::Check(const MemberData& /*member*/,
                                  const Util::CDesFormat& format) const {
    CMemberResult result;
    result.SetDesFormat(format);
    result.AddFlags(CMemberResult::NOT_CHECKED);
    result.AddBoth(L"This design code has no member check.\n");
    return result;
}

}  // namespace Korva::Steel
