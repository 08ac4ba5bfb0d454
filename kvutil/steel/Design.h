#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/steel/Cloneable.h"

namespace Korva::Data::Design {

/// A design code, as a plug-in supplies it. One class may offer several design options, such as the
/// national annexes of a code; an object is set to one of them.
///
/// A plug-in must override `Clone`, `DesOptName` and `DesOptCountry`, none of which is `const`.
class KVUTIL_API CDesign : public CCloneable {
public:
    enum Cat : int {
        GENERAL = 0,
        STEEL_MEMBER = 1,  ///< the object is a `Steel::CSteelMember`
    };

    CDesign() = default;
    CDesign& operator=(const CDesign&) = default;

    virtual ~CDesign();

    /// Calls the plug-in's override of `CCloneable::Clone`. Being a template, this is no override
    /// itself, so the plug-in's may return a pointer to any of its bases, `CCloneable` included.
    template <class Design = CDesign>
    Design* Clone() {
        return static_cast<Design*>(static_cast<CCloneable*>(this)->Clone());
    }

    virtual Cat Category() const { return m_category; }

    /// Options are numbered from 0, which is also the option of a new object.
    virtual void SetDesOpt(int option) { m_option = option; }
    virtual int DesOpt() const { return m_option; }
    virtual int NumDesOpt() const { return 1; }

    /// The name by which a host asks for the option, such as "BS 5950-1:2000".
    virtual CString DesOptName(int option) = 0;
    virtual CString DesOptCountry(int option) = 0;

protected:
    explicit CDesign(Cat category) : m_category(category) {}
    CDesign(const CDesign&) = default;

private:
    Cat m_category = GENERAL;
    int m_option = 0;
};

}  // namespace Korva::Data::Design

/// The one function that a plug-in defines, and that this declaration exports from it. It returns a
/// new object, which the caller owns, or null. The library itself has no such function.
extern "C" KVUTIL_API Korva::Data::Design::CDesign* NewCode();
