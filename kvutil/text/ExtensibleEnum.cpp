/*
 * Numbers objects from 1 upwards with one atomic counter.
 */
#include "kvutil/text/ExtensibleEnum.h"

#include <atomic>

namespace Korva {
namespace {

// Ready before dynamic initialisation, so global objects can draw identifiers too.
constinit std::atomic<std::uint32_t> g_lastId = 0;

}  // namespace

CExtensibleEnum::CExtensibleEnum() : m_id(++g_lastId) {}

}  // namespace Korva
