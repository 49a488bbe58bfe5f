#pragma once
// How the day charts of every report format draw the activities: a 24-hour
// bar with each activity at the level a tachograph printout uses (driving
// highest, rest lowest), in one colour each, with its printout symbol.
namespace corvane::analysis {

inline constexpr int kBarWidth = 1440;  // one unit per minute
inline constexpr int kBarHeight = 40;

struct Style {
    const char* colour;
    const char* symbol;  // SVG path of the printout symbol in a 12 x 12 box
    int top;             // level on the bar
};
// By Activity: rest (bed), availability (box with diagonal), work (crossed
// hammers), driving (steering wheel), unknown (question mark).
inline constexpr Style kStyles[] = {
    {"#3a9b3a", "M1 4v7M1 9h10v2M3 8V6h3v2M7 8V6h4v2", 30},
    {"#2f6db5", "M1.5 1.5h9v9h-9zM1.5 10.5l9-9", 22},
    {"#f0a020", "M2 10L10 2M10 10L2 2M1 1l2 -0.5 1 1.5M11 1l-2 -0.5 -1 1.5", 14},
    {"#d23c2c", "M6 1a5 5 0 1 0 0.01 0zM6 4.5a1.5 1.5 0 1 0 0.01 0zM1 6h3.5M7.5 6H11M6 7.5V11", 4},
    {"#b8b8b8", "M3.5 4a2.5 2.5 0 1 1 3.5 2.3c-1 0.5-1 1-1 2.2M6 10v1.5", 34},
};
}  // namespace corvane::analysis
