#pragma once
// The neutral model every input source is turned into: per driver, what was
// done when, in which vehicle, and what was recorded around it. Times are
// seconds since 1970-01-01 00:00 UTC, as the recording equipment keeps them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::analysis {

using Time = std::int64_t;
constexpr Time kMinute = 60;
constexpr Time kHour = 3600;
constexpr Time kDay = 86400;
// 00:00 UTC of the day holding t.
constexpr Time UtcDayStart(Time t) { return t - ((t % kDay) + kDay) % kDay; }

// The four recorded activities in the order of their 2-bit code, then the
// time the data does not tell: card not inserted and nothing entered by hand.
enum class Activity : std::uint8_t { Rest = 0, Availability = 1, Work = 2, Driving = 3, Unknown = 4 };
constexpr int kActivityCount = 5;

struct Period {
    Time begin = 0, end = 0;
    Activity activity = Activity::Unknown;
    bool crew = false;    // more than one driver on board
    bool manual = false;  // entered by hand while the card was out
    std::string vehicle;  // registration, where known
    bool coDriver = false;  // recorded in the co-driver slot
    Time Length() const { return end - begin; }
};

// Where a daily work period began or ended.
struct Place {
    Time time = 0;
    bool begin = true;
    int country = 0;  // NationNumeric code
    int region = 0;
    std::optional<std::int32_t> odometer;
};

// Specific conditions, by their code: 1/2 out of scope begin/end, 3 ferry or
// train crossing (begin), 4 its end where the equipment records one.
struct Condition {
    Time time = 0;
    int type = 0;
};
constexpr int kOutOfScopeBegin = 1, kOutOfScopeEnd = 2, kFerryTrainBegin = 3, kFerryTrainEnd = 4;

// An event or a fault, by its EventFaultType code.
struct Incident {
    Time begin = 0, end = 0;
    int type = 0;
    bool fault = false;
    std::string vehicle;
};

struct VehicleUse {
    Time begin = 0, end = 0;
    std::string registration;
    std::optional<std::int32_t> odometerBegin, odometerEnd;
};

// Distance driven, attributed to the moment `at`. A card records it per day;
// other sources give it per session. Card figures take precedence per day.
struct Distance {
    Time at = 0;
    std::int32_t km = 0;
    bool fromCard = false;
};

// Recorded data that contradicts itself: the day it concerns cannot be read
// as recorded, so limits that depend on it are undecided. ApplicationsDisagree
// only says which record was used; DrivingWithoutCard is the vehicle moving
// with the driver slot empty; FilesDisagree: two files record different
// activities for the same time (the one recorded first in time is used).
enum class ProblemKind { TimeBackwards, DuplicateDay, DayTooLong, ApplicationsDisagree, DrivingWithoutCard, FilesDisagree };
struct DataProblem {
    Time begin = 0, end = 0;
    ProblemKind kind = ProblemKind::TimeBackwards;
    std::string source;
    bool Decisive() const { return kind != ProblemKind::ApplicationsDisagree && kind != ProblemKind::DrivingWithoutCard; }
};

// An input file and whether its signatures hold.
enum class SignatureState { Valid, Invalid, Unsigned };
struct FileCheck {
    std::string file;
    SignatureState state = SignatureState::Unsigned;
    std::string detail;  // the part that failed, or why it is unsigned
};

struct DriverTimeline {
    std::string id;    // issuing nation and driver identification (card number without its indices)
    std::string name;  // "Surname, First names"
    std::string cardNumber;
    std::vector<Period> periods;  // after Normalise: sorted, disjoint, gaps filled with Unknown
    std::vector<Place> places;
    std::vector<Condition> conditions;
    std::vector<Incident> incidents;
    std::vector<VehicleUse> vehicles;
    std::vector<Distance> distances;
    std::vector<DataProblem> problems;
    std::vector<std::string> sources;  // the files the data came from
    // A card slot of a vehicle unit rather than a driver: whatever was
    // recorded in the slot, by whichever card or none. Not checked against
    // the drivers' hours rules.
    bool cardSlot = false;

    Time Begin() const { return periods.empty() ? 0 : periods.front().begin; }
    Time End() const { return periods.empty() ? 0 : periods.back().end; }
};

}  // namespace corvane::analysis
