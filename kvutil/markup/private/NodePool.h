#pragma once

#include <cstddef>

/// Memory for the nodes of trees.
///
/// Each thread takes its nodes one after the other from a large block of its own, so that a tree
/// lies together in memory, in the order in which it is read, and a large tree needs fresh pages
/// only once for many nodes. A block goes back to the heap when the last of its nodes has been
/// freed, on whichever thread; the block that a thread is filling starts again from the front once
/// all of its nodes are gone.
namespace Korva::Markup {

/// The largest object that comes from a block; larger ones come from the heap.
constexpr std::size_t kLargestPooledNode = 1024;

/// `bytes` must be the size of the object, as a class's own `operator new` is given it.
void* AllocateNode(std::size_t bytes);

/// `bytes` must be those given to `AllocateNode`.
void FreeNode(void* node, std::size_t bytes) noexcept;

}  // namespace Korva::Markup
