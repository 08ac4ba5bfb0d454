#pragma once

#include <string_view>
#include <utility>

namespace Korva::Platform {

/// Owns an open file descriptor. Nothing here allocates, so a crash handler may use it.
class Descriptor {
public:
    /// A negative number, as a failed `open` gives, makes an object that is not open.
    explicit Descriptor(int number = -1) : m_number(number) {}
    Descriptor(Descriptor&& other) noexcept : m_number(std::exchange(other.m_number, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_number, other.m_number);
        return *this;
    }
    /// Leaves `errno` as it was.
    ~Descriptor();

    bool IsOpen() const { return m_number >= 0; }
    int Number() const { return m_number; }

    // These give false on failure, with the reason in `errno`.
    bool Write(std::string_view bytes) const;

    /// Writes all the bytes at the end of the file or, when that fails (a full disk), cuts the
    /// file back to its old end, so that no part of them stays to run into what comes next. For a
    /// file that nobody else writes meanwhile.
    bool Append(std::string_view bytes) const;
    bool Close();

    /// Whether the file holds no bytes.
    bool IsEmpty() const;

private:
    int m_number;
};

}  // namespace Korva::Platform
