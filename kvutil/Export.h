#pragma once

/// Marks a class or function that hosts and plug-ins may use. Everything else is hidden.
#define KVUTIL_API __attribute__((visibility("default")))
