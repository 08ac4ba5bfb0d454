/*
 * Keeps a picture as one colour per pixel, top row first, and writes it out as the colour table
 * and rows of a DIB. Formats without a table get each pixel converted on its own. For the others a
 * table is first built from the whole picture, then written, and then searched for each pixel, so
 * the entries must not change in between.
 */
#include "kvutil/platform/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <stdexcept>

namespace Korva::Platform {
namespace {

constexpr COLORREF kChannelBits = 0xFFFFFF;

// A COLORREF has red in its lowest byte, whereas an RGBQUAD starts with blue: 0x0000FF, pure red,
// becomes {0, 0, 255, 0}.
constexpr RGBQUAD QuadOf(COLORREF colour) {
    const auto byte = [=](int index) { return static_cast<std::uint8_t>(colour >> 8 * index); };
    return {byte(2), byte(1), byte(0), 0};
}

int SquaredDistance(RGBQUAD a, RGBQUAD b) {
    const auto square = [](int difference) { return difference * difference; };
    return square(a.rgbRed - b.rgbRed) + square(a.rgbGreen - b.rgbGreen) +
           square(a.rgbBlue - b.rgbBlue);
}

/// The colour table of a DIB of up to eight bits.
class ColourTable {
public:
    // `room` is at most 256, the size of the array behind the table.
    ColourTable(const std::vector<COLORREF>& pixels, std::size_t room) {
        if (!TakeOwnColours(pixels, room)) TakeStandardColours(room);
    }

    std::span<const COLORREF> Colours() const { return {m_colours.data(), m_count}; }

    // The binary search finds exact matches, which is every pixel when the picture's own colours
    // fitted. Otherwise the closest entry wins, and the lowest one on a tie.
    unsigned NearestEntry(COLORREF colour) const {
        const std::span<const COLORREF> colours = Colours();
        auto entry = std::ranges::lower_bound(colours, colour);
        if (entry == colours.end() || *entry != colour) {
            entry = std::ranges::min_element(colours, {}, [=](COLORREF candidate) {
                return SquaredDistance(QuadOf(candidate), QuadOf(colour));
            });
        }
        return static_cast<unsigned>(entry - colours.begin());
    }

private:
    /// Keeps the colours sorted and distinct. False when a new one finds no room.
    bool Add(COLORREF colour, std::size_t room) {
        const auto end = m_colours.begin() + m_count;
        const auto at = std::lower_bound(m_colours.begin(), end, colour);
        if (at != end && *at == colour) return true;
        if (m_count == room) return false;
        // Opens a gap at `at`; the order it preserves is what `NearestEntry` searches by.
        std::copy_backward(at, end, end + 1);
        *at = colour;
        ++m_count;
        return true;
    }

    // Stops at the first colour that finds no room, leaving the table full.
    bool TakeOwnColours(const std::vector<COLORREF>& pixels, std::size_t room) {
        return std::ranges::all_of(pixels, [&](COLORREF pixel) { return Add(pixel, room); });
    }

    /// The finest cube of colours that fits, and evenly spaced greys in the entries that are left.
    void TakeStandardColours(std::size_t room) {
        const auto level = [](std::size_t step, std::size_t steps) {
            return static_cast<COLORREF>(step * 0xFF / (steps - 1));
        };
        // Drops what the failed attempt left behind.
        m_count = 0;
        std::size_t side = 1;
        // Room for 256 gives side 6, or 216 colours; 16 gives side 2, or 8; 2 gives side 1, which
        // adds no cube, so the greys are just black and white.
        while ((side + 1) * (side + 1) * (side + 1) <= room) {
            ++side;
        }
        for (std::size_t i = 0; side > 1 && i < side * side * side; ++i) {
            Add(level(i % side, side) | level(i / side % side, side) << 8 |
                    level(i / side / side, side) << 16,
                room);
        }
        // Fixed before the loop because `Add` changes the count. Greys already in the cube are not
        // added twice: with 16 entries, black and white recur and 14 are used.
        const std::size_t greys = room - m_count;
        for (std::size_t i = 0; i < greys; ++i) {
            Add(level(i, greys) * 0x010101, room);
        }
    }

    std::array<COLORREF, 256> m_colours{};
    std::size_t m_count = 0;
};

/// Stores a pixel of 16 bits or more.
void StoreDirect(RGBQUAD colour, DibFormat format, std::uint8_t* bytes) {
    if (format.bitCount == 16) {
        // Five bits per channel with blue lowest, so pure red gives 31 << 10 = 0x7C00. The low
        // byte is stored first.
        const int word = colour.rgbBlue >> 3 | colour.rgbGreen >> 3 << 5 | colour.rgbRed >> 3 << 10;
        bytes[0] = static_cast<std::uint8_t>(word);
        bytes[1] = static_cast<std::uint8_t>(word >> 8);
    } else {
        // Three bytes take blue, green and red; a fourth is the zero reserved byte.
        std::memcpy(bytes, &colour, format.bitCount / 8);
    }
}

}  // namespace

Bitmap::Bitmap(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    // Must precede the cast below, which would turn a negative size into a huge one.
    if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
    m_pixels.assign(static_cast<std::size_t>(width) * height, fill & kChannelBits);
}

void Bitmap::SetPixel(int x, int y, COLORREF colour) {
    m_pixels[Index(x, y)] = colour & kChannelBits;
}

// With a colour table, `out` must be zeroed beforehand, since indices are merged in by OR and
// unused entries are not written.
void Bitmap::CopyDibBits(DibFormat format, std::uint8_t* out) const {
    const auto forEachPixel = [&](auto store) {
        std::uint8_t* row = out + format.TableBytes();
        // DIB rows run from the bottom up.
        for (int y = m_height - 1; y >= 0; --y, row += format.RowBytes(m_width)) {
            for (int x = 0; x < m_width; ++x) {
                store(Pixel(x, y), x, row + format.ByteOf(x));
            }
        }
    };

    if (format.TableEntries() == 0) {
        forEachPixel([&](COLORREF colour, int, std::uint8_t* bytes) {
            StoreDirect(QuadOf(colour), format, bytes);
        });
        return;
    }

    const ColourTable table(m_pixels, format.TableEntries());
    for (std::size_t entry = 0; entry < table.Colours().size(); ++entry) {
        const RGBQUAD quad = QuadOf(table.Colours()[entry]);
        std::memcpy(out + entry * sizeof quad, &quad, sizeof quad);
    }
    // Several pixels can share a byte, so each sets only its own bits.
    forEachPixel([&](COLORREF colour, int x, std::uint8_t* byte) {
        *byte |= table.NearestEntry(colour) << format.ShiftOf(x);
    });
}

std::size_t Bitmap::Index(int x, int y) const {
    if (x < 0 || x >= m_width || y < 0 || y >= m_height) {
        throw std::out_of_range("pixel outside the bitmap");
    }
    return static_cast<std::size_t>(y) * m_width + x;
}

}  // namespace Korva::Platform
