#include "DumpValues.h"

#include "values/TachoError.h"
#include "values/modConvert.h"

namespace tachodump {

using namespace VYTachoData;

void Put(DumpContext& c, std::string_view name, const TimeReal& v) {
    c.out.Code(name, static_cast<std::uint32_t>(v.Value()), v.ToString("yyyy-mm-dd hh:nn:ss"));
}

void Put(DumpContext& c, std::string_view name, const Datef& v) {
    std::string text;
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
    c.out.Number("SerialNumber", static_cast<std::uint32_t>(v.SerialNumber()));
    c.out.Text("MonthYear", v.MonthYear()->ToString());
    c.out.Text("Kind", v.Kind()->ToString());
    Put(c, "ManufacturerCode", v.ManufacturerCode());
    c.out.End();
}

void Put(DumpContext& c, std::string_view name, const Certificate& v) { c.out.Text(name, v.ToString()); }
void Put(DumpContext& c, std::string_view name, const Signature& v) { c.out.Text(name, v.ToString()); }

}  // namespace tachodump
