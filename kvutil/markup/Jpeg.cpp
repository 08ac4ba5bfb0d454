#include "kvutil/markup/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <jpeglib.h>

#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"
#include "kvutil/platform/private/FileAccess.h"
#include "kvutil/platform/private/System.h"

namespace {

namespace fs = std::filesystem;

using Korva::Platform::DibFormat;

constexpr int kBestQuality = 100;
constexpr int kNumChannels = 3;
constexpr const wchar_t* kInvalidInput = L"Invalid input data";

/// Widens five bits to eight, keeping black and white.
JSAMPLE FromFiveBits(unsigned bits) {
    const unsigned level = bits & 0x1F;
    return static_cast<JSAMPLE>(level == 0 ? 0 : level == 0x1F ? 255 : 8 * (level + 1));
}

/// The number of rows. A negative height in the header means that they are stored from the top.
std::int64_t RowCount(const BITMAPINFOHEADER& header) {
    return std::abs(static_cast<std::int64_t>(header.biHeight));
}

/// Reads the pixels of a packed DIB of a supported depth.
class DibReader {
public:
    explicit DibReader(const BITMAPINFOHEADER& header)
        : m_header(header),
          m_format{header.biBitCount},
          m_table(reinterpret_cast<const std::uint8_t*>(&header) + header.biSize) {}

    /// Row `y`, counted from the top, as red, green and blue samples.
    void ReadRow(std::int64_t y, JSAMPLE* samples) const {
        const std::int64_t stored = m_header.biHeight < 0 ? y : RowCount(m_header) - 1 - y;
        const std::uint8_t* row =
            m_table + m_format.TableBytes() + stored * m_format.RowBytes(m_header.biWidth);
        for (int x = 0; x < m_header.biWidth; ++x) {
            const RGBQUAD colour = Pixel(row, x);
            *samples++ = colour.rgbRed;
            *samples++ = colour.rgbGreen;
            *samples++ = colour.rgbBlue;
        }
    }

private:
    RGBQUAD Pixel(const std::uint8_t* row, int x) const {
        const std::uint8_t* bytes = row + m_format.ByteOf(x);
        if (m_format.bitCount == 16) {
            const unsigned word = bytes[0] | bytes[1] << 8;
            return {FromFiveBits(word), FromFiveBits(word >> 5), FromFiveBits(word >> 10), 0};
        }
        if (m_format.TableEntries() > 0) {
            const unsigned entry = (*bytes >> m_format.ShiftOf(x)) % m_format.TableEntries();
            bytes = m_table + entry * sizeof(RGBQUAD);
        }
        return {bytes[0], bytes[1], bytes[2], 0};
    }

    const BITMAPINFOHEADER& m_header;
    DibFormat m_format;
    const std::uint8_t* m_table;
};

/// libjpeg ends the process on an error unless its handler jumps out, as this one does.
class Compressor {
public:
    Compressor() {
        m_info.err = jpeg_std_error(&m_errors);
        m_info.client_data = this;
        m_errors.error_exit = [](j_common_ptr info) {
            auto* self = static_cast<Compressor*>(info->client_data);
            info->err->format_message(info, self->m_message);
            std::longjmp(self->m_onError, 1);
        };
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    ~Compressor() {
        jpeg_destroy_compress(&m_info);
        std::free(m_bytes);
    }

    /// Gives the reason for a failure, or nothing. The file is then `Bytes`.
    CString Write(const BITMAPINFOHEADER& dib, int quality) {
        if (setjmp(m_onError) != 0) return Korva::Platform::FromUtf8(m_message);
        Compress(dib, quality);
        return {};
    }

    std::string_view Bytes() const {
        return {reinterpret_cast<const char*>(m_bytes), static_cast<std::size_t>(m_length)};
    }

private:
    /// The jump passes over this function, so nothing in it may have a destructor.
    void Compress(const BITMAPINFOHEADER& dib, int quality) {
        jpeg_create_compress(&m_info);
        jpeg_mem_dest(&m_info, &m_bytes, &m_length);
        m_info.image_width = static_cast<JDIMENSION>(dib.biWidth);
        m_info.image_height = static_cast<JDIMENSION>(RowCount(dib));
        m_info.input_components = kNumChannels;
        m_info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, quality, /*force_baseline=*/TRUE);
        jpeg_start_compress(&m_info, /*write_all_tables=*/TRUE);

        JSAMPARRAY row =
            m_info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&m_info), JPOOL_IMAGE,
                                     kNumChannels * m_info.image_width, 1);
        const DibReader reader(dib);
        for (std::int64_t y = 0; y < RowCount(dib); ++y) {
            reader.ReadRow(y, *row);
            jpeg_write_scanlines(&m_info, row, 1);
        }
        jpeg_finish_compress(&m_info);
    }

    jpeg_compress_struct m_info{};
    jpeg_error_mgr m_errors{};
    std::jmp_buf m_onError{};
    char m_message[JMSG_LENGTH_MAX]{};
    unsigned char* m_bytes = nullptr;  // the library's, which it grows as the file grows
    unsigned long m_length = 0;
};

