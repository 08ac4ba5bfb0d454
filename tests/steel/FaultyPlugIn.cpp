// A plug-in with the fault that its file name ends in. Under any other name it is sound, and offers
// two options, whose country is that file name.

#include "kvutil/platform/Module.h"
#include "kvutil/steel/Design.h"

namespace {

using Korva::Data::Design::CDesign;

/// Its destructor is in the plug-in, so it must not outlive the library.
struct Failure {
    CString reason = L"the licence for this design code has expired";
};

CString FileName() {
    static const int inThisModule = 0;
    const CString path =
        Korva::Platform::ModuleFileName(Korva::Platform::ModuleContaining(&inThisModule));
    return path.Mid(path.ReverseFind(L'/') + 1);
}

bool Has(const CString& fault) {
    return FileName().str().ends_with(fault + L".so");
}

class FaultyCode : public CDesign {
public:
    CCloneable* Clone() override { return Has(L"NoClone") ? nullptr : new FaultyCode(*this); }
    int NumDesOpt() const override { return Has(L"NoOption") ? 0 : 2; }
    CString DesOptName(int option) override {
        if (option == 1 && Has(L"ThrowsLate")) throw Failure();
        return FormatString(L"Plain %i", option);
    }
    CString DesOptCountry(int) override { return FileName(); }
};

}  // namespace

CDesign* NewCode() {
    if (Has(L"ThrowsAtOnce")) throw Failure();
    return Has(L"NoObject") ? nullptr : new FaultyCode;
}
