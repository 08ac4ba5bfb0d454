#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kvutil/Export.h"

/// The SHA-256 hash of FIPS 180-4, for a message that is given in pieces.
class KVUTIL_API SHA256 {
public:
    static constexpr unsigned int DIGEST_SIZE = 32;
    static constexpr unsigned int SHA224_256_BLOCK_SIZE = 64;
    /// The round constants.
    static const std::uint32_t sha256_k[64];

    SHA256() { init(); }

    /// Starts a new message.
    void init();
    void update(const unsigned char* data, unsigned int length);
    /// Writes `DIGEST_SIZE` bytes. Call `init` before another message.
    void final(unsigned char* digest);

protected:
    /// Compresses `count` whole blocks into the state.
    void transform(const unsigned char* blocks, unsigned int count);

private:
    std::uint64_t m_length = 0;  ///< in bytes; what is beyond whole blocks waits in `m_block`
    std::array<unsigned char, SHA224_256_BLOCK_SIZE> m_block{};
    std::array<std::uint32_t, 8> m_state{};
};

/// The digest of the bytes as 64 lower-case hexadecimal digits.
KVUTIL_API std::string sha256(const std::string& input);
