/*
 * Writes the data library's value types into the tree and holds the shared fallback for fields
 * that fail when they are read. PutChecked hands a refused value to PutInvalid, which counts the
 * field in the context and writes its error text and its raw bytes in hex. PutOdometer and the
 * BcdCounter writer go through PutChecked, so a bad reading becomes an invalid field and the dump
 * goes on. Composite values open a named object and write each part through the matching Put
 * overload.
 */
#include "DumpValues.h"

#include <algorithm>

#include "values/DisplayText.h"
#include "values/modConvert.h"

namespace tachodump {

using namespace VYTachoData;

void PutInvalid(DumpContext& c, std::string_view name, ByteView raw, const TachoError& e) {
    // The count is raised before anything is written. It is the count the dump's exit status
    // depends on.
    ++c.invalidFields;
    c.out.Begin(name);
    c.out.Text("Invalid", e.what());
    c.out.Text("Raw", modConvert::StringToHex(raw));
    c.out.End();
}

void PutCodePageNote(DumpContext& c, std::string_view name, std::int32_t codePage, ByteView chars) {
    // No note is written when the code page is known, or when every byte is below 80h, because
    // only bytes from 80h up depend on the fallback. An empty chars therefore gives no note.
    if (IsKnownCodePage(codePage) || std::none_of(chars.begin(), chars.end(), [](std::uint8_t b) { return b >= 0x80; }))
        return;
    c.out.Code(std::string(name) + "CodePage", codePage, "unknown, shown as ISO/IEC 8859-1");
}

void PutStoredText(DumpContext& c, std::string_view name, std::string_view stored) {
    // The stored UTF-8 is turned back into Latin-1 bytes, so DisplayText sees the same kind of
    // bytes it gets for other texts.
    const std::string bytes = modConvert::Utf8ToLatin1(stored);
    c.out.Text(name, DisplayText(ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
}

void PutOdometer(DumpContext& c, std::string_view name, std::int32_t km) {
    // The raw bytes shown for an invalid odometer are the last three of km's LongToString bytes,
    // the width of the odometer field.
    const Bytes raw = modConvert::LongToString(km);
    PutChecked(c, name, ByteView(raw).last(3), [&] {
        // Check runs before anything is written, so a refusal leaves no partial output. A reading
        // that passes is written as null when it is kNoValue, and as a number otherwise.
        OdometerShort::Check(km);
        if (km == OdometerShort::kNoValue)
            c.out.Null(name);
        else
            c.out.Number(name, km);
    });
}

void Put(DumpContext& c, std::string_view name, const OdometerShort& v) { PutOdometer(c, name, v.Value()); }

void Put(DumpContext& c, std::string_view name, const BcdCounter& v) {
    // Raw is the counter's stored value. A negative Decimal means the digits are not decimal, and
    // it is turned into a TachoError so that PutChecked writes the field as invalid.
    PutChecked(c, name, v.Value(), [&] {
        const std::int32_t counter = v.Counter()->Decimal();
        if (counter < 0) throw TachoError(kInvalidPropertyValue, "counter digits are not decimal");
        c.out.Number(name, counter);
    });
}

void Put(DumpContext& c, std::string_view name, const TimeReal& v) {
    // The not-available time is written as null instead of a date.
    if (v.Value() == TimeReal::kNotAvailable) return c.out.Null(name);
    // The code is the value cast to an unsigned 32-bit number.
    c.out.Code(name, static_cast<std::uint32_t>(v.Value()), v.ToString("yyyy-mm-dd hh:nn:ss"));
}

void Put(DumpContext& c, std::string_view name, const Datef& v) {
    std::string text;
    // Formatting throws for an impossible date. The raw value is then written in hex instead, and
    // this does not count as an invalid field.
    try {
        text = v.ToString("yyyy-mm-dd");
    } catch (const TachoError&) {
        text = modConvert::StringToHex(v.Value());
    }
    c.out.Text(name, text);
}

void Put(DumpContext& c, std::string_view name, const FullCardNumber& v) {
    c.out.Begin(name);
    Put(c, "CardType", v.CardType());
    Put(c, "CardIssuingMemberState", v.CardIssuingMemberState());
    Put(c, "CardNumber", v.CardNumber());
    c.out.End();
}

void Put(DumpContext& c, std::string_view name, const HolderName& v) {
    c.out.Begin(name);
    Put(c, "HolderSurename", v.HolderSurename());
    Put(c, "HolderFirstNames", v.HolderFirstNames());
    c.out.End();
}

void Put(DumpContext& c, std::string_view name, const VehicleRegistrationIdentification& v) {
    c.out.Begin(name);
    Put(c, "VehicleRegistrationNation", v.VehicleRegistrationNation());
    Put(c, "VehicleRegistrationNumber", v.VehicleRegistrationNumber());
    c.out.End();
}

void Put(DumpContext& c, std::string_view name, const ExtendedSerialNumber& v) {
    c.out.Begin(name);
    // SerialNumber is written as an unsigned 32-bit number.
    c.out.Number("SerialNumber", static_cast<std::uint32_t>(v.SerialNumber()));
    c.out.Text("MonthYear", v.MonthYear()->ToString());
    Put(c, "Kind", v.Kind());
    Put(c, "ManufacturerCode", v.ManufacturerCode());
    c.out.End();
}

// Certificates and signatures are written as their ToString text.
void Put(DumpContext& c, std::string_view name, const Certificate& v) { c.out.Text(name, v.ToString()); }
void Put(DumpContext& c, std::string_view name, const Signature& v) { c.out.Text(name, v.ToString()); }

}  // namespace tachodump
