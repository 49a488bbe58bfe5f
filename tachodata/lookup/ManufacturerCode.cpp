/*
 * Names the manufacturer behind a one-byte code. ToString checks the two special codes first, 0 as
 * unknown and 1 as reserved, in the chosen language. It then looks the code up in kMakers, whose
 * names are the same in every language, and prints any other code as its hex value in angle
 * brackets. FindRow serves both tables because Maker, like Row, has a code member.
 */
#include "lookup/ManufacturerCode.h"

#include "lookup/LookupTable.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

// Makers carry the same name in every language. The codes are those of the
// list of type-approved manufacturers; names already shown keep their text.
struct Maker {
    // Byte value of the maker. The table lists the codes in ascending order, though FindRow scans
    // linearly and does not need that order.
    std::int32_t code;
    // Returned as is, whatever the language.
    std::string_view name;
};

// Codes are sparse; e.g. 0xA2 gives "Stoneridge", while 0x26, absent here, falls through to the
// hex form.
constexpr Maker kMakers[] = {
    {0x10, "Actia S.A."},
    {0x11, "Autoguard & Insurance"},
    {0x12, "Austria Card Plastikkarten und Ausweissysteme GmbH"},
    {0x13, "Agencija za komercijalnu djelatnost d.o.o (AKD)"},
    {0x14, "ALIK Automotive GmbH"},
    {0x15, "ASELSAN"},
    {0x16, "Asia Tacho Kart LLC"},
    {0x17, "Real Casa de la Moneda"},
    {0x18, "BARBÉ S.R.L."},
    {0x19, "BogArt Sp. z o.o."},
    {0x20, "CETIS d.d."},
    {0x21, "certSIGN"},
    {0x22, "RUE Cryptotech"},
    {0x23, "Centr Modernizatcii Transporta OOO (CMT - LLC)"},
    {0x24, "Pars Ar-Ge Ltd"},
    {0x25, "Cardplus Sverige AB"},
    {0x28, "Datakom"},
    {0x29, "DVLA"},
    {0x30, "Sdu Identification B.V. (Enschedé/Sdu B.V.)"},
    {0x31, "Electricfil Industries"},
    {0x32, "EFKON mobility GmbH"},
    {0x35, "Eurocard LLC"},
    {0x38, "Fábrica Nacional de Moneda y Timbre"},
    {0x39, "First Print Yard"},
    {0x40, "Giesecke & Devrient GmbH"},
    {0x41, "GEM plus"},
    {0x42, "Grundig Car InterMedia System GmbH"},
    {0x43, "Giesecke & Devrient GB Ltd."},
    {0x44, "Giesecke & Devrient sa/nv"},
    {0x45, "GrafoCARD"},
    {0x48, "Hungarian Banknote Printing Co. Ltd."},
    {0x49, "Haug GmbH"},
    {0x4A, "Hegard Sp. z o.o."},
    {0x50, "Imprimerie Nationale"},
    {0x51, "Imprensa Nacional-Casa da Moeda, SA"},
    {0x52, "InfoCamere S.C.p.A"},
    {0x53, "Intellic Germany GmbH - ZF Group CVS"},
    {0x55, "INTELLIGENT TELEMATICS SYSTEMS FOR TRANSPORT (its-t.llc)"},
    {0x60, "Kraftfahrt-Bundesamt (KBA)"},
    {0x61, "KazTACHOnet LLP"},
    {0x68, "LESIKAR a.s."},
    {0x69, "LEDA-SL"},
    {0x78, "NAP automotive Produkte GmbH"},
    {0x79, "NATIONAL BANK OF SERBIA"},
    {0x80, "OSCard"},
    {0x81, "Sagem Orga (ORGA Kartensysteme GmbH)"},
    {0x82, "Österreichische Staatsdruckerei GmbH"},
    {0x84, "ORGA Kartensysteme GmbH"},
    {0x88, "PVT a.s."},
    {0x89, "Polska Wytwórnia Papierów Wartosciowych S.A. - PWPW S.A."},
    {0x8A, "Papiery Powlekane Pasaco Sp. z o.o."},
    {0x98, "TahoNetSoft"},
    {0xA0, "Setec"},
    {0xA1, "Siemens (Siemens VDO)"},
    {0xA2, "Stoneridge"},
    {0xA3, "Axalto(SchlumbergerSEMA)"},
    {0xA4, "Security Printing and Systems Ltd."},
    {0xA5, "ST Incard S.r.l."},
    {0xA6, "STÁTNÍ TISKÁRNA CENIN, státní podnik"},
    {0xAA, "TachoControl"},
    {0xAB, "T-Systems International GmbH"},
    {0xAC, "Trüb AG"},
    {0xAD, "Trüb Baltic AS"},
    {0xAE, "TEMPEST a.s."},
    {0xAF, "Trueb - DEMAX PLC"},
    {0xB0, "TAYROL LIMITED"},
    {0xB1, "UŽDAROJI AKCINĖ BENDROVĖ \"LODVILA\""},
    {0xD8, "Union of Chambers and Commodity Exchanges of Turkey - TOBB"},
    {0xE0, "Turker Roll Paper Trade"},
};

// Codes 0 and 1 are the only ones here with texts in two languages.
constexpr lookup::Row kSpecial[] = {
    {0, lookup::kUnknown},
    {1, lookup::kReserved},
};

}  // namespace

std::string ManufacturerCode::ToString(std::string_view language) const {
    // This is checked before kMakers; neither 0 nor 1 occurs in kMakers.
    if (const lookup::Row* row = lookup::FindRow<lookup::Row>(kSpecial, Value())) return row->texts.In(language);
    if (const Maker* maker = lookup::FindRow<Maker>(kMakers, Value())) return std::string(maker->name);
    // Only the low 8 bits are shown; for a byte value that is the whole code.
    const std::uint8_t byte = static_cast<std::uint8_t>(Value());
    // For 0x26 the result is the hex text of that byte wrapped in "<" and ">", the same in every
    // language.
    return "<" + modConvert::StringToHex(ByteView(&byte, 1)) + ">";
}

}  // namespace VYTachoData
