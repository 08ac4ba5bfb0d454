#pragma once

#include <cstdint>
#include <string>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// Marks a shared data file as in use. The mark is a text file beside it, with ".lok" added to its
/// name, that says when, by whom and from which computer it was taken. Anyone can read it.
///
/// The mark is advice only: `Lock` overwrites anyone's, so ask `Locked(file)` first. A copy of an
/// object that holds a mark holds it too, and the first of them to go removes it. Nothing throws.
///
/// An object counts as its own only the very mark that it wrote: the same file, unchanged. Once
/// that is removed (by `Unlock`, say, or a clean-up), a mark that someone writes under the same
/// name is theirs: this object neither overlooks it nor removes it.
///
/// A mark holds a few lines; a file of more than 4 KiB under its name is no mark that can be read.
class KVUTIL_API CKorvaFileUse {
public:
    CKorvaFileUse() = default;
    CKorvaFileUse(const CKorvaFileUse&) = default;
    CKorvaFileUse& operator=(const CKorvaFileUse&) = default;
    virtual ~CKorvaFileUse();

    /// Gives up the mark that it holds and marks `file`. False if the mark cannot be written, or a
    /// link has its name. The new mark takes the place of an old one in one step: when this object
    /// already holds the mark of `file` and cannot renew it, the old mark stays, and it still holds
    /// it.
    bool Lock(const CString& file);

    /// Removes the mark that it holds, as the destructor does, if that is still there.
    void Release();

    /// Removes a file's mark, whoever made it, and gives whether there was one. `Locked()` stays as
    /// it was.
    bool Unlock(const CString& file);

    /// Whether this object holds a mark: it wrote one and has not given it up, whether or not the
    /// file is still there.
    bool Locked() const { return m_held; }

    /// Whether the file has a mark other than the one that this object holds.
    bool Locked(const CString& file) const;

    // What a file's mark says; empty when it has none.

    /// All its lines, each with a line feed.
    CString UserInfo(const CString& file) const;
    CString UserName(const CString& file) const;
    CString ComputerName(const CString& file) const;

private:
    /// The mark as this object wrote it.
    struct Written {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t modified = 0;
        std::string text;

        bool operator==(const Written&) const = default;
    };

    /// Whether the mark under `path` is the one that this object holds.
    bool IsOwnMark(const CString& path) const;

    bool m_held = false;
    CString m_lockPath;
    Written m_mark;
};

}  // namespace Korva
