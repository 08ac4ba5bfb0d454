#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <rapidjson/document.h>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/storage/SectionTables.h"

namespace Korva {

namespace Storage {
struct SectionFile;
}

/// Read access to a library of steel sections: catalogues hold types, and types hold sections.
///
///     const auto library = CSectDB::GetDatabase();
///     const int id = library->SectID(L"UB%457x191x67%20150305");
///     double area = 0;
///     if (library->Property(id, &SectName::SECT_AREA, area)) Use(area);
///
/// Values come as they are stored, without any conversion of units. An instance is opened only on
/// a file that can be read and holds at least one of the library's tables: a file that is missing,
/// damaged, empty, locked by another process for longer than a write takes, or a folder throws
/// `std::runtime_error`, whose text names the file and says what went wrong, and nothing is kept. A
/// file with the tables and no rows is an empty library, and a table that the file lacks has no
/// rows. What cannot be read once the instance is open counts as missing; a lock of another program
/// that writes the file is waited for, a few seconds at most. Another program may change the file
/// while an instance has it open: the instance reads it again when it notices, never answers
/// with another section's record or with one that has changed or gone, and a search made while
/// the file changes lists only what matches, and is made again. Use an instance from one
/// thread at a time, even through its const members.
class KVUTIL_API CSectDB {
public:
    /// What the text of a search is.
    enum Filter : int {
        FreeText = 0,
        CatalogueAbbreviation = 1,
        CatalogueName = 2,
        TypeAbbreviation = 3,
        SectionTypeName = 4,
        SectionAbbreviation = 5,
    };

    /// A shape code, whose meaning is up to the file's producer.
    enum Shape : int {};

    /// The flags of a search that leaves out what is superseded. No other value leaves anything
    /// out, even if it has this bit. A null flag in the file is 0, here as everywhere.
    static constexpr unsigned int kCurrentOnly = 0x20000;
    static constexpr unsigned int kEverything = 0x70007;

    /// Kinds of Revit element.
    static constexpr unsigned long kRevitFraming = 1;
    static constexpr unsigned long kRevitColumns = 2;
    /// Revit units; any other value means imperial.
    static constexpr int kRevitMetric = 1;

    CSectDB(const CSectDB&) = delete;
    CSectDB& operator=(const CSectDB&) = delete;
    ~CSectDB();

    // The process-wide instance. Nothing here takes a lock.

    /// The instance. If there is none yet, opens the file of the user's section database setting,
    /// or throws `std::runtime_error` when that does not exist or cannot be read.
    static std::shared_ptr<CSectDB> GetDatabase();
    /// The instance, which is opened on `path` only if there is none yet. Throws as above, and
    /// then there is still none, so that a later call opens the file once it can be read.
    static std::shared_ptr<CSectDB> GetDatabaseEx(CString path);
    /// Replaces the instance. The old one lives on while others hold it, and stays the instance
    /// if the new one throws. The empty path gives an instance without a file, which is empty.
    static void ResetDatabase(CString path);
    static bool IsInitialised();
    /// The number of owners of the instance, the library included.
    static int num_instances();

    /// A new instance of the caller's own, to be deleted by it. Throws as `GetDatabaseEx` does.
    static CSectDB* _GetDatabase(const char* utf8Path);

    // Lists. Indexes count from 0; one outside its list gives the empty text, 0 or the id -1.

    int NumCatlg() const;
    CString CatlgName(int index);

    /// Lists the types of the catalogue with that abbreviation or name, or for any other `kind` of
    /// the file's first catalogue, and gives their number. A type is matched by its number.
    int NumType(CString text, Filter kind, unsigned int flags);
    CString TypeName(int index);
    unsigned long TypeFlags(int index) const;

    /// Lists the ids of the sections that match, ascending, and gives their number. Free text is
    /// - the start of a type's abbreviation ("U"; the empty text finds every section),
    /// - an abbreviation and the start of a section's name ("ub%457"), or
    /// - a full name.
    /// A search by catalogue also replaces the list of types, and takes the sections of those
    /// types only, though another catalogue may have types of the same names. A search by type
    /// name takes every type of that name. The flags look at a section's own flag, not its type's.
    int NumSection(CString text, Filter kind, unsigned int flags);
    int SectID(int index) const;

    /// The abbreviations of the types that have this section abbreviation, in any case; failing
    /// that, of those that have exactly this one in a list of several.
    std::vector<CString> TypesFromSectAbr(CString sectionAbbreviation) const;

