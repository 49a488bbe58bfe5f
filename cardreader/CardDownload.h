#pragma once
// The download of a tachograph card: the common EFs of the master file,
// then each tachograph application the card has, every EF read whole and the
// signed ones signed by the card. Which EFs are read follows the card type
// in the application's EF Application_Identification.
#include <cstddef>
#include <functional>
#include <string>

#include "CardImage.h"
#include "PcscReader.h"

namespace cardreader {

struct DownloadProgress {
    std::string application;  // "" for the master file
    std::string file;         // "Driver_Activity_Data"
    std::uint16_t fid = 0;
    std::size_t fileBytes = 0;   // of this EF so far
    std::size_t totalBytes = 0;  // of every EF so far
};

struct DownloadOptions {
    std::uint8_t chunk = 0xFF;  // bytes asked for per READ BINARY
    // After reading: note the download on the card (NoteDownload). A program
    // that files the data first leaves this off and notes once it is filed.
    bool markDownloaded = true;
    std::function<void(const DownloadProgress&)> progress;
};

// Raises CardError: Refused names the command and the status word,
// NotTachograph a card without DF Tachograph, Incomplete an EF or signature
// whose length is not that of the card type (EfSizes.h), with the status
// word that ended the EF; PC/SC failures as they come. Nothing is marked on
// a card whose download failed. A card that refuses the download mark, or
// goes, once everything is read still gives its data.
CardImage DownloadCard(PcscCard& card, const DownloadOptions& options = {});

// Notes a whole download on the card, as a download station does: EF
// Card_Download of each application read (a driver card's LastCardDownload,
// a workshop card's calibration counter). A card that refuses, or goes, is
// left as it is. The image keeps the data as it was read.
void NoteDownload(PcscCard& card, const CardImage& image);

}  // namespace cardreader
