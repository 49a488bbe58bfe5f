#include "FleetPlan.h"

#include <algorithm>
#include <stdexcept>

namespace tachosynth {

namespace {

// A fixed mix of the numbers: the same fleet on every run and machine.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

constexpr const char* kSurnames[] = {"Becker", "Hoffmann", "Schulz", "Koch", "Richter", "Wolf", "Neumann", "Schwarz",
                                     "Braun", "Zimmermann", "Hartmann", "Lange", "Krause", "Werner", "Lehmann", "Maier"};
constexpr const char* kFirstNames[] = {"Anna", "Ben", "Clara", "David", "Emma", "Felix", "Greta", "Hannes", "Ida", "Jonas", "Lea"};

}  // namespace

FleetPlan::FleetPlan(const FleetOptions& o) : o_(o) {
    if (o.drivers < 1 || o.vehicles < 1 || o.months < 1 || o.months > 60)
        throw std::invalid_argument("a fleet needs drivers, vehicles and 1..60 months");
    if (o.drivers > 2 * o.vehicles) throw std::invalid_argument("at most two drivers (two shifts) per vehicle");
    // The faults need room: a few downloads before them, and the end after.
    if (o.drivers >= 3 && o.months >= 5) gapDriver = 1, overdueDriver = 2;
    if (o.vehicles >= 3 && o.months >= 7) gapVehicle = 1, overdueVehicle = 2;
    const int days = Days();
    for (int d = 0; d < o.drivers; ++d) {
        FleetDriver driver;
        char number[32];
        std::snprintf(number, sizeof number, "DF%012d00", 100000 + d);
        driver.cardNumber = number;
        driver.surname = kSurnames[d % std::size(kSurnames)];
        driver.firstNames = kFirstNames[(d / std::size(kSurnames)) % std::size(kFirstNames)];
        driver.vehicle = d % o.vehicles;
        driver.shift = d / o.vehicles;
        // Every 3 to 4 weeks; the gap driver once after ten weeks, the
        // overdue driver not in the last 45 days.
        const int last = d == overdueDriver ? days - 45 : days - 1;
        std::int64_t day = std::min<std::int64_t>(21 + Mix(d, 1) % 8, days - 1);
        for (int n = 0; day <= last; ++n) {
            driver.downloads.push_back(day);
            day += d == gapDriver && n == 1 ? 70 : 21 + Mix(d, 2, n) % 8;
        }
        drivers_.push_back(std::move(driver));
    }
    for (int v = 0; v < o.vehicles; ++v) {
        FleetVehicle vehicle;
        char text[32];
        std::snprintf(text, sizeof text, "WVYF%013d", 500000 + v);
        vehicle.vin = text;
        std::snprintf(text, sizeof text, "HB-F %04d", v + 1);
        vehicle.registration = text;
        // Every 2 to 3 months, each download from the day of the one before;
        // the gap vehicle's second download starts 10 days late, the overdue
        // one is not downloaded in the last 100 days.
        const int last = v == overdueVehicle ? days - 100 : days - 1;
        std::int64_t day = std::min<std::int64_t>(60 + Mix(v, 3) % 31, days - 1), from = 0;
        for (int n = 0; day <= last; ++n) {
            vehicle.downloads.push_back(day);
            vehicle.firstDays.push_back(v == gapVehicle && n == 1 ? from + 10 : from);
            from = day;
            day += 60 + Mix(v, 4, n) % 31;
        }
        vehicles_.push_back(std::move(vehicle));
    }
    odometers_.assign(static_cast<std::size_t>(o.vehicles), std::vector<std::uint32_t>(static_cast<std::size_t>(days) + 1));
    for (int v = 0; v < o.vehicles; ++v) odometers_[static_cast<std::size_t>(v)][0] = 100000 + static_cast<std::uint32_t>(v) * 1000;
    for (int day = 0; day < days; ++day) {
        for (int v = 0; v < o.vehicles; ++v) odometers_[static_cast<std::size_t>(v)][static_cast<std::size_t>(day) + 1] = odometers_[static_cast<std::size_t>(v)][static_cast<std::size_t>(day)];
        for (int d = 0; d < o.drivers; ++d)
            if (Works(d, day)) odometers_[static_cast<std::size_t>(drivers_[static_cast<std::size_t>(d)].vehicle)][static_cast<std::size_t>(day) + 1] += static_cast<std::uint32_t>(ShiftOf(d, day).Driving());
    }
}

std::uint32_t FleetPlan::OdometerAt(int v, std::int64_t day) const {
    return odometers_.at(static_cast<std::size_t>(v)).at(static_cast<std::size_t>(std::clamp<std::int64_t>(day, 0, Days())));
}

std::uint32_t FleetPlan::OdometerAtShift(int d, std::int64_t day) const {
    const FleetDriver& driver = drivers_[static_cast<std::size_t>(d)];
    std::uint32_t km = OdometerAt(driver.vehicle, day);
    // The early shift's driving comes first.
    if (driver.shift == 1 && d >= o_.vehicles && Works(d - o_.vehicles, day)) km += static_cast<std::uint32_t>(ShiftOf(d - o_.vehicles, day).Driving());
    return km;
}

bool FleetPlan::Works(int d, std::int64_t day) const {
    const std::int64_t weekday = day % 7;  // 0: Monday
    return weekday < 5 && day < Days() && Mix(d, 5, static_cast<std::uint32_t>(day)) % 23 != 0;  // now and then a day off
}

Shift FleetPlan::ShiftOf(int d, std::int64_t day) const {
    const std::uint32_t h = Mix(d, 6, static_cast<std::uint32_t>(day));
    Shift s;
    s.begin = drivers_[static_cast<std::size_t>(d)].shift ? 14 * 60 + 5 : 5 * 60;  // the late shift ends by 23:05
    s.drive1 = 120 + static_cast<int>(h % 150);           // up to 4.5 h before the break
    s.drive2 = 60 + static_cast<int>((h >> 8) % 120);
    s.work = 15 + static_cast<int>((h >> 16) % 30);
    return s;
}

}  // namespace tachosynth