    // Look-ups. They give -1 for a section that the file does not hold.

    /// From a full name as `Name` gives it, whatever the form of the stored date, also none. Of
    /// several sections, one whose date is the name's exactly comes first; a name whose date is
    /// longer than eight characters also finds one added on the day of its first eight.
    int SectID(CString fullName) const;
    int SectIDFromCIS(CString cisId) const;
    bool SectIDExist(int id) const;
    /// Loads the section ahead of questions about it. No answer depends on this.
    void GoToID(int id) const;

    // One section. An id that the file does not hold gives false, 0 or the empty text.

    /// Not 0 for a section that is superseded.
    unsigned long Flags(int id) const;
    /// Whether the section is superseded or, unless `sectionOnly`, its type is.
    bool Superseded(int id, bool sectionOnly) const;
    /// Of several catalogues that hold the section's type, the one that the file links first.
    CString Catlg(int id);
    CString CatlgAbr(int id);
    CString Type(int id);
    CString TypeAbr(int id);
    CString FinishFlag(int id);
    /// The date when it was added: as stored, and as "YYYYMMDD".
    CString DisplayDate(int id);
    CString Date(int id);
    /// The full name: "<type abbreviation>%<simple name>%<YYYYMMDD>".
    CString Name(int id);
    CString SimpleName(int id);
    CString CIS_ID(int id);
    Shape SecShape(int id) const;
    /// False, with `value` untouched, where the file has no value, or one that is not a number
    /// (a text such as "n/a", "1,5" or "12 mm", which the file may hold in any column).
    bool Property(int id, double SectName::*member, double& value) const;

    // For other programs.

    /// The process-wide library without what is superseded, in strings that `allocator` holds:
    ///
    ///     {"<catalogue>": {"types": {"<type>": {"section_names": [...], "abbreviation": "..."}}}}
    ///
    /// Each catalogue lists its own types, each with its own sections and abbreviation, also where
    /// another catalogue has a type of the same name, and also for a type without sections. Since
    /// a reader of JSON keeps one member of a name, names are not repeated: catalogues of the
    /// same name give one member with the types of all of them, and types of the same name in it
    /// one member with the sections of all of them and the first one's abbreviation.
    ///
    /// Replaces that instance's lists of types and sections. Throws as `GetDatabase` does.
    static rapidjson::Value toJson(rapidjson::MemoryPoolAllocator<>& allocator);

    /// "|", then "|COLUMNS:<name>" and "|FRAMING:<name>" as far as `kind` asks for them (0 asks for
    /// both). An unknown section gives "|COLUMNS:N/A|FRAMING:N/A".
    CString RevitSections(CString sectionName, unsigned long kind, int units) const;

    /// The first section whose Revit name starts with `revitName`, in any case, or "N/A". Kind 0
    /// means framing; a kind above 2 gives the table's first section whatever the name.
    CString NameFromRevit(CString revitName, unsigned long kind, int units) const;

private:
    explicit CSectDB(CString path);

    /// A type that `NumType` listed.
    struct ListedType {
        CString name;
        CString abbreviation;
        int number = 0;
        std::uint32_t flags = 0;
    };

    rapidjson::Value TypeDigest(const ListedType& type,
                                rapidjson::MemoryPoolAllocator<>& allocator);
    void AddSectionNames(const ListedType& type, rapidjson::Value& names,
                         rapidjson::MemoryPoolAllocator<>& allocator);
    /// The types of these catalogues, as one.
    rapidjson::Value CatalogueDigest(const std::vector<int>& catalogueNumbers,
                                     rapidjson::MemoryPoolAllocator<>& allocator);

    /// `NumType` and `NumSection` on the file as it was indexed last.
    int ListTypes(const CString& text, Filter kind, unsigned int flags);
    int FindSections(const CString& text, Filter kind, unsigned int flags);

    /// Adds the types of the catalogue to those listed.
    void ListTypesOf(int catalogueNumber, unsigned int flags);

    /// Lists the sections of these types that meet the condition and the flags.
    int ListSections(const std::vector<int>& typeNumbers, const CString& condition,
                     unsigned int flags);

    std::unique_ptr<Storage::SectionFile> m_file;
    std::vector<ListedType> m_types;
    std::vector<int> m_sectionIds;
};

}  // namespace Korva
