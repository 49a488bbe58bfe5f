#include "lookup/ManufacturerCode.h"

#include "lookup/LookupTable.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

// Makers carry the same name in every language.
struct Maker {
    std::int32_t code;
    std::string_view name;
};

constexpr Maker kMakers[] = {
    {0x10, "Actia S.A."},
    {0x11, "Autoguard & Insurance"},
    {0x12, "Austria Card Plastikkarten und Ausweissysteme GmbH"},
    {0x20, "CETIS d.d."},
    {0x21, "certSIGN"},
    {0x30, "Sdu Identification B.V. (Enschedé/Sdu B.V.)"},
    {0x31, "Electricfil Industries"},
    {0x32, "EFKON mobility GmbH"},
    {0x38, "Fábrica Nacional de Moneda y Timbre"},
    {0x40, "Giesecke & Devrient GmbH"},
    {0x41, "GEM plus"},
    {0x42, "Grundig Car InterMedia System GmbH"},
    {0x43, "Giesecke & Devrient GB Ltd."},
    {0x48, "Hungarian Banknote Printing Co. Ltd."},
    {0x50, "Imprimerie Nationale"},
    {0x51, "Imprensa Nacional-Casa da Moeda, SA"},
    {0x52, "InfoCamere S.C.p.A"},
    {0x80, "OSCard"},
    {0x81, "Sagem Orga (ORGA Kartensysteme GmbH)"},
    {0x82, "Österreichische Staatsdruckerei GmbH"},
    {0x88, "PVT a.s."},
    {0xA0, "Setec"},
    {0xA1, "Siemens (Siemens VDO)"},
    {0xA2, "Stoneridge"},
    {0xA3, "Axalto(SchlumbergerSEMA)"},
    {0xA4, "Security Printing and Systems Ltd."},
    {0xA5, "ST Incard S.r.l."},
    {0xAA, "TachoControl"},
    {0xAB, "T-Systems International GmbH"},
    {0xAC, "Trüb AG"},
    {0xAD, "Trüb Baltic AS"},
    {0xAE, "TEMPEST a.s."},
    {0xAF, "Trueb - DEMAX PLC"},
};

constexpr lookup::Row kSpecial[] = {
    {0, lookup::kUnknown},
    {1, lookup::kReserved},
};

}  // namespace

std::string ManufacturerCode::ToString(std::string_view language) const {
    if (const lookup::Row* row = lookup::FindRow<lookup::Row>(kSpecial, Value())) return row->texts.In(language);
    if (const Maker* maker = lookup::FindRow<Maker>(kMakers, Value())) return std::string(maker->name);
    const std::uint8_t byte = static_cast<std::uint8_t>(Value());
    return "<" + modConvert::StringToHex(ByteView(&byte, 1)) + ">";
}

}  // namespace VYTachoData
