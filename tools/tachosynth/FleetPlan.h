#pragma once
// The plan of a synthetic fleet: who drives which vehicle on which day,
// when each card and vehicle unit is downloaded, and the deliberate faults
// (a card and a VU downloaded with a gap, a card and a VU overdue at the
// end), so that tests can check what an archive must find.
#include <cstdint>
#include <string>
#include <vector>

namespace tachosynth {

struct FleetOptions {
    int drivers = 4, vehicles = 3, months = 3;
    std::uint32_t firstDay = 1704067200;  // 2024-01-01, a Monday
};

// One driver's day at work, in minutes after midnight UTC.
struct Shift {
    int begin = 0, drive1 = 0, breakLength = 45, drive2 = 0, work = 0;
    int End() const { return begin + drive1 + breakLength + drive2 + work; }
    int Driving() const { return drive1 + drive2; }
};

struct FleetDriver {
    std::string cardNumber;  // 16 characters: driver identification and the two indices
    std::string surname, firstNames;
    int vehicle = 0, shift = 0;        // which vehicle, early (0) or late (1) shift
    std::vector<std::int64_t> downloads;  // day numbers after firstDay
};

struct FleetVehicle {
    std::string vin, registration;
    std::vector<std::int64_t> downloads;   // day numbers
    std::vector<std::int64_t> firstDays;   // first day each download holds
};

class FleetPlan {
public:
    explicit FleetPlan(const FleetOptions& options);

    const FleetOptions& Options() const { return o_; }
    int Days() const { return o_.months * 30; }
    const std::vector<FleetDriver>& Drivers() const { return drivers_; }
    const std::vector<FleetVehicle>& Vehicles() const { return vehicles_; }
    // Whether driver d works on day (day number), and how.
    bool Works(int d, std::int64_t day) const;
    Shift ShiftOf(int d, std::int64_t day) const;
    // The vehicle's odometer (km) at the start of a day, and when driver d's
    // shift begins: a kilometre a minute of driving.
    std::uint32_t OdometerAt(int v, std::int64_t day) const;
    std::uint32_t OdometerAtShift(int d, std::int64_t day) const;
    // Days of card history a download holds.
    static constexpr int kCardHistoryDays = 56;
    static constexpr int kDownloadMinute = 23 * 60 + 50;

    // The deliberate faults, by index (-1 where the fleet is too small).
    int gapDriver = -1, overdueDriver = -1, gapVehicle = -1, overdueVehicle = -1;

private:
    FleetOptions o_;
    std::vector<FleetDriver> drivers_;
    std::vector<FleetVehicle> vehicles_;
    std::vector<std::vector<std::uint32_t>> odometers_;  // per vehicle and day
};

}  // namespace tachosynth
