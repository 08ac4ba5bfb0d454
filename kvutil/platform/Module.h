#pragma once

#include <bit>
#include <memory>
#include <string_view>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

/// The executable or a loaded shared library: a handle as `dlopen` gives it. Wherever the library
/// takes one, null means the executable.
using HMODULE = void*;
using HINSTANCE = HMODULE;

namespace Korva::Platform {

KVUTIL_API HMODULE ExecutableModule();

/// This library's own module, which its entry point keeps.
KVUTIL_API HMODULE LibraryModule();

/// The module whose code or data lies at `address`, or null. The handle need not be closed.
KVUTIL_API HMODULE ModuleContaining(const void* address);

/// The absolute path of a module's file. Empty, with the reason in `errno`, when it has none.
KVUTIL_API CString ModuleFileName(HMODULE module);

/// A shared library that stays loaded for as long as the object holds it.
class KVUTIL_API SharedLibrary {
public:
    SharedLibrary() = default;

    /// Loads the file at `path`; the system's library folders are not searched.
    explicit SharedLibrary(std::wstring_view path);

    bool IsLoaded() const { return m_module != nullptr; }
    HMODULE Handle() const { return m_module.get(); }

    /// The exported function of that name, or null.
    template <class Function>
    Function* Find(const char* name) const {
        return std::bit_cast<Function*>(FindSymbol(name));
    }

private:
    struct Unloader {
        void operator()(HMODULE module) const;
    };

    void* FindSymbol(const char* name) const;

    std::unique_ptr<void, Unloader> m_module;
};

}  // namespace Korva::Platform
