/*
 * Checks SHA-256 against known digests, through the sha256 helper for whole strings and through
 * the init, update and final calls of the class. Feeding the same bytes in pieces of different
 * sizes must give the same digest, and a long input tests the counter of the message length.
 */
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "kvutil/text/Sha256.h"
#include "tests/support/TestSupport.h"

namespace {

using Digest = std::array<unsigned char, SHA256::DIGEST_SIZE>;

Digest DigestInPieces(SHA256& hash, const std::vector<unsigned char>& bytes, std::size_t piece) {
    // Starting afresh here lets one object serve for many digests.
    hash.init();
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        hash.update(&bytes[at], static_cast<unsigned>(std::min(piece, bytes.size() - at)));
    }
    Digest digest;
    hash.final(digest.data());
    return digest;
}

TEST(Sha256, GivesTheKnownDigests) {
    EXPECT_EQ(sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The lengths lie round the edges of a 64-byte block. Padding needs a marker byte and an
    // eight-byte length, so 55 + 1 + 8 = 64 still fits in one block, while 56 needs a second.
    const std::pair<std::size_t, const char*> runsOfA[] = {
        {0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [length, digest] : runsOfA) {
        EXPECT_EQ(sha256(std::string(length, 'a')), digest) << length;
    }
}

TEST(Sha256, TheSizeOfThePiecesMakesNoDifference) {
    std::vector<unsigned char> bytes(300);
    std::iota(bytes.begin(), bytes.end(), 0);
    SHA256 hash;
    const Digest whole = DigestInPieces(hash, bytes, bytes.size());
    for (std::size_t piece = 1; piece < bytes.size(); ++piece) {
        EXPECT_EQ(DigestInPieces(hash, bytes, piece), whole) << piece;
    }
}

TEST(Sha256, CountsBeyondThirtyTwoBits) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "too slow under the sanitizers";
#endif
    const std::vector<unsigned char> mebibyte(1 << 20);
    SHA256 hash;
    // 512 times 2^20 bytes is 2^29 bytes, or 2^32 bits, the first length that a 32-bit count of
    // bits would wrap to 0.
    for (int i = 0; i < 512; ++i) {
        hash.update(mebibyte.data(), 1 << 20);
    }
    Digest digest;
    hash.final(digest.data());
    EXPECT_THAT(std::vector(digest.begin(), digest.begin() + 6),
                testing::ElementsAre(0x9a, 0xcc, 0xa8, 0xe8, 0xc2, 0x22));
}

}  // namespace
