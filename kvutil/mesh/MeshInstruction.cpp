/*
 * Builds meshing instructions and turns their content into a hash key. The content is streamed
 * piece by piece through one running hash, with labels and commas between the pieces so that
 * different lists do not run together into the same text. The order and the labels are part of the
 * key, so changing either changes the keys.
 */
#include "kvutil/mesh/MeshInstruction.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

#include "kvutil/mesh/private/Grid.h"

namespace Korva::Util::Mesh {
namespace {

/// Hashes a text piece by piece, without storing it.
class KeyText {
public:
    KeyText& operator<<(std::string_view text) {
        for (const char c : text) {
            // FNV-1a takes the byte in before it multiplies, and the product wraps modulo 2^64.
            // The cast keeps a negative char from being sign-extended.
            m_hash = (m_hash ^ static_cast<unsigned char>(c)) * kPrime;
        }
        return *this;
    }
    KeyText& operator<<(int value) { return Number(value); }
    KeyText& operator<<(long long value) { return Number(value); }
    // Sizes that agree to six significant digits give the same text: 1234567.0 is hashed as
    // 1.23457e+06.
    KeyText& operator<<(double value) { return Number(value, std::chars_format::general, kDigits); }
    KeyText& operator<<(const std::vector<int>& indices) {
        // The comma after each index keeps {1, 23} apart from {12, 3}.
        for (const int index : indices) {
            *this << index << ",";
        }
        return *this;
    }

    std::size_t Hash() const { return m_hash; }

private:
    static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325;
    static constexpr std::uint64_t kPrime = 0x100000001b3;
    static constexpr int kDigits = 6;

    template <class... Arguments>
    KeyText& Number(Arguments... arguments) {
        // Room for the longest 64-bit integer, which takes 20 characters with its sign. `to_chars`
        // writes no terminator, so the length comes from the returned pointer.
        char digits[32];
        const char* end = std::to_chars(digits, std::end(digits), arguments...).ptr;
        return *this << std::string_view(digits, end - digits);
    }

    std::uint64_t m_hash = kOffsetBasis;
};

}  // namespace

MeshInstruction CreateMeshInstruction(std::vector<Vertex_2D> vertices, std::vector<int> outline,
                                      std::vector<int> points, std::vector<std::vector<int>> voids,
                                      std::vector<std::array<int, 2>> lines, long long meshSize,
                                      bool quick) {
    MeshInstruction instruction{std::move(vertices),
                                std::move(outline),
                                std::move(points),
                                std::move(voids),
                                std::move(lines),
                                meshSize,
                                quick};
    // The key covers the fields as they are now. `footprints` and `separation` are still unset, so
    // whoever sets them afterwards has to compute the key again.
    instruction.key = InstructionKey(instruction);
    return instruction;
}

std::size_t InstructionKey(const MeshInstruction& instruction) {
    KeyText text;
    text << "vertices";
    for (const Vertex_2D& vertex : instruction.vertices) {
        text << vertex.position.X << "," << vertex.position.Y << "," << vertex.meshSize << ",";
    }
    text << "outline" << instruction.outline;
    for (const std::vector<int>& loop : instruction.voids) {
        text << "void" << loop;
    }
    for (const auto& [a, b] : instruction.lines) {
        text << "line" << a << "," << b;
    }
    text << "points" << instruction.points;
    text << "meshSize" << instruction.meshSize << "," << (instruction.quick ? "quick" : "full");
    if (!instruction.footprints.empty()) {
        text << "footprints";
        for (const std::size_t index : instruction.footprints) {
            // The cast picks one overload; an unsigned index would fit several equally well.
            text << static_cast<long long>(index) << ",";
        }
    }
    if (instruction.separation > 0) text << "separation" << instruction.separation;
    return text.Hash();
}

// Positions are brought to the grid first, so differences that vanish there do not change the key.
// `mergeDistance` is not part of it.
std::size_t InstructionKey3D(const MeshInstruction3D& instruction) {
    KeyText text;
    text << "vertices";
    for (const Vertex_3D& vertex : instruction.vertices) {
        const auto& [x, y, z] = vertex.position;
        text << ToGrid(x) << "," << ToGrid(y) << "," << ToGrid(z) << "," << vertex.meshSize << ",";
    }
    for (const std::vector<int>& face : instruction.boundaryFaces) {
        text << "boundaryFaces" << face;
    }
    for (const std::vector<int>& loop : instruction.faceOutline) {
        text << "faceOutline" << loop;
    }
    return text.Hash();
}

}  // namespace Korva::Util::Mesh
