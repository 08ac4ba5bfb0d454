#pragma once

/// Marks what the meshing kit's library exports. Everything else is hidden.
#define KVMESHKIT_API __attribute__((visibility("default")))
