/*
 * Builds bitmaps in memory, turns them into DIB blocks with BitmapToDib, has DibToJpeg save them,
 * and decodes the files with libjpeg to compare the pixels. JPEG loses detail, so pictures are
 * compared by their largest channel difference, not for equality. The later tests provoke failures
 * and check the error text, the number of open files and what is left on disk. They rely on Linux
 * features such as /proc/self/fd, /dev/full and resource limits.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>

#include <jpeglib.h>
#include <signal.h>
#include <sys/resource.h>

#include "kvutil/markup/Jpeg.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Platform::Bitmap;
using testing::ElementsAre;

class Dib {
public:
    Dib(Bitmap bitmap, unsigned bitCount)
        : m_block(BitmapToDib(&bitmap, bitCount), GlobalFree),
          m_header(static_cast<BITMAPINFOHEADER*>(GlobalLock(m_block.get()))) {}

    BITMAPINFOHEADER* operator->() const { return m_header; }

    /// The colour table and the rows.
    std::span<std::uint8_t> Bytes() const {
        return {reinterpret_cast<std::uint8_t*>(m_header + 1),
                GlobalSize(m_block.get()) - sizeof *m_header};
    }

    /// Gives the error text.
    CString Save(const CString& path, int quality = 100) const {
        // The old text shows whether a success clears it. The result must be 1 with an empty
        // error, or 0 with a message.
        CString error = L"stale";
        const int written = DibToJpeg(m_header, quality, path, &error);
        EXPECT_EQ(written, error.IsEmpty());
        return error;
    }

private:
    // Must stay ahead of the header pointer: members are initialised in this order, and the
    // pointer is taken from this block.
    std::unique_ptr<void, decltype(&GlobalFree)> m_block;
    BITMAPINFOHEADER* m_header;
};

Bitmap SavedAndDecoded(const Dib& dib) {
    EXPECT_EQ(dib.Save(Testing::ScratchPath(L"é.jpg")), L"");
    const std::string file = Testing::ReadFile(Testing::ScratchFolder() / "é.jpg");

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output size is known only once decompression has started, so the bitmap cannot be made
    // earlier.
    Bitmap picture(info.output_width, info.output_height);
    std::vector<JSAMPLE> row(3 * picture.Width());
    for (int y = 0; y < picture.Height(); ++y) {
        JSAMPROW samples = row.data();
        jpeg_read_scanlines(&info, &samples, 1);
        for (int x = 0; x < picture.Width(); ++x, samples += 3) {
            picture.SetPixel(x, y, samples[0] | samples[1] << 8 | samples[2] << 16);
        }
    }
    jpeg_destroy_decompress(&info);
    return picture;
}

/// The largest difference in any channel of any pixel.
int Difference(const Bitmap& a, const Bitmap& b) {
    EXPECT_EQ(std::pair(a.Width(), a.Height()), std::pair(b.Width(), b.Height()));
    int largest = 0;
    // Counts channels, not pixels. At a width of 21, i = 65 is pixel 21, which is x 0 and y 1, and
    // channel 2, the byte 16 bits up.
    for (int i = 0; i < a.Width() * a.Height() * 3; ++i) {
        const auto channel = [&](const Bitmap& picture) -> int {
            return picture.Pixel(i / 3 % a.Width(), i / 3 / a.Width()) >> i % 3 * 8 & 0xFF;
        };
        largest = std::max(largest, std::abs(channel(a) - channel(b)));
    }
    return largest;
}

// The bottom pixel 0xFF8008 comes first, blue byte leading, and each row is filled up to four
// bytes. At 16 bits each channel keeps five: 1, 16 and 31 pack into 0x061F, stored as 1F 06. At 1
// bit two colours of four bytes precede the rows.
TEST(Dib, HoldsPaddedRowsFromTheBottomUp) {
    Bitmap picture(1, 2, 0x030201);
    picture.SetPixel(0, 1, 0xFF8008);
    const auto bytes = [](const Dib& dib) {
        return std::vector(dib.Bytes().begin(), dib.Bytes().end());
    };
    EXPECT_THAT(bytes({picture, 24}), ElementsAre(0xFF, 0x80, 0x08, 0, 3, 2, 1, 0));
    EXPECT_THAT(bytes({picture, 16}), ElementsAre(0x1F, 0x06, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(bytes({picture, 1}),
                ElementsAre(3, 2, 1, 0, 0xFF, 0x80, 0x08, 0, 0x80, 0, 0, 0, 0, 0, 0, 0));

    const Dib indexed(picture, 8);
    // A table of 256 colours at four bytes each, then two rows of one pixel padded to four. The
    // image size below counts the rows alone.
    EXPECT_EQ(indexed.Bytes().size(), 1024U + 8);
    EXPECT_EQ(indexed->biClrUsed, 256U);
    EXPECT_EQ(indexed->biSizeImage, 8U);
    EXPECT_EQ(Dib(picture, 24)->biClrUsed, 0U);
    EXPECT_EQ(BitmapToDib(&picture, UINT32_MAX), nullptr);
}

TEST(Jpeg, KeepsThePictureAtEveryDepth) {
    // JPEG blurs hue but not brightness, so the pattern is of two shades of one hue.
    Bitmap picture(21, 5, 0x204880);
    for (int i = 0; i < 21 * 5; i += 4) {
        picture.SetPixel(i % 21, i / 21, 0x80A8E0);
    }
    picture.SetPixel(1, 0, 0x80A8E0);
    for (const unsigned bitCount : {1, 4, 8, 16, 24, 32}) {
        EXPECT_LE(Difference(SavedAndDecoded({picture, bitCount}), picture),
                  bitCount == 16 ? 11 : 3)
            << bitCount;
    }
    EXPECT_LE(Difference(SavedAndDecoded({{3, 1, 0xFF0008}, 16}), {3, 1, 0xFF0010}), 2);
}

TEST(Jpeg, ReadsRowsStoredFromTheTopDown) {
    // Two shades of one hue, as above; the top rows light, the bottom ones dark.
    Bitmap picture(3, 4, 0x204880);
    for (int x = 0; x < 3; ++x) {
        picture.SetPixel(x, 0, 0x80A8E0);
        picture.SetPixel(x, 1, 0x80A8E0);
    }
    for (const unsigned bitCount : {8, 24}) {
        const Dib dib(picture, bitCount);
        // Turn the rows over and say so in the header.
        const std::span<std::uint8_t> rows = dib.Bytes().subspan(bitCount <= 8 ? 1024 : 0);
        const std::size_t rowBytes = rows.size() / 4;
        for (std::size_t y = 0; y < 2; ++y) {
            std::swap_ranges(rows.begin() + y * rowBytes, rows.begin() + (y + 1) * rowBytes,
                             rows.begin() + (3 - y) * rowBytes);
        }
        // A negative height marks rows stored from the top down. With the rows swapped as well,
        // the picture is unchanged, and a reader that ignored the sign would exchange light and
        // dark.
        dib->biHeight = -4;
        EXPECT_LE(Difference(SavedAndDecoded(dib), picture), 3) << bitCount;
    }
}

TEST(Jpeg, TooManyColoursTakeTheNearestOfAStandardSet) {
    // The last pixel keeps 0x000001, which is no grey, so with the 256 greys there are 257
    // colours, one more than 8 bits can index.
    Bitmap ramp(257, 1, 0x000001);
    for (int x = 0; x < 256; ++x) {
        ramp.SetPixel(x, 0, x * 0x010101);
    }
    EXPECT_LE(Difference(SavedAndDecoded({ramp, 1}), ramp), 128);
    EXPECT_LE(Difference(SavedAndDecoded({ramp, 4}), ramp), 20);
    EXPECT_LE(Difference(SavedAndDecoded({ramp, 8}), ramp), 5);
}

TEST(Jpeg, ReportsFailuresAndClosesTheFile) {
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    };
    const auto openBefore = openFiles();
    const CString path = Testing::ScratchPath(L"a.jpg");
    const Dib dib({2, 2}, 24);

    EXPECT_EQ(dib.Save(path, 101), L"Invalid input data");
    EXPECT_EQ(dib.Save(path, -1), L"Invalid input data");
    EXPECT_EQ(dib.Save(L""), L"Invalid input data");
    EXPECT_EQ(DibToJpeg(dib.operator->(), 50, path, nullptr), 0);
    EXPECT_TRUE(std::filesystem::is_empty(Testing::ScratchFolder()));

    EXPECT_EQ(dib.Save(path + L"/b.jpg"), L"Cannot open " + path + L"/b.jpg");
    EXPECT_EQ(Dib({2, 2}, 2).Save(path), L"Invalid bitmap bit count");
    EXPECT_EQ(Dib({0, 2}, 24).Save(path), L"Invalid input data");
    EXPECT_NE(Dib({2, 0}, 24).Save(path), L"");
    // Wider than the 65,500 pixels that libjpeg accepts by default.
    EXPECT_NE(Dib({70'000, 1}, 24).Save(path), L"");
    // Opening this device works but writing to it fails, which reaches the error path after the
    // open.
    EXPECT_NE(dib.Save(L"/dev/full"), L"");
    EXPECT_EQ(dib.Save(path, 0), L"");
    EXPECT_EQ(openFiles(), openBefore);
}

/// Makes writes fail beyond so many bytes of a file, as on a full disk, until the end of the scope.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process. Ignored, it lets the write that passes the limit return
    // an error instead.
    explicit FileSizeLimit(rlim_t bytes) : m_oldHandler(signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit is lowered, because a process without privileges could not raise the
        // hard one again.
        const rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        // The limit goes back before the handler, so that the signal stays ignored for as long as
        // the low limit holds.
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

TEST(Jpeg, AFailedWriteLeavesTheOldFile) {
    constexpr int kSide = 64;
    Bitmap noise(kSide, kSide);
    // Noise compresses badly, which brings the file above the 1024 bytes allowed below. The fixed
    // seed gives the same picture each run, and the unsigned product simply wraps.
    for (std::uint32_t i = 0, random = 1; i < kSide * kSide; ++i) {
        random = random * 1'103'515'245 + 12'345;
        noise.SetPixel(i % kSide, i / kSide, random >> 8 & 0xFFFFFF);
    }
    const std::filesystem::path file = Testing::ScratchFolder() / "plan.jpg";
    Testing::WriteFile(file, "old");
    {
        const FileSizeLimit fullDisk(1024);
        EXPECT_EQ(Dib(noise, 24).Save(Testing::ScratchPath(L"plan.jpg")),
                  L"Cannot write " + Testing::ScratchPath(L"plan.jpg"));
    }
    EXPECT_EQ(Testing::ReadFile(file), "old");
    // Just plan.jpg itself, so the failed save left no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Testing::ScratchFolder()), {}), 1);

    EXPECT_EQ(Dib(noise, 24).Save(Testing::ScratchPath(L"plan.jpg")), L"");
    EXPECT_GT(std::filesystem::file_size(file), 1024U);
    // Linux file systems commonly allow names of 255 bytes, so a temporary name made by adding
    // more than five to this one would not fit.
    EXPECT_EQ(Dib(noise, 24).Save(Testing::ScratchPath(std::wstring(250, L'n'))), L"");
}

}  // namespace
}  // namespace Korva
