#pragma once

#include <cstddef>

#include "kvutil/Export.h"

// Blocks of memory behind a handle, in which the library hands packed data to its host.

using HGLOBAL = void*;

/// A movable block filled with zeros, which is the only kind there is.
inline constexpr unsigned GHND = 0x42;

/// Null when there is not enough memory. The block is aligned for any type.
KVUTIL_API HGLOBAL GlobalAlloc(unsigned kind, std::size_t size);

/// The first byte of the block, valid until the matching `GlobalUnlock`; null for a null handle.
KVUTIL_API void* GlobalLock(HGLOBAL block);

/// Gives whether the block is still locked.
KVUTIL_API bool GlobalUnlock(HGLOBAL block);

/// In bytes; 0 for a null handle.
KVUTIL_API std::size_t GlobalSize(HGLOBAL block);

/// Frees the block, locked or not, and gives null. A null handle is allowed.
KVUTIL_API HGLOBAL GlobalFree(HGLOBAL block);
