/*
 * Walks the entries of a card file and repairs the EF lengths some downloads state one byte too
 * large, before the content is cut out.
 */
#include "CardEntry.h"

#include <string>

#include "values/TachoError.h"

namespace VYTachoData {

// Each case tests for one byte beyond the EF's known size or record grid: an EventsData length of
// 49 is 2 times 24 plus 1, so 48 is returned; the length guards keep VehiclesUsed and Places from
// underflowing.
std::size_t CorrectedLength(std::uint16_t fid, std::size_t length) {
    auto oneLessIf = [length](bool tooLong) { return tooLong ? length - 1 : length; };
    switch (fid) {
        case CardFid::EventsData:
        case CardFid::FaultsData: return oneLessIf(length % 24 == 1);
        case CardFid::DriverActivityData: return oneLessIf(length % 2 == 1);
        case CardFid::VehiclesUsed: return oneLessIf(length >= 2 && (length - 2) % 31 == 1);
        case CardFid::Places: return oneLessIf(length >= 1 && (length - 1) % 10 == 1);
        case CardFid::CurrentUsage: return oneLessIf(length == 20);
        case CardFid::ControlActivityData: return oneLessIf(length == 47);
        case CardFid::Identification: return oneLessIf(length == 144);
        case CardFid::DrivingLicenceInfo: return oneLessIf(length == 54);
        case CardFid::SpecificConditions: return oneLessIf(length == 281);
        case CardFid::CardCertificate:
        case CardFid::CaCertificate: return oneLessIf(length == 195);
        default: return length;
    }
}

void ForEachCardEntry(ByteView file, const std::function<void(const CardEntry&)>& visit) {
    constexpr std::size_t kHeader = 5;
    std::size_t position = 0;
    while (position < file.size()) {
        // Fewer than 5 bytes left cannot hold a header, so decoding ends with an error.
        if (file.size() - position < kHeader)
            throw TachoError(kInvalidFileFormat, "card entry header cut off at offset " + std::to_string(position));
        CardEntry entry;
        entry.offset = position;
        entry.fid = static_cast<std::uint16_t>(file[position] << 8 | file[position + 1]);
        entry.type = file[position + 2];
        std::size_t length = static_cast<std::size_t>(file[position + 3] << 8 | file[position + 4]);
        if (entry.IsData()) length = CorrectedLength(entry.fid, length);
        entry.content = Mid(file, position + kHeader, length);
        // Advances by the corrected length even when the content was cut short, so a cut final
        // entry ends the loop.
        position += kHeader + length;
        visit(entry);
    }
}

}  // namespace VYTachoData
