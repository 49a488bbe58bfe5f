/*
 * Maps a numeric nation code to a country name in English or German and to a three-character
 * alphabetic code. ToString and ToAlpha both go through NationOf, which scans kNations and falls
 * back to kOther. Each does its own scan, so for one code both results come from the same row.
 */
#include "lookup/NationNumeric.h"

#include "lookup/LookupTable.h"

namespace VYTachoData {
namespace {

// Like lookup::Row it has a code member, which lets lookup::FindRow search kNations.
struct Nation {
    std::int32_t code;
    lookup::Texts texts;
    std::string_view alpha;  // always 3 characters
};

// Three spaces, used where no alphabetic code exists: code 0, code 252 and codes with no row.
constexpr std::string_view kNoAlpha = "   ";

// Short alphabetic codes are padded with trailing spaces to three characters; e.g. 13 gives
// "Germany" or "Deutschland" and "D  ". Codes 52..251 have no row.
constexpr Nation kNations[] = {
    {0, lookup::kNoInformation, kNoAlpha},
    {1, {"Austria", "Österreich"}, "A  "},
    {2, {"Albania", "Albanien"}, "AL "},
    {3, {"Andorra", "Andorra"}, "AND"},
    {4, {"Armenia", "Armenien"}, "ARM"},
    {5, {"Azerbaijan", "Aserbaidschan"}, "AZ "},
    {6, {"Belgium", "Belgien"}, "B  "},
    {7, {"Bulgaria", "Bulgarien"}, "BG "},
    {8, {"Bosnia and Herzegovina", "Bosnien und Herzegowina"}, "BIH"},
    {9, {"Belarus", "Weißrussland"}, "BY "},
    {10, {"Switzerland", "Schweiz"}, "CH "},
    {11, {"Cyprus", "Zypern"}, "CY "},
    {12, {"Czech Republic", "Tschechische Republik"}, "CZ "},
    {13, {"Germany", "Deutschland"}, "D  "},
    {14, {"Denmark", "Dänemark"}, "DK "},
    {15, {"Spain", "Spanien"}, "E  "},
    {16, {"Estonia", "Estland"}, "EST"},
    {17, {"France", "Frankreich"}, "F  "},
    {18, {"Finland", "Finnland"}, "FIN"},
    {19, {"Liechtenstein", "Liechtenstein"}, "FL "},
    {20, {"Faeroe Islands", "Färöer"}, "FR "},
    {21, {"United Kingdom", "Vereinigtes Königreich"}, "UK "},
    {22, {"Georgia", "Georgien"}, "GE "},
    {23, {"Greece", "Griechenland"}, "GR "},
    {24, {"Hungary", "Ungarn"}, "H  "},
    {25, {"Croatia", "Kroatien"}, "HR "},
    {26, {"Italy", "Italien"}, "I  "},
    {27, {"Ireland", "Irland"}, "IRL"},
    {28, {"Iceland", "Island"}, "IS "},
    {29, {"Kazakhstan", "Kasachstan"}, "KZ "},
    {30, {"Luxembourg", "Luxemburg"}, "L  "},
    {31, {"Lithuania", "Litauen"}, "LT "},
    {32, {"Latvia", "Lettland"}, "LV "},
    {33, {"Malta", "Malta"}, "M  "},
    {34, {"Monaco", "Monaco"}, "MC "},
    {35, {"Republic of Moldova", "Republik Moldau"}, "MD "},
    {36, {"Macedonia", "Mazedonien"}, "MK "},
    {37, {"Norway", "Norwegen"}, "N  "},
    {38, {"Netherlands", "Niederlande"}, "NL "},
    {39, {"Portugal", "Portugal"}, "P  "},
    {40, {"Poland", "Polen"}, "PL "},
    {41, {"Romania", "Rumänien"}, "RO "},
    {42, {"San Marino", "San Marino"}, "RSM"},
    {43, {"Russian Federation", "Russische Föderation"}, "RUS"},
    {44, {"Sweden", "Schweden"}, "S  "},
    {45, {"Slovakia", "Slowakei"}, "SK "},
    {46, {"Slovenia", "Slowenien"}, "SLO"},
    {47, {"Turkmenistan", "Turkmenistan"}, "TM "},
    {48, {"Turkey", "Türkei"}, "TR "},
    {49, {"Ukraine", "Ukraine"}, "UA "},
    {50, {"Vatican City", "Vatikanstadt"}, "V  "},
    {51, {"Yugoslavia", "Jugoslawien"}, "YU "},
    {252, {"Joint Research Centre", "Joint Research Centre"}, kNoAlpha},
    {253, {"European Community", "Europäische Gemeinschaft"}, "EC "},
    {254, {"Rest of Europe", "Übriges Europa"}, "EUR"},
    {255, {"Rest of the world", "Übrige Welt"}, "WLD"},
};

// Code -1 is never searched for; only its texts and blank alpha are used, so e.g. code 100 gives
// "<reserved>" and three spaces.
constexpr Nation kOther{-1, lookup::kReserved, kNoAlpha};

// Returns a reference to namespace-scope constants, so it stays valid after the call.
const Nation& NationOf(std::int32_t code) {
    const Nation* nation = lookup::FindRow<Nation>(kNations, code);
    return nation ? *nation : kOther;
}

}  // namespace

std::string NationNumeric::ToString(std::string_view language) const { return NationOf(Value()).texts.In(language); }

// Copies the padded view, so the result keeps its trailing spaces.
std::string NationNumeric::ToAlpha() const { return std::string(NationOf(Value()).alpha); }

}  // namespace VYTachoData
