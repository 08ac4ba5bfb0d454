#include "kvutil/markup/HtmlFragments.h"

#include <iterator>
#include <stdexcept>

#include "kvutil/markup/private/TextPieces.h"
#include "kvutil/refdata/Palette.h"
#include "kvutil/refdata/private/Channels.h"
#include "kvutil/units/QuantityText.h"

namespace Korva::Util {
namespace {

/// In the order of `Direction`. The brackets are escaped, so that a browser shows the word rather
/// than taking it for an element.
constexpr const wchar_t* kDirectionWords[] = {L"&lt;none&gt;", L"x",  L"y",  L"z",  L"xx",
                                              L"yy",           L"zz", L"xy", L"yz", L"zx"};

CString Cell(const CString& content, int colspan, const CString& cssClass,
             const CString& style = {}) {
    CString cell = L"<td";
    if (!cssClass.IsEmpty()) cell += L" class=" + Markup::QuotedAttribute(cssClass + L' ', L'\'');
    if (colspan > 1) cell += L" colspan=" + StringFrom(colspan);
    return std::move(cell) + style + L'>' + content + L"</td>";
}

CString QuantityCell(CString text, const CFormat& format, bool withLabel, const CString& cssClass) {
    if (withLabel) text += L' ' + format.Units().Label(format.Dim(), false, false);
    return Cell(text, 1, cssClass);
}

CString ColourStyle(const wchar_t* property, Data::Channels colour) {
    return FormatString(L" style=\"%s: rgb(%i,%i,%i)\"", property, colour.red, colour.green,
                        colour.blue);
}

/// Light enough for black text to be read on it.
Data::Channels Tint(Data::Channels colour) {
    constexpr int kDarkest = 160;
    constexpr int kFull = 255;
    const auto tint = [](int channel) { return kDarkest + channel * (kFull - kDarkest) / kFull; };
    return {tint(colour.red), tint(colour.green), tint(colour.blue)};
}

CString Block(const CString& cssClass, const CString& text) {
    return L"<div class=\"" + cssClass + L"\">" + text + L"</div>";
}

}  // namespace

CString AddHeader(const CString& text, int level) {
    const CString word = L'h' + StringFrom(level);
    return L'<' + word + L'>' + text + L"</" + word + L">\n";
}

CString AddTableCell(const CString& text, const CString& cssClass) {
    return Cell(text, 1, cssClass);
}

CString AddTableCell(const CString& text, int colspan, const CString& cssClass) {
    return Cell(text, colspan, cssClass);
}

CString AddTableCell(int value, const CString& cssClass) {
    return Cell(StringFrom(value), 1, cssClass);
}

CString AddTableCell(const CString& text, const CFormat& format, int colspan,
                     const CString& cssClass) {
    if (format.Dim() == Dimension::NONE) return Cell(text, colspan, cssClass);
    return Cell(text + L' ' + format.Units().Label(format.Dim(), true, true), colspan, cssClass);
}

CString AddTableCell(double value, const CFormat& format, bool withLabel, const CString& cssClass) {
    return QuantityCell(StringFrom(value, format), format, withLabel, cssClass);
}

CString AddTableCell(const std::vector<double>& values, const CFormat& format, bool withLabel,
                     const CString& cssClass) {
    CString list;
    for (const double& value : values) {
        if (&value != &values.front()) list += L", ";
        list += StringFrom(value, format);
    }
    return QuantityCell(std::move(list), format, withLabel && !values.empty(), cssClass);
}

CString AddTableCell(const Vec2<double>& v, const CFormat& format, bool withLabel,
                     const CString& cssClass) {
    return QuantityCell(StringFrom(v, format), format, withLabel, cssClass);
}

CString AddTableCell(const Vec3<double>& v, const CFormat& format, bool withLabel,
                     const CString& cssClass) {
    return QuantityCell(StringFrom(v, format), format, withLabel, cssClass);
}

CString AddTableCell(Direction direction, const CString& cssClass) {
    const auto index = static_cast<std::size_t>(direction);
    if (index >= std::size(kDirectionWords)) throw std::runtime_error("Invalid direction");
    return Cell(kDirectionWords[index], 1, cssClass);
}

CString AddTableCellColour(COLORREF colour, int colspan, const CString& cssClass) {
    if (colour & kUndefinedColour) return Cell(L"&lt;undefined&gt;", colspan, cssClass);
    return Cell(ColourName(colour, /*withRgb=*/false, /*palette=*/true), colspan, cssClass,
                ColourStyle(L"background-color", Tint(Data::ChannelsOf(colour))));
}

CString AddTimeInDays(int days) {
    return days < 1 ? CString() : StringFrom(days) + L" days";
}

CString AddName(const CString& name, int number, const CString& text) {
    CString full = name;
    if (number > 0) full += L' ' + StringFrom(number);
    if (!text.IsEmpty()) full += L" \"" + text + L'"';
    return full;
}

CString AddBold(const CString& text) {
    return L"<b>" + text + L"</b>";
}

CString AddItalic(const CString& text) {
    return L"<i>" + text + L"</i>";
}

CString AddColour(const CString& text, COLORREF colour) {
    return L"<span" + ColourStyle(L"color", Data::ChannelsOf(colour)) + L'>' + text + L"</span>";
}

CString AddWarning(const CString& text, bool severe) {
    return Block(severe ? L"severe" : L"warning", text);
}

CString AddError(const CString& text) {
    return Block(L"error", text);
}

}  // namespace Korva::Util
