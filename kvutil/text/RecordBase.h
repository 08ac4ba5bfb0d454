#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kvutil/Export.h"
#include "kvutil/platform/CString.h"
#include "kvutil/platform/ColourRef.h"
#include "kvutil/text/JsonNames.h"

// The parts from which a host's records are put together. A part has its data when its parameter
// is 1 and none when it is 0. The host gives the fields their meaning; the library only keeps them.

/// The polymorphic root of every record.
template <int On>
class KVUTIL_API _ProvidesFlags {
    static_assert(On == 1, "every record has flags");

public:
    virtual ~_ProvidesFlags() = default;

    /// A new copy of the whole object, which the caller owns.
    virtual _ProvidesFlags* Clone() const = 0;

    std::uint32_t m_flags = 0;
};

template <int On>
class KVUTIL_API _ProvidesName {
public:
    _ProvidesName() = default;
    explicit _ProvidesName(const CString& /*name*/) {}
};

template <>
class KVUTIL_API _ProvidesName<1> {
public:
    _ProvidesName() = default;
    explicit _ProvidesName(CString name) : m_name(std::move(name)) {}
    /// A new copy takes the name alone, whereas assignment copies every field.
    _ProvidesName(const _ProvidesName& other) : m_name(other.m_name) {}
    _ProvidesName& operator=(const _ProvidesName&) = default;

    CString m_name;
    std::int32_t m_nameNumber = 0;
    std::int64_t m_nameData = 0;
    std::vector<JsonNameID> m_nameKeys{JsonNameID::Name};
};

template <int On>
class KVUTIL_API _ProvidesColour {};

template <>
class KVUTIL_API _ProvidesColour<1> {
public:
    COLORREF m_colour = Korva::kUndefinedColour;
};

template <int On>
class KVUTIL_API _ProvidesRecord {};

template <>
class KVUTIL_API _ProvidesRecord<1> {
public:
    CString m_recordText;
    std::int32_t m_recordNumber = 0;
    CString m_recordSecondText;
    std::vector<std::int32_t> m_recordList;
};

class KVUTIL_API _ProvidesSid {
public:
    CString m_sid;  ///< tags of the form "{tag:value}"; see `Korva::Util::SidTagValue`
    std::int32_t m_sidNumber = 0;
    std::int64_t m_sidData = 0;
    std::vector<JsonNameID> m_sidKeys{JsonNameID::Sid};
};

/// The base of a record. A class that derives from it overrides `Clone`.
template <int Flags, int Name, int Colour, int Record>
class KVUTIL_API _KorvaBase : public _ProvidesFlags<Flags>,
                              public _ProvidesName<Name>,
                              public _ProvidesColour<Colour>,
                              public _ProvidesRecord<Record>,
                              public _ProvidesSid {
public:
    _KorvaBase* Clone() const override { return new _KorvaBase(*this); }
};
