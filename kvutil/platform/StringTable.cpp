#include "kvutil/platform/StringTable.h"

#include <mutex>
#include <vector>

namespace Korva::Platform {
namespace {

struct Table {
    HMODULE module;
    std::span<const StringResource> strings;
};

struct AttachedTables {
    std::mutex mutex;
    std::vector<Table> newestFirst;
};

AttachedTables& Attached() {
    static AttachedTables tables;
    return tables;
}

HMODULE OrExecutable(HMODULE module) {
    return module != nullptr ? module : ExecutableModule();
}

std::optional<CString> Search(std::optional<HMODULE> onlyIn, unsigned id) {
    const std::lock_guard lock(Attached().mutex);
    for (const Table& table : Attached().newestFirst) {
        if (onlyIn && table.module != *onlyIn) continue;
        for (const StringResource& row : table.strings) {
            if (row.id == id) return row.text;
        }
    }
    return std::nullopt;
}

}  // namespace

void AttachStringTable(HMODULE module, std::span<const StringResource> strings) {
    DetachStringTable(module);
    const Table table{OrExecutable(module), strings};
    const std::lock_guard lock(Attached().mutex);
    Attached().newestFirst.insert(Attached().newestFirst.begin(), table);
}

void DetachStringTable(HMODULE module) {
    module = OrExecutable(module);
    const std::lock_guard lock(Attached().mutex);
    std::erase_if(Attached().newestFirst,
                  [module](const Table& table) { return table.module == module; });
}

std::optional<CString> LoadString(HMODULE module, unsigned id) {
    return Search(OrExecutable(module), id);
}

std::optional<CString> LoadString(unsigned id) {
    return Search(std::nullopt, id);
}

}  // namespace Korva::Platform
