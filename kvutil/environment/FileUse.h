#pragma once

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"

namespace Korva {

/// Marks a shared data file as in use. The mark is a text file beside it, with ".lok" added to its
/// name, that says when, by whom and from which computer it was taken. Anyone can read it.
///
/// The mark is advice only: `Lock` overwrites anyone's, so ask `Locked(file)` first. A copy of an
/// object that holds a mark holds it too, and the first of them to go removes it. Nothing throws.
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

    /// Removes the mark that it holds, as the destructor does.
    void Release();

    /// Removes a file's mark, whoever made it, and gives whether there was one. `Locked()` stays as
    /// it was.
    bool Unlock(const CString& file);

    /// Whether this object holds a mark.
    bool Locked() const { return m_held; }

    /// Whether the file has a mark other than the one that this object holds.
    bool Locked(const CString& file) const;

    // What a file's mark says; empty when it has none.

    /// All its lines, each with a line feed.
    CString UserInfo(const CString& file) const;
    CString UserName(const CString& file) const;
    CString ComputerName(const CString& file) const;

private:
    bool m_held = false;
    CString m_lockPath;
};

}  // namespace Korva
