#include "kvutil/platform/File.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kvutil/platform/Path.h"
#include "kvutil/platform/Unicode.h"

namespace {

constexpr mode_t kNewFilePermissions = 0666;  // less the process's umask
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Access {
    int openFlags;
    const char* streamMode;
};

Access AccessOf(unsigned flags) {
    Access access{O_RDONLY, "r"};
    if (flags & CFile::modeWrite) access = {O_WRONLY, "w"};
    if (flags & CFile::modeReadWrite) access = {O_RDWR, "r+"};
    if (flags & CFile::modeCreate) {
        access.openFlags |= (flags & CFile::modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    }
    return access;
}

bool IsFolder(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

/// Null on failure, with the reason in `errno`.
std::FILE* OpenStream(std::wstring_view path, unsigned flags) {
    const Access access = AccessOf(flags);
    const int descriptor = open(Korva::Platform::ToNativePath(path).c_str(),
                                access.openFlags | O_CLOEXEC, kNewFilePermissions);
    if (descriptor < 0) return nullptr;

    const bool isFolder = IsFolder(descriptor);
    std::FILE* stream = isFolder ? nullptr : fdopen(descriptor, access.streamMode);
    if (stream == nullptr) {
        const int reason = isFolder ? EISDIR : errno;
        close(descriptor);
        errno = reason;
    }
    return stream;
}

}  // namespace

void CFile::Closer::operator()(std::FILE* stream) const {
    std::fclose(stream);
}

CFile::CFile(std::wstring_view path, unsigned flags) {
    CFileException error;
    if (!Open(path, flags, &error)) throw new CFileException(error);
}

CFile::~CFile() = default;

bool CFile::Open(std::wstring_view path, unsigned flags, CFileException* error) {
    m_path = CString(path);
    m_stream.reset();
    m_stream.reset(OpenStream(m_path, flags));
    if (!IsOpen() && error != nullptr) {
        const int reason = errno;
        *error = CFileException(reason, m_path);
    }
    return IsOpen();
}

void CFile::Close() {
    if (IsOpen() && std::fclose(m_stream.release()) != 0) Fail(errno);
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
    std::FILE* stream = Stream();
    m_hasReadAhead = true;
    const std::size_t done = fread_unlocked(buffer, 1, count, stream);
    if (done < count) {
        const bool failed = std::ferror(stream) != 0;
        std::clearerr(stream);
        if (failed) Fail(errno);
    }
    return done;
}

void CFile::Write(const void* buffer, std::size_t count) {
    std::FILE* stream = Stream();
    if (m_hasReadAhead) Seek(0, current);
    if (count == 0) return;
    if (std::fwrite(buffer, 1, count, stream) != count || std::fflush(stream) != 0) {
        std::clearerr(stream);
        Fail(errno);
    }
}

std::optional<char> CFile::Peek() {
    std::FILE* stream = Stream();
    m_hasReadAhead = true;
    const int byte = getc_unlocked(stream);
    if (byte == EOF) {
        std::clearerr(stream);
        return std::nullopt;
    }
    std::ungetc(byte, stream);
    return static_cast<char>(byte);
}

bool CFile::IsAtEnd() {
    return !Peek() && GetPosition() == GetLength();
}

std::int64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
    constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (fseeko(Stream(), offset, kWhence[from]) != 0) Fail(errno);
    m_hasReadAhead = false;
    return GetPosition();
}

std::int64_t CFile::GetPosition() const {
    const off_t position = ftello(Stream());
    if (position < 0) Fail(errno);
    return position;
}

std::int64_t CFile::GetLength() const {
    struct stat status {};
    if (fstat(fileno(Stream()), &status) != 0) Fail(errno);
    return status.st_size;
}

std::FILE* CFile::Stream() const {
    if (!IsOpen()) Fail(EBADF);
    return m_stream.get();
}

void CFile::Fail(int osError) const {
    throw new CFileException(osError, m_path);
}

bool CStdioFile::ReadString(CString& line) {
    std::string bytes;
    for (char byte = 0; byte != '\n' && Read(&byte, 1) == 1;) {
        bytes += byte;
    }

    std::string_view text = bytes;
    if (text.starts_with(kByteOrderMark) && GetPosition() == std::ssize(bytes)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    if (text.ends_with('\n')) text.remove_suffix(text.ends_with("\r\n") ? 2 : 1);
    line = Korva::Platform::FromUtf8(text);
    return !bytes.empty();
}

void CStdioFile::WriteString(std::wstring_view text) {
    const std::string bytes = Korva::Platform::ToUtf8(text);
    Write(bytes.data(), bytes.size());
}
