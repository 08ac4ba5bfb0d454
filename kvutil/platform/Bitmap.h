#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/ColourRef.h"

/// The start of a packed device-independent bitmap (DIB), laid out as in a BMP file. The colour
/// table follows it, and then the rows from the bottom one up.
struct BITMAPINFOHEADER {
    std::uint32_t biSize;  ///< of this header, in bytes
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;  ///< per pixel
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;  ///< of all rows, in bytes
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

/// No compression.
inline constexpr std::uint32_t BI_RGB = 0;

/// An entry of a DIB's colour table.
struct RGBQUAD {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};

namespace Korva::Platform {

/// How a DIB of some depth holds its pixels. Up to 8 bits they are indices into the colour table;
/// at 16 a little-endian word with five bits each of blue, green and red; at 24 and 32 a byte of
/// each.
struct DibFormat {
    unsigned bitCount;

    constexpr bool IsSupported() const {
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
               bitCount == 24 || bitCount == 32;
    }

    constexpr unsigned TableEntries() const { return bitCount <= 8 ? 1U << bitCount : 0; }
    constexpr std::size_t TableBytes() const { return TableEntries() * sizeof(RGBQUAD); }

    /// Rows are padded to a multiple of four bytes.
    constexpr std::size_t RowBytes(std::size_t width) const {
        return (width * bitCount + 31) / 32 * 4;
    }

    /// The byte of its row in which pixel `x` starts.
    constexpr std::size_t ByteOf(std::size_t x) const { return x * bitCount / 8; }

    /// The lowest bit of an index within that byte; the first pixel has the highest bits.
    constexpr unsigned ShiftOf(std::size_t x) const { return 8 - bitCount - x * bitCount % 8; }
};

/// A picture in memory, with (0, 0) at its top left.
class KVUTIL_API Bitmap {
public:
    /// Throws `std::invalid_argument` for a negative size.
    Bitmap(int width, int height, COLORREF fill = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    /// These throw `std::out_of_range` outside the picture. The top byte of a colour is dropped.
    COLORREF Pixel(int x, int y) const { return m_pixels[Index(x, y)]; }
    void SetPixel(int x, int y, COLORREF colour);

    /// Writes the colour table and the rows of a DIB of a supported format into zeroed memory.
    /// The table holds the picture's own colours if they fit, and otherwise a standard set of which
    /// each pixel takes the nearest.
    void CopyDibBits(DibFormat format, std::uint8_t* out) const;

private:
    std::size_t Index(int x, int y) const;

    int m_width;
    int m_height;
    std::vector<COLORREF> m_pixels;
};

}  // namespace Korva::Platform

/// The handle of a bitmap is its address, and does not own it.
using HBITMAP = Korva::Platform::Bitmap*;
