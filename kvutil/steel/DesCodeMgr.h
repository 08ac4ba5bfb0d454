#pragma once

#include <memory>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/Module.h"
#include "kvutil/steel/Design.h"

namespace Korva::Data::Design {

/// Finds design-code plug-ins and hands out their design objects, one kind for each design option.
///
/// A plug-in is a shared library named "XOB_DES_*.so" or "XOB_DES_*.dll" that defines `NewCode`.
/// The code of the objects lives in their plug-in, so they must all be deleted before `Free`,
/// `Load` or the destructor unloads it.
///
/// Entries are indexed from 0, and an index that has none throws `std::out_of_range`. A name is
/// compared exactly, and means the first entry that has it.
class KVUTIL_API CDesCodeMgr {
public:
    CDesCodeMgr() = default;
    CDesCodeMgr(const CDesCodeMgr&) = delete;
    CDesCodeMgr& operator=(const CDesCodeMgr&) = delete;
    virtual ~CDesCodeMgr();

    /// Replaces the entries by those of the plug-ins beside the file `path`, in the order of their
    /// file names. To name a folder, end it with a separator; a path without any loads nothing. A
    /// plug-in that does not load, offers nothing or throws when asked is silently left out. Its
    /// static initialisers must not throw, since the system's loader cannot recover from that.
    void Load(const CString& path);
    /// Loads again from the last path.
    void Load();
    void Free();

    int NumDesCodes() const { return static_cast<int>(m_entries.size()); }
    CString DesignName(int i) const { return m_entries.at(i).designName; }
    CString Country(int i) const { return m_entries.at(i).country; }
    /// Such as "BS 5950-1:2000  (UK)".
    CString NameAndCountry(int i) const { return DesignName(i) + L"  (" + Country(i) + L")"; }

    CDesign::Cat DesignCat(int i) const { return m_entries.at(i).prototype->Category(); }
    /// `CDesign::GENERAL` for an unknown name.
    CDesign::Cat DesignCat(CString name) const;
    bool IsAny(CDesign::Cat category) const;

    /// A new object, set to the entry's design option, which the caller owns.
    CDesign* NewDesignPtr(int i) const { return m_entries.at(i).prototype->Clone(); }
    /// Null for an unknown name.
    CDesign* NewDesignPtr(CString name) const;

private:
    struct DesCodeEntry {
        CString fileName;
        CString designName;
        CString country;
        HMODULE module;
        std::unique_ptr<CDesign> prototype;
    };

    static std::vector<DesCodeEntry> ReadEntries(const Platform::SharedLibrary& library,
                                                 const CString& fileName);
    CDesign* FindPrototype(const CString& name) const;

    std::vector<Platform::SharedLibrary> m_libraries;
    std::vector<DesCodeEntry> m_entries;
    CString m_path;
};

/// The plug-ins beside the executable. The first call loads them, and they are never unloaded.
KVUTIL_API const CDesCodeMgr& DesCodeMgr();

}  // namespace Korva::Data::Design
