#include "kvutil/text/StreamOutput.h"

#include <ostream>

#include "kvutil/text/Encoding.h"

namespace Korva {

std::ostream& operator<<(std::ostream& out, const CString& text) {
    return out << to_string(to_wstring(text));
}

std::ostream& operator<<(std::ostream& out, const wchar_t* text) {
    return out << CString(text);
}

}  // namespace Korva
