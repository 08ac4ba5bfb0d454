#include "kvutil/text/Sha256.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <functional>
#include <string_view>

namespace {

using Word = std::uint32_t;
using State = std::array<Word, 8>;

constexpr unsigned int kBlockSize = SHA256::SHA224_256_BLOCK_SIZE;
constexpr std::size_t kRounds = 64;
constexpr std::size_t kWordsInBlock = kBlockSize / sizeof(Word);

constexpr State kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

Word ReadBigEndian(const unsigned char* bytes) {
    return Word{bytes[0]} << 24 | Word{bytes[1]} << 16 | Word{bytes[2]} << 8 | Word{bytes[3]};
}

/// Gives the end of what it wrote.
template <class Unsigned>
unsigned char* WriteBigEndian(Unsigned value, unsigned char* bytes) {
    for (std::size_t i = sizeof value; i-- > 0;) {
        *bytes++ = static_cast<unsigned char>(value >> (CHAR_BIT * i));
    }
    return bytes;
}

// The functions of FIPS 180-4, section 4.1.2.

Word Choose(Word x, Word y, Word z) {
    return (x & y) ^ (~x & z);
}

Word Majority(Word x, Word y, Word z) {
    return (x & y) ^ (x & z) ^ (y & z);
}

Word BigSigma0(Word x) {
    return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22);
}

Word BigSigma1(Word x) {
    return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25);
}

Word SmallSigma0(Word x) {
    return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3);
}

Word SmallSigma1(Word x) {
    return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10);
}

void Compress(State& state, const unsigned char* block) {
    Word w[kRounds];
    for (std::size_t t = 0; t < kWordsInBlock; ++t) {
        w[t] = ReadBigEndian(block + t * sizeof(Word));
    }
    for (std::size_t t = kWordsInBlock; t < kRounds; ++t) {
        w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];
    }

    auto [a, b, c, d, e, f, g, h] = state;
    for (std::size_t t = 0; t < kRounds; ++t) {
        const Word t1 = h + BigSigma1(e) + Choose(e, f, g) + SHA256::sha256_k[t] + w[t];
        const Word t2 = BigSigma0(a) + Majority(a, b, c);
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    std::ranges::transform(state, State{a, b, c, d, e, f, g, h}, state.begin(), std::plus());
}

}  // namespace

const std::uint32_t SHA256::sha256_k[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

void SHA256::init() {
    m_length = 0;
    m_state = kInitialState;
}

void SHA256::update(const unsigned char* data, unsigned int length) {
    const auto waiting = static_cast<unsigned int>(m_length % kBlockSize);
    m_length += length;

    if (waiting > 0) {
        const unsigned int taken = std::min(length, kBlockSize - waiting);
        std::copy_n(data, taken, m_block.begin() + waiting);
        if (waiting + taken < kBlockSize) return;
        transform(m_block.data(), 1);
        data += taken;
        length -= taken;
    }
    transform(data, length / kBlockSize);
    const unsigned int left = length % kBlockSize;
    std::copy_n(data + (length - left), left, m_block.begin());
}

void SHA256::final(unsigned char* digest) {
    unsigned char bitCount[sizeof m_length];
    WriteBigEndian(m_length * CHAR_BIT, bitCount);

    // A one bit and then zeros, so that the count ends a block.
    constexpr unsigned char kPadding[kBlockSize] = {0x80};
    const auto used = static_cast<unsigned int>((m_length + sizeof bitCount) % kBlockSize);
    update(kPadding, kBlockSize - used);
    update(bitCount, sizeof bitCount);

    for (const Word word : m_state) {
        digest = WriteBigEndian(word, digest);
    }
}

void SHA256::transform(const unsigned char* blocks, unsigned int count) {
    for (std::size_t i = 0; i < count; ++i) {
        Compress(m_state, blocks + i * kBlockSize);
    }
}

std::string sha256(const std::string& input) {
    SHA256 hash;
    for (std::string_view rest = input; !rest.empty();) {
        const auto length = static_cast<unsigned int>(std::min<std::size_t>(rest.size(), UINT_MAX));
        hash.update(reinterpret_cast<const unsigned char*>(rest.data()), length);
        rest.remove_prefix(length);
    }
    unsigned char digest[SHA256::DIGEST_SIZE];
    hash.final(digest);

    constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : digest) {
        text += kHexDigits[byte / 16];
        text += kHexDigits[byte % 16];
    }
    return text;
}
