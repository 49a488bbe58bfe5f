#pragma once
// Writes the value types of the data library into a tree, for every dump.
#include <memory>
#include <string>
#include <string_view>

#include "TreeWriter.h"
#include "values/BcdCounter.h"
#include "values/Certificate.h"
#include "values/Datef.h"
#include "values/ExtendedSerialNumber.h"
#include "values/FullCardNumber.h"
#include "values/HolderName.h"
#include "values/Name.h"
#include "values/OdometerShort.h"
#include "values/Signature.h"
#include "values/TachoError.h"
#include "values/TimeReal.h"
#include "values/VehicleRegistrationIdentification.h"

namespace tachodump {

// Language of the lookup texts ("de" selects German).
struct DumpContext {
    TreeWriter& out;
    std::string language;
    // Fields written as invalid; a dump with any ends with exit status 1.
    int invalidFields = 0;
};

// The one rule for values that are checked when they are read rather than
// when decoded (minutes of an activity change, digits of a counter): write() reads the value, then writes it. When the
// value's class refuses it with a TachoError, nothing of it has been written;
// the field is then written as {Invalid: reason, Raw: hex of raw} instead,
// counted in invalidFields, and the dump goes on with the next field.
void PutInvalid(DumpContext& c, std::string_view name, VYTachoData::ByteView raw, const VYTachoData::TachoError& e);
template <class Write>
void PutChecked(DumpContext& c, std::string_view name, VYTachoData::ByteView raw, Write&& write) {
    try {
        write();
    } catch (const VYTachoData::TachoError& e) {
        PutInvalid(c, name, raw, e);
    }
}

// "unknown, shown as ISO/IEC 8859-1": the note written beside a text whose
// code page is not known, as the member <name>CodePage, when the fallback
// decided how a character reads (a byte of 80h and above; below, every code
// page agrees).
void PutCodePageNote(DumpContext& c, std::string_view name, std::int32_t codePage, VYTachoData::ByteView chars);

// Character properties that hand out their stored characters untrimmed (the
// UTF-8 of their bytes): written as the other texts are (DisplayText).
void PutStoredText(DumpContext& c, std::string_view name, std::string_view stored);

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
// Odometers are numbers; "not available" (FFFFFFh) is null, a reading the
// data dictionary does not allow a field error.
void PutOdometer(DumpContext& c, std::string_view name, std::int32_t km);
void Put(DumpContext& c, std::string_view name, const VYTachoData::OdometerShort& v);
// BCD counters are numbers; digits that are not decimal make the field invalid.
void Put(DumpContext& c, std::string_view name, const VYTachoData::BcdCounter& v);

// Text values: Name, Address, fixed texts; anything with ToString(). A text
// read through a code page that is not known gets its note.
template <class T>
    requires requires(const T& t) { { t.ToString() } -> std::convertible_to<std::string>; }
void Put(DumpContext& c, std::string_view name, const T& v) {
    const std::string text = v.ToString();
    c.out.Text(name, text);
    if constexpr (requires { v.CodePage()->Value(); })
        if (!text.empty()) PutCodePageNote(c, name, v.CodePage()->Value(), v.Value());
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
