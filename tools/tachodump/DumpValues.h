#pragma once
// Writes the value types of the data library into a tree, for every dump.
#include <memory>
#include <string>
#include <string_view>

#include "TreeWriter.h"
#include "values/Certificate.h"
#include "values/Datef.h"
#include "values/ExtendedSerialNumber.h"
#include "values/FullCardNumber.h"
#include "values/HolderName.h"
#include "values/Name.h"
#include "values/Signature.h"
#include "values/TimeReal.h"
#include "values/VehicleRegistrationIdentification.h"

namespace tachodump {

// Language of the lookup texts ("de" selects German).
struct DumpContext {
    TreeWriter& out;
    std::string language;
};

// Times are written as their value and "yyyy-mm-dd hh:nn:ss" (UTC).
void Put(DumpContext& c, std::string_view name, const VYTachoData::TimeReal& v);
// Dates as "yyyy-mm-dd"; an impossible date as its BCD digits.
void Put(DumpContext& c, std::string_view name, const VYTachoData::Datef& v);
void Put(DumpContext& c, std::string_view name, const VYTachoData::FullCardNumber& v);
void Put(DumpContext& c, std::string_view name, const VYTachoData::HolderName& v);
void Put(DumpContext& c, std::string_view name, const VYTachoData::VehicleRegistrationIdentification& v);
void Put(DumpContext& c, std::string_view name, const VYTachoData::ExtendedSerialNumber& v);
void Put(DumpContext& c, std::string_view name, const VYTachoData::Certificate& v);
void Put(DumpContext& c, std::string_view name, const VYTachoData::Signature& v);

// Text values: Name, Address, fixed texts; anything with ToString().
template <class T>
    requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
void Put(DumpContext& c, std::string_view name, const T& v) {
    c.out.Text(name, v.ToString());
}

// Lookups: the code and its text in the chosen language.
template <class T>
    requires requires(const T& t, std::string_view l) { t.ToString(l); t.Value(); }
void Put(DumpContext& c, std::string_view name, const T& v) {
    c.out.Code(name, v.Value(), v.ToString(c.language));
}

// Plain scalars (Speed, counters).
template <class T>
    requires(requires(const T& t) { { t.Value() } -> std::convertible_to<std::int64_t>; } &&
             !requires(const T& t) { t.ToString(); } && !requires(const T& t, std::string_view l) { t.ToString(l); })
void Put(DumpContext& c, std::string_view name, const T& v) {
    c.out.Number(name, v.Value());
}

template <class T>
void Put(DumpContext& c, std::string_view name, const std::shared_ptr<T>& v) {
    if (v)
        Put(c, name, *v);
    else
        c.out.Null(name);
}

}  // namespace tachodump
