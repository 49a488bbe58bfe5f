// What tachodump shows of fields that real files fill in ways the synthetic
// defaults do not, and the exit status of files it cannot or may not trust:
// one table of synthetic files, each changed where one reading is pinned.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "CardSynth.h"
#include "TestRegistry.h"
#include "ToolRun.h"
#include "TestPkiEcc.h"
#include "Vu2Synth.h"
#include "VuSynth.h"
#include "card/CardEntry.h"
#include "records/FieldPath.h"
#include "vu2/VuBlocks.h"
#include "vu2/VuDownload.h"
#include "container/ContainerLayers.h"
#include "crypt/modCrypt.h"

namespace tachodump {
namespace {

using namespace tachosynth;
namespace fs = std::filesystem;
using Json = nlohmann::json;
namespace Fid = VYTachoData::CardFid;

// Seconds in one day; Cases() uses it to reach the card expiry date that tachosynth writes.
constexpr std::uint32_t kDay = 86400;

// One row of the table: the file to dump, the output form, the exit status it must end with, and
// the checks on the output. The checks run only once the exit status has matched.
struct Case {
    std::string name;
    // Writes the input into dir and returns the path tachodump is given.
    std::function<fs::path(const fs::path& dir)> input;
    // True passes --json, so the checks parse stdout as one JSON document; false leaves the text
    // form.
    bool json;
    // 0 for files that dump and verify; 1 for files whose edits break a signature or that carry
    // none; 2 for inputs the tool refuses outright.
    int exitCode;
    // Further checks on what tachodump printed.
    std::function<void(const ToolResult& r)> check;
};

// The temporary stream is flushed and closed at the end of this statement, so the file is complete
// before the tool is run.
void WriteFile(const fs::path& path, const Bytes& data) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A file of the given bytes, as the input of a case.
std::function<fs::path(const fs::path&)> FileOf(std::function<Bytes()> make) {
    // Each case has its own temporary directory, so the fixed name "input" never collides between
    // cases.
    return [make](const fs::path& dir) {
        const fs::path path = dir / "input";
        WriteFile(path, make());
        return path;
    };
}

// Shared by the first- and second-generation downloads. Cases() also reads firstDay from these
// options to work out the expected card expiry.
VuSynthOptions VuOptions() {
    VuSynthOptions o;
    o.days = 2;
    o.speedBlocks = 2;
    return o;
}

// A driver card file whose EF data edit changes; signatures stay as they
// were (so a changed EF no longer verifies), or are left out altogether.
Bytes Card(const std::function<void(std::uint16_t fid, Bytes& data)>& edit, bool signatures = true) {
    // The edit runs on each EF before it is packed. Signatures were made over the unedited data,
    // so any changed EF fails verification, and such cases expect exit status 1.
    CardSynthOptions o;
    o.wrap = false;  // the oldest day record starts the activity buffer
    const CardSynth synth(TestPki::Builtin(), o);
    Bytes file;
    for (auto ef : synth.EFs()) {
        edit(ef.fid, ef.data);
        // Entry type 0 carries the EF data and type 1 its signature; both are written under the
        // same file identifier.
        const Bytes data = CardSynth::Entry(ef.fid, 0, ef.data, ef.data.size());
        file.insert(file.end(), data.begin(), data.end());
        if (signatures && !ef.signature.empty()) {
            const Bytes signature = CardSynth::Entry(ef.fid, 1, ef.signature, ef.signature.size());
            file.insert(file.end(), signature.begin(), signature.end());
        }
    }
    return file;
}

// No bounds check: the caller must keep at plus the number of bytes within data.
void Put(Bytes& data, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
}

// EF Identification: card identification (65 bytes), then the holder's
// surname and first names (code page and 35 characters each).
constexpr std::size_t kSurname = 65;
// Skips the surname's code-page byte and its 35 characters.
constexpr std::size_t kFirstNames = kSurname + 36;
// EF Driver_Activity_Data: the oldest and newest record pointers, then the
// ring of day records; the activity changes of a record follow its 12-byte
// header.
std::size_t FirstChangeOfOldestDay(const Bytes& data) { return 4 + (data[0] << 8 | data[1]) + 12; }

// Sets the code page, blanks all 35 characters, then writes chars over the front. Shorter names
// therefore stay padded with spaces, as stored names are; chars must not exceed 35 bytes.
void Name(Bytes& data, std::size_t at, std::uint8_t codePage, std::string_view chars) {
    data[at] = codePage;
    std::fill(data.begin() + static_cast<std::ptrdiff_t>(at + 1), data.begin() + static_cast<std::ptrdiff_t>(at + 36), ' ');
    std::copy(chars.begin(), chars.end(), data.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

// Paths into the --json document that the card cases read.
const Json& Driver(const Json& doc) { return doc["Card"]["DriverCard"]; }
const Json& Holder(const Json& doc) {
    return Driver(doc)["DriverCardIdentification"]["DriverCardHolderIdentification"]["CardHolderName"];
}
const Json& FirstDay(const Json& doc) {
    return Driver(doc)["CardDriverActivity"]["CardActivityDailyRecords"][0];
}

// A container whose version 5 information record leaves the serial number NULs.
Bytes ContainerWithNulSerial() {
    // The first three bytes begin the information record; the rest stays zero, so the serial
    // number field is all NULs.
    Bytes plain{0x00, 0x05, 0x05};
    plain.resize(3 + 36 + 4 + 36 + 36 + 112 + 8, 0);
    // The record is encrypted as the container layer stores it, and the last 16 bytes of the
    // ciphertext are dropped before it is wrapped.
    Bytes record = VYTachoData::modCrypt::AESEncrypt(plain, VYTachoData::modCrypt::GetKey(3), VYTachoData::modCrypt::GetKey(4));
    record.resize(record.size() - 16);
    Bytes file = VYTachoData::InformationLayer(record);
    // An unedited card follows the information layer, so the whole file verifies and the case
    // expects exit 0.
    const Bytes card = CardSynth(TestPki::Builtin(), {}).File();
    file.insert(file.end(), card.begin(), card.end());
    return file;
}

// Overwrites the first occurrence of pattern in data, from its byte skip on.
Bytes Replaced(Bytes data, const Bytes& pattern, std::size_t skip, const Bytes& with) {
    // On no match the test records a failure and returns data unchanged. With a match, skip plus
    // the size of with must stay inside data.
    const auto at = std::search(data.begin(), data.end(), pattern.begin(), pattern.end());
    EXPECT_NE(at, data.end());
    if (at != data.end()) std::copy(with.begin(), with.end(), at + static_cast<std::ptrdiff_t>(skip));
    return data;
}

// A first-generation download whose first calibration record's old odometer,
// or the first card insertion's odometer, reads 10,000,000 km.
Bytes VuWithOdometerAboveRange(bool calibration) {
    // Built without the edit first, so the patterns below can be found in the stock bytes.
    const Bytes download = VuSynth(TestPki::Builtin(), VuOptions()).Download(false);
    // Authorised speed 90 km/h, old odometer 0 km, new 5 km.
    if (calibration) return Replaced(download, {90, 0, 0, 0, 0, 0, 5}, 1, {0x98, 0x96, 0x80});
    // Insertion odometer 100010 km, slot, withdrawal time, odometer 100090 km.
    Bytes pattern{0x01, 0x86, 0xAA, 0x00};
    // Widens the four known bytes to the 11 bytes actually there: 3 odometer bytes, 1 slot byte, 4
    // time bytes and 3 more odometer bytes. Replaced then overwrites the first three with skip 0,
    // and the withdrawal odometer stays 100090.
    const auto at = std::search(download.begin(), download.end(), pattern.begin(), pattern.end());
    return Replaced(download, Bytes(at, at + 11), 0, {0x98, 0x96, 0x80});
}

// A second-generation download (version 2) whose first record of the type
// holds the bytes at each field path.
using Edits = std::vector<std::pair<std::string, Bytes>>;
Bytes Vu2With(std::uint8_t trep, std::uint8_t type, const Edits& edits) {
    // The download is decoded only to find where the record array lies; the edits go into a copy
    // of the raw bytes.
    const auto data = std::make_shared<const Bytes>(Vu2Synth(EccTestPki::Builtin(), VuOptions(), 2).Download());
    const auto download = VYTachoData::Gen2::VuDownload::Decode(data);
    const auto& array = *download.Find(trep)->Find(type);
    Bytes out = *data;
    for (const auto& [path, bytes] : edits) {
        // Offset 5 passes the array's header bytes before the first record. Locate gives the
        // field's offset inside one record, so only the first record changes.
        const std::size_t at = array.Offset() + 5 + VYTachoData::records::Locate(*array.Decl(), path).offset;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

// The first record of the first record array of the type.
const Json& FirstRecord(const Json& doc, const std::string& type) {
    // Searches every block in order and takes the first array whose type text matches.
    for (const Json& b : doc["VuDownload"]["Blocks"])
        for (const Json& a : b["RecordArrays"])
            if (a["recordType"]["Text"] == type) return a["records"][0];
    // On no match the test fails and a null value is returned, so the checks that follow fail
    // instead of reading a missing record.
    static const Json none;
    ADD_FAILURE() << type;
    return none;
}

// A field error: the reason and the field's bytes (at least their start) in
// place of the value, counted.
void ExpectFieldError(const Json& doc, const Json& field, const std::string& raw, const std::string& reason) {
    // Only a prefix of Raw is compared, so long fields can be given by their start, such as
    // FFFFFFFFFFFF for the damaged buffer.
    EXPECT_EQ(field.value("Raw", "").substr(0, raw.size()), raw) << field;
    EXPECT_NE(field.value("Invalid", "").find(reason), std::string::npos) << field;
    // A field error must also be counted at the top level and reported under Validation; being
    // marked in place is not enough.
    EXPECT_GE(doc.value("FieldErrors", 0), 1);
    EXPECT_FALSE(doc["Validation"].empty());
}

// The ring offset of the n-th day record (0: the oldest) of EF Driver_Activity_Data.
std::size_t DayRecordAt(const Bytes& data, int n) {
    // Starts at the oldest-record pointer in bytes 0–1 and follows each header's bytes 2–3 to the
    // next record. The walk never wraps round the ring, which Card's unwrapped buffer allows. For
    // n = 2 it steps over the oldest two records and lands on the third.
    std::size_t at = static_cast<std::size_t>(data[0] << 8 | data[1]);
    for (int i = 0; i < n; ++i) at += static_cast<std::size_t>(data[4 + at + 2] << 8 | data[4 + at + 3]);
    return 4 + at;
}

const Json& Days(const Json& doc) { return Driver(doc)["CardDriverActivity"]["CardActivityDailyRecords"]; }

std::vector<Case> Cases() {
    // The last second of the 1826th day from the first synthetic day. It must come out as a time
    // (Value in seconds, Text as a date) and not as a plain date.
    const std::uint32_t expiry = VuOptions().firstDay + 1826 * kDay - 1;  // as written by tachosynth
    return {
        {"VuCardExpiryDatesAreTimes", FileOf([] { return VuSynth(TestPki::Builtin(), VuOptions()).Download(false); }), true, 0,
         [expiry](const ToolResult& r) {
             // The unedited download verifies, hence exit 0.
             const Json doc = Json::parse(r.out);
             const Json& insertion = doc["Vu"]["Activities"][0]["VuCardIWData"][0]["CardExpiryDate"];
             EXPECT_EQ(insertion["Value"], expiry);
             EXPECT_EQ(insertion["Text"], "2028-12-30 23:59:59");
             EXPECT_EQ(doc["Vu"]["TechnicalData"]["VuCalibrationData"][0]["WorkshopCardExpiryDate"]["Value"], expiry);
             // Calibration odometers are numbers.
             EXPECT_TRUE(doc["Vu"]["TechnicalData"]["VuCalibrationData"][1]["OldOdometerValue"].is_number());
             // Calibration odometers must come out as JSON numbers, not as text.
             EXPECT_EQ(doc["Vu"]["TechnicalData"]["VuCalibrationData"][1]["NewOdometerValue"], 1005);
         }},
        {"CodePage5NameIsCyrillic",
         FileOf([] {
             // Code page 5 names a Cyrillic set. The surname must come out as UTF-8, and since the
             // code page is known it is not repeated beside the text.
             return Card([](std::uint16_t fid, Bytes& d) {
                 if (fid == Fid::Identification) Name(d, kSurname, 5, "\xB7\xE3\xD1\xDE\xD2");
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             EXPECT_EQ(Holder(doc)["HolderSurename"], "\xD0\x97\xD1\x83\xD0\xB1\xD0\xBE\xD0\xB2");  // Зубов
             EXPECT_FALSE(Holder(doc).contains("HolderSurenameCodePage"));
         }},
        {"Koi8RNameIsCyrillic",
         FileOf([] {
             // Code page 80 with other bytes for the same five letters must give the same UTF-8
             // surname as the code-page-5 case.
             return Card([](std::uint16_t fid, Bytes& d) {
                 if (fid == Fid::Identification) Name(d, kSurname, 80, "\xFA\xD5\xC2\xCF\xD7");
             });
         }),
         true, 1, [](const ToolResult& r) { EXPECT_EQ(Holder(Json::parse(r.out))["HolderSurename"], "\xD0\x97\xD1\x83\xD0\xB1\xD0\xBE\xD0\xB2"); }},
        {"UnknownCodePageFallsBackAndSaysSo",
         FileOf([] {
             // The unknown code page 99 is decoded as Latin-1: byte 0xFC comes out as the UTF-8
             // pair C3 BC. The page number is then shown beside the name so the guess is visible.
             return Card([](std::uint16_t fid, Bytes& d) {
                 if (fid == Fid::Identification) Name(d, kSurname, 99, "M\xFCller");
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             EXPECT_EQ(Holder(doc)["HolderSurename"], "M\xC3\xBCller");
             EXPECT_EQ(Holder(doc)["HolderSurenameCodePage"]["Value"], 99);
         }},
        {"ControlCharactersNeverReachTheText",
         FileOf([] {
             // BEL and ESC in the first names come out as U+FFFD in the text dump. The line ends
             // right after the last one, so the blank fill is trimmed too.
             return Card([](std::uint16_t fid, Bytes& d) {
                 if (fid == Fid::Identification) Name(d, kFirstNames, 1, "J\x07rgen\x1B");
             });
         }),
         false, 1,
         [](const ToolResult& r) {
             EXPECT_NE(r.out.find("HolderFirstNames: J\xEF\xBF\xBDrgen\xEF\xBF\xBD\n"), std::string::npos);
             EXPECT_EQ(r.out.find('\x07'), std::string::npos);
         }},
        {"LicenceNumberIsTrimmedOfBlanksAndNuls",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // The 16-byte licence number at offset 37 holds ten digits, three NULs and three
                 // blanks; both kinds of filler must go.
                 if (fid == Fid::DrivingLicenceInfo) Put(d, 37, {'0', '0', '0', '6', '1', '9', '0', '2', '2', '3', 0, 0, 0, ' ', ' ', ' '});
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             EXPECT_EQ(Driver(Json::parse(r.out))["CardDrivingLicenceInformation"]["DrivingLicenceNumber"], "0006190223");
         }},
        {"MadridAndCryptotech",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // Place records follow a 1-byte pointer and are 10 bytes apart; the nation and
                 // region bytes sit 5 bytes into each record. All records are rewritten, so record
                 // 0 in the output is sure to carry them.
                 if (fid == Fid::Places)
                     for (std::size_t at = 1 + 5; at + 1 < d.size(); at += 10) Put(d, at, {0x0F, 0x0E});  // Spain, Madrid
                 // Byte 8 of EF ICC is the manufacturer code; 0x22 must be shown by its name.
                 if (fid == Fid::Icc) d[8] = 0x22;
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             EXPECT_EQ(Driver(doc)["CardPlaceDailyWorkPeriod"]["PlaceRecords"][0]["DailyWorkPeriodRegion"]["Text"], "Madrid");
             EXPECT_EQ(Driver(doc)["CardIccIdentification"]["CardExtendedSerialNumber"]["ManufacturerCode"]["Text"],
                       "RUE Cryptotech");
         }},
        {"SpanishRegionNamesOnlyForSpain",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // The same region byte 0x0E under another nation must not be named from the
                 // Spanish list. It keeps its value, 14, and shows "<unknown>".
                 if (fid == Fid::Places)
                     for (std::size_t at = 1 + 5; at + 1 < d.size(); at += 10) Put(d, at, {0x0D, 0x0E});  // Germany, 0Eh
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& place = Driver(doc)["CardPlaceDailyWorkPeriod"]["PlaceRecords"][0];
             EXPECT_EQ(place["DailyWorkPeriodRegion"]["Value"], 14);
             EXPECT_EQ(place["DailyWorkPeriodRegion"]["Text"], "<unknown>");
         }},
        {"NoCardNumberIsEmpty",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // Fills 18 bytes from offset 5 of the control activity record with 0xFF. That
                 // marks "no card number", which must print as an empty string, not as 0xFF
                 // characters.
                 if (fid == Fid::ControlActivityData) std::fill(d.begin() + 5, d.begin() + 5 + 18, 0xFF);
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             EXPECT_EQ(Driver(Json::parse(r.out))["CardControlActivityDataRecord"]["ControlCardNumber"]["CardNumber"], "");
         }},
        {"ManualEntryWithoutCard",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // Activity changes are 2 bytes each, so +2 is the high byte of the second change;
                 // OR-ing 0x60 leaves its other bits as they were.
                 if (fid == Fid::DriverActivityData) d[FirstChangeOfOldestDay(d) + 2] |= 0x60;  // second change: c and p set
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& change = FirstDay(doc)["ActivityChangeData"][1];
             EXPECT_EQ(change["CardStatus"]["Value"], 1);
             EXPECT_EQ(change["DrivingStatus"]["Text"], "Known (manual entry)");
         }},
        {"CardOdometersAreNumbers", FileOf([] { return Card([](std::uint16_t, Bytes&) {}); }), true, 0,
         [](const ToolResult& r) {
             // With no edit the card verifies, so this is the one card case with exit 0.
             const Json doc = Json::parse(r.out);
             const Json& vehicle = Driver(doc)["CardVehiclesUsed"]["CardVehicleRecords"][0];
             EXPECT_TRUE(vehicle["VehicleOdometerBegin"].is_number());
             EXPECT_TRUE(vehicle["VehicleOdometerEnd"].is_number());
             EXPECT_TRUE(vehicle["VuDataBlockCounter"].is_number());
         }},
        {"BadActivityTimeIsShownInvalidAndTheDumpGoesOn",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // Only the first change of the oldest day is damaged. The checks show the next
                 // change and later EFs are still decoded, and the error is reported under
                 // Validation.
                 if (fid == Fid::DriverActivityData) Put(d, FirstChangeOfOldestDay(d), {0x07, 0xFF});
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& time = FirstDay(doc)["ActivityChangeData"][0]["TimeOfChange"];
             EXPECT_EQ(time["Raw"], "07FF");
             EXPECT_TRUE(time.contains("Invalid"));
             EXPECT_TRUE(FirstDay(doc)["ActivityChangeData"][1]["TimeOfChange"]["Text"].is_string());
             EXPECT_FALSE(Driver(doc)["CardVehiclesUsed"].is_null());
             EXPECT_FALSE(doc["Validation"].empty());
         }},
        {"CounterDigitsThatAreNotDecimalAreShownInvalid",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // Offset 29 within the first vehicle record, after the 2-byte pointer. 0x0ABC
                 // holds the digits A, B and C, which are not decimal.
                 if (fid == Fid::VehiclesUsed) Put(d, 2 + 29, {0x0A, 0xBC});  // first record's block counter
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& vehicles = Driver(doc)["CardVehiclesUsed"]["CardVehicleRecords"];
             // Exactly one record must show the raw counter while the others stay numbers. This
             // proves the error stays with the edited record.
             const auto invalid = std::count_if(vehicles.begin(), vehicles.end(), [](const Json& v) {
                 return v["VuDataBlockCounter"].is_object() && v["VuDataBlockCounter"]["Raw"] == "0ABC";
             });
             EXPECT_EQ(invalid, 1);
             EXPECT_TRUE(std::any_of(vehicles.begin(), vehicles.end(), [](const Json& v) { return v["VuDataBlockCounter"].is_number(); }));
         }},
        // Values the data dictionary does not allow are field errors; the rest of the file is shown.
        {"CardOdometerAboveRangeIsAFieldError",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // The first vehicle record begins after the 2-byte pointer, so offset 2 is its
                 // odometer begin.
                 if (fid == Fid::VehiclesUsed) Put(d, 2, {0x98, 0x96, 0x80});  // first record's odometer begin
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& vehicles = Driver(doc)["CardVehiclesUsed"]["CardVehicleRecords"];
             ExpectFieldError(doc, vehicles[0]["VehicleOdometerBegin"], "989680", "10000000 outside 0..9999999 km");
             EXPECT_TRUE(vehicles[0]["VehicleOdometerEnd"].is_number());
             EXPECT_FALSE(Days(doc).empty());
         }},
        {"VuCalibrationOdometerAboveRangeIsAFieldError", FileOf([] { return VuWithOdometerAboveRange(true); }), true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& calibrations = doc["Vu"]["TechnicalData"]["VuCalibrationData"];
             // Asserted first so the index 0 below is in range.
             ASSERT_EQ(calibrations.size(), 2u);
             ExpectFieldError(doc, calibrations[0]["OldOdometerValue"], "989680", "outside 0..9999999 km");
             // Only the old odometer was overwritten; the new one still reads the stock 5 km.
             EXPECT_EQ(calibrations[0]["NewOdometerValue"], 5);
         }},
        {"VuInsertionOdometerAboveRangeIsAFieldError", FileOf([] { return VuWithOdometerAboveRange(false); }), true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& insertion = doc["Vu"]["Activities"][0]["VuCardIWData"][0];
             ExpectFieldError(doc, insertion["VehicleOdometerValueAtInsertion"], "989680", "outside 0..9999999 km");
             // The withdrawal odometer, outside the overwritten bytes, still decodes.
             EXPECT_EQ(insertion["VehicleOdometerValueAtWithdrawal"], 100090);
         }},
        {"Vu2OdometerAboveRangeIsAFieldError",
         FileOf([] { return Vu2With(0x32, VYTachoData::Gen2::kVuCardIWRecord, {{"vehicleOdometerValueAtInsertion", {0xFF, 0xFF, 0xFE}}}); }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& insertion = FirstRecord(doc, "VuCardIWRecord");
             // FFFFFE is one below the FFFFFF that stands for "not available" (see
             // Vu2TimeAndOdometerNotAvailable). It must be a range error, not a null.
             ExpectFieldError(doc, insertion["vehicleOdometerValueAtInsertion"], "FFFFFE", "16777214 outside 0..9999999 km");
             EXPECT_TRUE(insertion["vehicleOdometerValueAtWithdrawal"].is_number());
         }},
        {"Vu2GnssAccuracyOutOfRangeIsAFieldError",
         FileOf([] { return Vu2With(0x32, VYTachoData::Gen2::kVuGNSSADRecord, {{"gnssPlaceAuthRecord.gnssAccuracy", {0}}}); }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             // An accuracy of 0 lies below the allowed 1..100.
             ExpectFieldError(doc, FirstRecord(doc, "VuGNSSADRecordV2")["gnssPlaceAuthRecord"]["gnssAccuracy"], "00",
                              "0 outside 1..100");
         }},
        // A damaged stretch of the activity buffer loses only the days it covers.
        {"DamagedActivityBufferKeepsTheOtherDays",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // Overwrites the first six header bytes of the third day record, which the check
                 // shows is 2024-01-03. That day is lost, and the days on either side must still
                 // decode.
                 if (fid == Fid::DriverActivityData) std::fill_n(d.begin() + static_cast<std::ptrdiff_t>(DayRecordAt(d, 2)), 6, 0xFF);
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& days = Days(doc);
             // Asserted so the indexed days below exist.
             ASSERT_GT(days.size(), 4u);
             EXPECT_EQ(days[1]["ActivityRecordDate"]["Text"], "2024-01-02 00:00:00");
             EXPECT_EQ(days[2]["ActivityRecordDate"]["Text"], "2024-01-04 00:00:00");
             const Json& damage = Driver(doc)["CardDriverActivity"]["DamagedDayRecords"];
             ExpectFieldError(doc, damage, "FFFFFFFFFFFF", "days after 2024-01-02 and before 2024-01-04 are lost");
         }},
        {"NewestDayRecordDamaged",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // Damages the header at the newest-record pointer in bytes 2–3. The walk from the
                 // oldest pointer must still yield the earlier days, starting at 2024-01-01.
                 if (fid == Fid::DriverActivityData)
                     std::fill_n(d.begin() + 4 + (d[2] << 8 | d[3]), 4, 0xFF);  // the header the newest pointer names
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             EXPECT_GT(Days(doc).size(), 2u);
             EXPECT_EQ(Days(doc)[0]["ActivityRecordDate"]["Text"], "2024-01-01 00:00:00");
             EXPECT_NE(Driver(doc)["CardDriverActivity"]["DamagedDayRecords"].value("Invalid", "").find("are lost"),
                       std::string::npos);
         }},
        // Coordinates in degrees beside their stored value; "not available" markers are null.
        {"Vu2CoordinatesInDegrees",
         FileOf([] {
             // The degree values fit reading each number as degrees and minutes in thousandths:
             // 51427 is 51° 42.7′, or 51.71167°, and −1234 is −1° 23.4′, or −1.39°. No field error
             // is counted, even though the broken signature still gives exit 1.
             return Vu2With(0x32, VYTachoData::Gen2::kVuGNSSADRecord, {{"gnssPlaceAuthRecord.geoCoordinates", {0x00, 0xC8, 0xE3, 0xFF, 0xFB, 0x2E}}});  // 51427, -1234
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& at = FirstRecord(doc, "VuGNSSADRecordV2")["gnssPlaceAuthRecord"]["geoCoordinates"];
             EXPECT_EQ(at["latitude"]["Value"], 51427);
             EXPECT_DOUBLE_EQ(at["latitude"]["Degrees"].get<double>(), 51.71167);
             EXPECT_EQ(at["longitude"]["Value"], -1234);
             EXPECT_DOUBLE_EQ(at["longitude"]["Degrees"].get<double>(), -1.39);
             EXPECT_FALSE(doc.contains("FieldErrors"));
         }},
        {"Vu2CoordinatesAsText",
         FileOf([] {
             // The text form rounds to four decimals. A negative latitude becomes S and a positive
             // longitude E, with the stored value in parentheses.
             return Vu2With(0x32, VYTachoData::Gen2::kVuGNSSADRecord, {{"gnssPlaceAuthRecord.geoCoordinates", {0xFF, 0x37, 0x1D, 0x00, 0xC8, 0xE3}}});  // -51427, 51427
         }),
         false, 1,
         [](const ToolResult& r) {
             EXPECT_NE(r.out.find("latitude: 51.7117\u00B0 S (-51427)\n"), std::string::npos) << r.out;
             EXPECT_NE(r.out.find("longitude: 51.7117\u00B0 E (51427)\n"), std::string::npos);
         }},
        {"Vu2UnknownPositionAndAbsentValuesAreNull",
         FileOf([] {
             // 0x7FFFFF in both coordinates must print null rather than a far-off position.
             return Vu2With(0x32, VYTachoData::Gen2::kVuGNSSADRecord, {{"gnssPlaceAuthRecord.geoCoordinates", {0x7F, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF}}});
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& at = FirstRecord(doc, "VuGNSSADRecordV2")["gnssPlaceAuthRecord"]["geoCoordinates"];
             EXPECT_TRUE(at["latitude"].is_null());
             EXPECT_TRUE(at["longitude"].is_null());
         }},
        {"Vu2TimeAndOdometerNotAvailable",
         FileOf([] {
             // All-ones time and odometer are "not available" markers and must print null without
             // being counted as field errors.
             return Vu2With(0x32, VYTachoData::Gen2::kVuCardIWRecord,
                            {{"cardWithdrawalTime", {0xFF, 0xFF, 0xFF, 0xFF}}, {"vehicleOdometerValueAtWithdrawal", {0xFF, 0xFF, 0xFF}}});
         }),
         true, 1,  // the changed block's signature no longer verifies
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& insertion = FirstRecord(doc, "VuCardIWRecord");
             EXPECT_TRUE(insertion["cardWithdrawalTime"].is_null());
             EXPECT_TRUE(insertion["vehicleOdometerValueAtWithdrawal"].is_null());
             EXPECT_FALSE(doc.contains("FieldErrors"));
         }},
        {"CardTimeNotAvailableIsNull",
         FileOf([] {
             return Card([](std::uint16_t fid, Bytes& d) {
                 // The end time lies 4 bytes into the first event record, after the 1-byte
                 // pointer. Any event may match because the output order need not follow the
                 // stored order.
                 if (fid == Fid::EventsData) Put(d, 1 + 4, {0xFF, 0xFF, 0xFF, 0xFF});  // first event's end time
             });
         }),
         true, 1,
         [](const ToolResult& r) {
             const Json doc = Json::parse(r.out);
             const Json& events = Driver(doc)["CardEventData"]["CardEventRecords"];
             EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const Json& e) { return e["EventEndTime"].is_null(); }));
             EXPECT_FALSE(doc.contains("FieldErrors"));
         }},
        {"ContainerSerialOfNulsIsEmpty", FileOf(ContainerWithNulSerial), true, 0,
         [](const ToolResult& r) { EXPECT_EQ(Json::parse(r.out)["VYInfo"]["Serial"], ""); }},
        {"CutCardListsTheCutEntryAsInvalid",
         FileOf([] {
             // Cutting the file at 10000 bytes leaves the activity EF without its signature entry,
             // and that entry alone must be listed as invalid.
             Bytes file = CardSynth(TestPki::Builtin(), {}).File();
             file.resize(10000);
             return file;
         }),
         false, 1, [](const ToolResult& r) { EXPECT_NE(r.out.find("  CardDriverActivity: INVALID test, signature missing\n"), std::string::npos) << r.out; }},
        {"CardWithoutSignaturesIsUnsigned", FileOf([] { return Card([](std::uint16_t, Bytes&) {}, false); }), false, 1,
         [](const ToolResult& r) { EXPECT_EQ(LastLine(r.out), "Validation: unsigned (no signatures)"); }},
        {"VuWithoutCertificatesIsUnsigned",
         FileOf([] {
             const VuSynth synth(TestPki::Builtin(), VuOptions());
             const auto& blocks = synth.Blocks();
             // Only the fourth-from-last and last blocks are joined, so no certificate block is
             // present.
             return VuSynth::Join({blocks[blocks.size() - 4], blocks.back()}, true);  // 12h and 15h
         }),
         true, 1, [](const ToolResult& r) { EXPECT_EQ(Json::parse(r.out)["Unsigned"], "no certificates"); }},
        {"EmptyFile", FileOf([] { return Bytes{}; }), false, 2,
         [](const ToolResult& r) {
             EXPECT_NE(r.err.find("is empty"), std::string::npos) << r.err;
             EXPECT_TRUE(r.out.empty());
         }},
        {"Directory", [](const fs::path& dir) { return dir; }, false, 2,
         [](const ToolResult& r) { EXPECT_NE(r.err.find("is a directory"), std::string::npos) << r.err; }},
        {"HugeSparseFileIsRefusedUnread",
         [](const fs::path& dir) {
             const fs::path path = dir / "huge";
             // ftruncate grows the file to 2 GiB without writing data. The tool must refuse it by
             // its size, over the 16777216-byte limit.
             const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
             EXPECT_EQ(ftruncate(fd, 2LL << 30), 0);
             close(fd);
             return path;
         },
         false, 2, [](const ToolResult& r) { EXPECT_NE(r.err.find("is larger than 16777216 bytes"), std::string::npos) << r.err; }},
        {"EndlessDeviceEndsWithAClearError", [](const fs::path&) { return fs::path("/dev/zero"); }, false, 2,
         [](const ToolResult& r) { EXPECT_NE(r.err.find("is larger than"), std::string::npos) << r.err; }},
    };
}

// Lets gtest print a case by its name instead of the bytes of its std::function members.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DumpReadings : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, giving each test a fresh directory for its input.
        std::string pattern = (fs::temp_directory_path() / "tachodump-readings-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    // Removes the input file along with the directory, so no case leaves files behind.
    void TearDown() override { fs::remove_all(dir_); }

    // Kept alive for each test's whole run, alongside the directory.
    ScopedTestRegistry registry_;
    fs::path dir_;
};

TEST_P(DumpReadings, ShowsWhatTheFileHolds) {
    const Case& c = GetParam();
    std::vector<std::string> args;
    if (c.json) args.push_back("--json");
    // The input is written only now, inside this test's own directory.
    args.push_back(c.input(dir_).string());
    const ToolResult r = RunTool(TACHODUMP_EXE, args);
    // ASSERT, so a wrong exit status stops the test before the checks read output that may not be
    // there; stderr is shown with the failure.
    ASSERT_EQ(r.exitCode, c.exitCode) << r.err;
    c.check(r);
}

// Each case name becomes the test name, so names must be unique and may use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DumpReadings, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace tachodump
