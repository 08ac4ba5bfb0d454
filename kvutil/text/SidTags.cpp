#include "kvutil/text/SidTags.h"

#include "kvutil/text/Editing.h"

namespace Korva::Util {
namespace {

CString Opening(const CString& tag) {
    return L'{' + tag + L':';
}

CString WholeTag(const CString& tag, const CString& value) {
    return Opening(tag) + value + L'}';
}

}  // namespace

CString SidTagValue(const CString& sid, const CString& tag) {
    const CString opening = Opening(tag);
    const int at = sid.Find(opening);
    if (at < 0) return {};

    const int start = at + opening.GetLength();
    int end = start;
    for (int depth = 1; depth > 0 && end < sid.GetLength(); ++end) {
        if (sid[end] == L'{') ++depth;
        if (sid[end] == L'}') --depth;
    }
    return sid.Mid(start, end - 1 - start);
}

CString DeleteSidTagValue(CString& sid, const CString& tag) {
    CString value = SidTagValue(sid, tag);
    sid = remove(sid.str(), WholeTag(tag, value).str(), true);
    return value;
}

CString SetSidTagValue(CString& sid, const CString& tag, const CString& value) {
    const CString added = WholeTag(tag, value);
    CString previous = DeleteSidTagValue(sid, tag);
    sid += added;
    return previous;
}

}  // namespace Korva::Util
