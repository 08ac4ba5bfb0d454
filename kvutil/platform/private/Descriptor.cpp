/*
 * Writes to, checks and closes the descriptor that an object owns. `Append` relies on `Write` and
 * undoes a partial one, and the destructor goes through `Close`.
 */
#include "kvutil/platform/private/Descriptor.h"

#include <cerrno>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace Korva::Platform {

Descriptor::~Descriptor() {
    const int reason = errno;
    Close();
    errno = reason;
}

bool Descriptor::Write(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = write(m_number, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // A write may take fewer bytes than asked; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool Descriptor::Append(std::string_view bytes) const {
    struct stat status {};
    if (fstat(m_number, &status) != 0) return false;
    if (Write(bytes)) return true;

    // The cut may change `errno`, and the caller needs the reason of the write.
    const int reason = errno;
    std::ignore = ftruncate(m_number, status.st_size);
    errno = reason;
    return false;
}

bool Descriptor::Close() {
    // The number is given up before closing, so a second call does nothing, even if the system has
    // reused the number.
    return !IsOpen() || close(std::exchange(m_number, -1)) == 0;
}

bool Descriptor::IsEmpty() const {
    struct stat status {};
    return fstat(m_number, &status) == 0 && status.st_size == 0;
}

}  // namespace Korva::Platform
