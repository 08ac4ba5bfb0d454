/*
 * Reads and writes whole files for the cases, and changes environment variables and the process
 * locale for the length of a scope. The guards nest: a German process holds a German user, which
 * holds two saved variables, and destruction undoes them in reverse.
 */
#include "tests/support/TestSupport.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Korva::Testing {
namespace {

void SetVariable(const char* name, const char* value) {
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Without the flush, a late write error would go unnoticed in the destructor.
    if (!(file << bytes << std::flush)) throw std::runtime_error("cannot write " + path.string());
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : m_name(name) {
    // Copied because a later setenv may invalidate the pointer. An unset variable leaves
    // m_previous empty, which makes the destructor remove it again.
    if (const char* previous = std::getenv(name)) m_previous = previous;
    SetVariable(name, value);
}

ScopedVariable::~ScopedVariable() {
    SetVariable(m_name.c_str(), m_previous ? m_previous->c_str() : nullptr);
}

GermanUser::GermanUser()
    : m_folder("LOCPATH", KVUTIL_TEST_LOCALES), m_locale("LC_ALL", "de_DE.UTF-8") {}

GermanProcess::GermanProcess() {
    // m_user is built before this body, so the environment that setlocale reads here already names
    // German.
    if (std::setlocale(LC_ALL, "") == nullptr) throw std::runtime_error("no German locale");
}

GermanProcess::~GermanProcess() {
    std::setlocale(LC_ALL, "C");
}

}  // namespace Korva::Testing