/// The file that is written: the one that a link leads to, if `path` is a link.
std::optional<fs::path> Target(const CString& path) {
    fs::path target = Korva::Platform::ToNativePath(path);
    std::error_code error;
    if (fs::is_symlink(target, error)) target = fs::canonical(target, error);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::file_status status = fs::status(target, error);

    const bool writable = fs::exists(status)
                              ? fs::is_regular_file(status) && Korva::Platform::MayWrite(target)
                              : !error || error == std::errc::no_such_file_or_directory;
    if (!writable || !Korva::Platform::IsFolder(folder) || !Korva::Platform::MayWrite(folder)) {
        return std::nullopt;
    }
    return target;
}

/// Beside the target, so that it can be renamed over it, and of this thread alone. Its name is no
/// longer than the target's by much, whatever that is.
fs::path DraftOf(const fs::path& target) {
    constexpr std::size_t kNameBytes = 64;
    const std::string name = "." + target.filename().string().substr(0, kNameBytes) + "." +
                             std::to_string(Korva::Platform::ProcessId()) + "-" +
                             std::to_string(Korva::Platform::ThreadId()) + ".tmp";
    return target.has_parent_path() ? target.parent_path() / name : fs::path(name);
}

/// Gives the reason for a failure, or nothing.
CString WriteJpeg(const BITMAPINFOHEADER& dib, int quality, const CString& path) {
    const std::optional<fs::path> target = Target(path);
    if (!target) return L"Cannot open " + path;
    if (dib.biWidth < 1) return kInvalidInput;
    if (!DibFormat{dib.biBitCount}.IsSupported()) return L"Invalid bitmap bit count";

    Compressor compressor;
    CString failure = compressor.Write(dib, quality);
    if (!failure.IsEmpty()) return failure;
    if (!Korva::Platform::ReplaceFile(*target, compressor.Bytes(), DraftOf(*target))) {
        return L"Cannot write " + path;
    }
    return {};
}

}  // namespace

HGLOBAL BitmapToDib(HBITMAP bitmap, unsigned int bitCount) {
    const int width = bitmap != nullptr ? bitmap->Width() : 0;
    const int height = bitmap != nullptr ? bitmap->Height() : 0;
    const DibFormat format{bitCount};
    const std::size_t rowBytes = format.RowBytes(width);
    const bool fitsHeader = bitCount <= UINT16_MAX && rowBytes <= UINT32_MAX / std::max(height, 1);
    if (!fitsHeader) return nullptr;

    const std::size_t imageBytes = height * rowBytes;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + format.TableBytes() + imageBytes);
    if (block == nullptr) return nullptr;

    auto* header = new (GlobalLock(block)) BITMAPINFOHEADER{
        .biSize = sizeof(BITMAPINFOHEADER),
        .biWidth = width,
        .biHeight = height,
        .biPlanes = 1,
        .biBitCount = static_cast<std::uint16_t>(bitCount),
        .biCompression = BI_RGB,
        .biSizeImage = static_cast<std::uint32_t>(imageBytes),
        .biXPelsPerMeter = 0,
        .biYPelsPerMeter = 0,
        .biClrUsed = format.TableEntries(),
        .biClrImportant = 0,
    };
    if (bitmap != nullptr && format.IsSupported()) {
        bitmap->CopyDibBits(format, reinterpret_cast<std::uint8_t*>(header + 1));
    }
    GlobalUnlock(block);
    return block;
}

int DibToJpeg(BITMAPINFOHEADER* dib, int quality, CString path, CString* error) {
    if (error == nullptr) return 0;
    const bool valid = dib != nullptr && quality >= 0 && quality <= kBestQuality && !path.IsEmpty();
    *error = valid ? WriteJpeg(*dib, quality, path) : kInvalidInput;
    return error->IsEmpty() ? 1 : 0;
}
