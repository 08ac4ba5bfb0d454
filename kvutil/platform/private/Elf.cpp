/*
 * Finds sections and function names in the bytes of an ELF image. `FindElfFunction` fetches a
 * symbol table and its names through `FindElfSection`, then searches them with `FindFunction`.
 * Offsets read from the image pass a range check in `Slice` or `NameAt`, and a bad one gives an
 * empty result that the callers treat as nothing found.
 */
#include "kvutil/platform/private/Elf.h"

#include <cstring>

#include <elf.h>

namespace Korva::Platform {
namespace {

/// Empty unless the whole range lies within `bytes`.
std::string_view Slice(std::string_view bytes, std::uint64_t offset, std::uint64_t size) {
    // Subtracts because `offset + size` could wrap around. In 100 bytes, offset 90 with size 20
    // fails, as 20 is more than the 10 left.
    if (offset > bytes.size() || size > bytes.size() - offset) return {};
    return bytes.substr(offset, size);
}

/// A row of a table; all zero beyond the table's end.
template <class Row>
Row RowAt(std::string_view table, std::size_t index) {
    Row row{};
    const std::string_view bytes = Slice(table, index * sizeof row, sizeof row);
    // Copied, since a row in the image may not be aligned for its type.
    if (!bytes.empty()) std::memcpy(&row, bytes.data(), sizeof row);
    return row;
}

std::string_view NameAt(std::string_view names, std::size_t offset) {
    if (offset >= names.size()) return {};
    names.remove_prefix(offset);
    // Without a terminator the name runs to the end of the table.
    return names.substr(0, names.find('\0'));
}

std::string_view Content(std::string_view image, const Elf64_Shdr& section) {
    // Such a section, like .bss, has a size but no bytes in the file.
    if (section.sh_type == SHT_NOBITS) return {};
    return Slice(image, section.sh_offset, section.sh_size);
}

std::string_view FindFunction(std::string_view symbols, std::string_view names,
                              std::uint64_t address) {
    for (std::size_t i = 0; i < symbols.size() / sizeof(Elf64_Sym); ++i) {
        const auto symbol = RowAt<Elf64_Sym>(symbols, i);
        // The end is exclusive: value 0x1000 with size 0x20 holds 0x1000 to 0x101f. A symbol of
        // size 0 holds nothing.
        if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && address >= symbol.st_value &&
            address - symbol.st_value < symbol.st_size) {
            return NameAt(names, symbol.st_name);
        }
    }
    return {};
}

}  // namespace

bool IsElf(std::string_view image) {
    return image.starts_with(ELFMAG);
}

std::string_view FindElfSection(std::string_view image, std::string_view name) {
    const auto header = RowAt<Elf64_Ehdr>(image, 0);
    // An image shorter than the header gives a row of zeros, which fails here too.
    if (!IsElf(image) || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return {};
    }

    const auto sections = Slice(image, header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
    const auto names = Content(image, RowAt<Elf64_Shdr>(sections, header.e_shstrndx));
    for (std::size_t i = 0; i < sections.size() / sizeof(Elf64_Shdr); ++i) {
        const auto section = RowAt<Elf64_Shdr>(sections, i);
        if (NameAt(names, section.sh_name) == name) return Content(image, section);
    }
    return {};
}

std::string_view FindElfFunction(std::string_view image, std::uint64_t address) {
    const auto function =
        FindFunction(FindElfSection(image, ".symtab"), FindElfSection(image, ".strtab"), address);
    // A stripped module has no .symtab, which leaves the dynamic symbols.
    if (!function.empty()) return function;
    return FindFunction(FindElfSection(image, ".dynsym"), FindElfSection(image, ".dynstr"),
                        address);
}

}  // namespace Korva::Platform
