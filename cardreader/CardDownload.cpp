#include "CardDownload.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "CardError.h"
#include "EfSizes.h"
#include "TachographFiles.h"

namespace cardreader {
namespace {

[[noreturn]] void Refused(const Bytes& command, std::uint16_t sw) {
    throw CardError(Failure::Refused, "the card refused " + CommandName(command) + " with status " + SwText(sw));
}

std::string FidText(std::uint16_t fid) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", fid);
    return text;
}

// "Tachograph/Driver_Activity_Data (0504)"
std::string FileName(const TachographApplication* app, const EfSpec& ef) {
    return (app ? std::string(app->name) + "/" : std::string()) + std::string(ef.name) + " (" + FidText(ef.fid) + ")";
}

std::string CardTypeText(std::uint8_t cardType) {
    static const char* const kTypes[] = {"", "driver", "workshop", "control", "company"};
    return cardType <= 4 ? kTypes[cardType] : "";
}

std::string ByteCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

std::string SizeText(const SizeRange& size) {
    return size.Exact() ? ByteCount(size.min) : std::to_string(size.min) + " to " + ByteCount(size.max);
}

// Offsets up to 32,767 fit READ BINARY's parameters; beyond, the offset goes
// into a data object of READ BINARY with the odd instruction byte.
constexpr std::size_t kLongestEvenOffset = 0x7FFF;

class Download {
public:
    Download(PcscCard& card, const DownloadOptions& options) : card_(card), options_(options) {}

    CardImage Run() {
        Expect(Command::SelectMf());
        for (const EfSpec& ef : CommonFiles()) ReadEf(ef, nullptr, 0, 0);
        bool first = true;
        for (const TachographApplication& app : TachographApplications()) {
            const Bytes select = Command::SelectAid(app.aid);
            const Response r = card_.Transmit(select);
            if (r.sw == Sw::FileNotFound) {
                // Every card has DF Tachograph; only second-generation cards DF Tachograph_G2.
                if (first) throw CardError(Failure::NotTachograph, "the card is not a tachograph card");
                continue;
            }
            if (!r.Ok()) Refused(select, r.sw);
            ReadApplication(app);
            first = false;
        }
        // Only a whole download is noted on the card: every EF above has the
        // length its card type gives it, every signature that of the card's key.
        if (options_.markDownloaded) NoteDownload(card_, image_);
        return std::move(image_);
    }

private:
    Response Expect(const Bytes& command) {
        Response r = card_.Transmit(command);
        if (!r.Ok()) Refused(command, r.sw);
        return r;
    }

    // The application's Application_Identification comes first: its card
    // type decides which EFs follow and how long they are.
    void ReadApplication(const TachographApplication& app) {
        const std::size_t begin = image_.size();
        const EfSpec& identification = app.files.front();
        const std::size_t at = ReadEf(identification, &app, 0, 0);
        const Bytes& data = image_[at].data;
        const std::uint8_t cardType = data.empty() ? 0 : data.front();
        if (cardType < 1 || cardType > 4)
            throw CardError(Failure::Incomplete, FileName(&app, identification) + " names no known card type");
        CheckSize(&app, identification, cardType, at, 0);
        CheckStatedSizes(app, cardType, at);
        for (const EfSpec& ef : app.files.subspan(1))
            if (CarriedBy(ef, cardType)) ReadEf(ef, &app, cardType, at);
        CheckSignatures(app, cardType, begin);
    }

    // Appends the EF (and its signature) to the image and returns the index of
    // its data entry; SIZE_MAX when an optional EF is missing. identification:
    // the index of the application's Application_Identification, once read.
    std::size_t ReadEf(const EfSpec& ef, const TachographApplication* app, std::uint8_t cardType,
                       std::size_t identification) {
        const Bytes select = Command::SelectEf(ef.fid);
        const Response selected = card_.Transmit(select);
        if (selected.sw == Sw::FileNotFound && ef.optional) return SIZE_MAX;
        if (!selected.Ok()) Refused(select, selected.sw);
        if (ef.isSigned) Expect(Command::PerformHashOfFile());

        const std::optional<SizeRange> allowed = Allowed(app, ef, cardType, identification);
        // Without a known size: up to one byte more than a card file can hold, to tell.
        const std::size_t limit = allowed ? allowed->max : kLongestCardFileEntry + 1;
        DownloadProgress progress{app ? std::string(app->name) : std::string(), std::string(ef.name), ef.fid, 0, total_};
        Bytes data;
        end_ = 0;
        // Until the size is reached or the card says the file ends; a card
        // that gives fewer bytes than asked is asked again from there.
        while (data.size() < limit) {
            const auto want = static_cast<std::uint8_t>(std::min<std::size_t>(limit - data.size(), options_.chunk));
            const std::size_t before = data.size();
            const std::uint16_t sw = ReadAt(data, want);
            if (data.size() > before) {
                progress.fileBytes = data.size();
                progress.totalBytes = total_ + data.size();
                if (options_.progress) options_.progress(progress);
            }
            if (sw != Sw::Ok || data.size() == before) {
                end_ = sw;
                break;
            }
        }
        if (data.size() > kLongestCardFileEntry)
            throw CardError(Failure::Incomplete, FileName(app, ef) + " is longer than " + ByteCount(kLongestCardFileEntry) +
                                                     ", the most a card file can record of one EF (a limit of the "
                                                     "card file format, not of the card)");
        total_ += data.size();
        image_.push_back({ef.fid, app ? app->dataTag : std::uint8_t{0}, std::move(data)});
        const std::size_t at = image_.size() - 1;
        if (allowed) CheckSize(app, ef, cardType, at, identification);
        if (ef.isSigned) {
            // Le 00: as long as the card's key makes it (128 bytes for RSA-1024).
            Response signature = Expect(Command::ComputeDigitalSignature(0x00));
            image_.push_back({ef.fid, static_cast<std::uint8_t>(app->dataTag + 1), std::move(signature.data)});
        }
        return at;
    }

    // Appends what one READ BINARY at the end of `data` gives: its status
    // word (9000, or the 6282 / 6B00 that end the file).
    std::uint16_t ReadAt(Bytes& data, std::uint8_t want) {
        const std::size_t offset = data.size();
        const bool odd = offset > kLongestEvenOffset;
        // The odd form's answer wraps the data in 53 L (L up to 3 bytes).
        const Bytes read = odd ? Command::ReadBinaryOdd(static_cast<std::uint32_t>(offset),
                                                        static_cast<std::uint8_t>(std::min(want + 4, 0xFF)))
                               : Command::ReadBinary(static_cast<std::uint16_t>(offset), want);
        const Response r = card_.Transmit(read);
        if (r.sw == Sw::OffsetOutsideFile) return r.sw;
        if (!r.Ok() && r.sw != Sw::EndOfFile) Refused(read, r.sw);
        if (odd) {
            const auto inner = OffsetDataObject(r.data);
            if (!inner) throw CardError(Failure::Incomplete, "the card's answer to " + CommandName(read) +
                                                                 " is no data object 53 with the file's data");
            data.insert(data.end(), inner->begin(), inner->end());
        } else {
            data.insert(data.end(), r.data.begin(), r.data.end());
        }
        return r.sw;
    }

    std::optional<SizeRange> Allowed(const TachographApplication* app, const EfSpec& ef, std::uint8_t cardType,
                                     std::size_t identification) const {
        // Application_Identification itself: its card type is known once it is read.
        if (app && cardType == 0) return std::nullopt;
        const ByteView ident = app ? ByteView(image_[identification].data) : ByteView();
        return AllowedSize(app, ef, cardType, ident);
    }

    void CheckSize(const TachographApplication* app, const EfSpec& ef, std::uint8_t cardType, std::size_t at,
                   std::size_t identification) const {
        const auto allowed = Allowed(app, ef, cardType, identification);
        const std::size_t n = image_[at].data.size();
        if (!allowed || allowed->Holds(n)) return;
        std::string why;
        if (n < allowed->min)
            why = end_ == Sw::OffsetOutsideFile ? " (it answered " + SwText(end_) + ": offset outside the file)"
                  : end_ == Sw::EndOfFile      ? " (it answered " + SwText(end_) + ": end of file)"
                                               : " (it answered without data)";
        throw CardError(Failure::Incomplete, "the card gave " + ByteCount(n) + " of " + FileName(app, ef) + ", where a " +
                                                 CardTypeText(cardType) + " card has " + SizeText(*allowed) + why);
    }

    // The sizes that the record counts of Application_Identification give
    // its EFs, within what the data dictionary allows the card type.
    void CheckStatedSizes(const TachographApplication& app, std::uint8_t cardType, std::size_t identification) const {
        for (const EfSpec& ef : app.files.subspan(1)) {
            if (!CarriedBy(ef, cardType)) continue;
            const auto stated = Allowed(&app, ef, cardType, identification);
            const auto dictionary = DictionarySize(app, ef, cardType);
            if (stated && dictionary && (!dictionary->Holds(stated->min) || !dictionary->Holds(stated->max)))
                throw CardError(Failure::Incomplete, FileName(&app, app.files.front()) + " gives " + FileName(&app, ef) +
                                                         " " + SizeText(*stated) + ", where a " + CardTypeText(cardType) +
                                                         " card has " + SizeText(*dictionary));
        }
    }

    // Each signature as long as the card's key makes them: RSA-1024 in the
    // first generation, r and s of the signing certificate's curve in the second.
    void CheckSignatures(const TachographApplication& app, std::uint8_t cardType, std::size_t begin) const {
        ByteView certificate;
        for (std::size_t i = begin; i < image_.size(); ++i)
            if (image_[i].type == app.dataTag && (image_[i].fid == 0xC101 || (image_[i].fid == 0xC100 && cardType > 2)))
                certificate = image_[i].data;
        const SizeRange size = SignatureSize(app, certificate);
        for (std::size_t i = begin; i < image_.size(); ++i) {
            if (image_[i].type != app.dataTag + 1 || size.Holds(image_[i].data.size())) continue;
            const auto ef = std::find_if(app.files.begin(), app.files.end(),
                                         [&](const EfSpec& e) { return e.fid == image_[i].fid; });
            throw CardError(Failure::Incomplete, "the card's signature of " + FileName(&app, *ef) + " has " +
                                                     ByteCount(image_[i].data.size()) + ", where its key makes " +
                                                     SizeText(size));
        }
    }

    PcscCard& card_;
    const DownloadOptions& options_;
    CardImage image_;
    std::size_t total_ = 0;
    std::uint16_t end_ = 0;  // the status word that ended the last EF read
};

}  // namespace

CardImage DownloadCard(PcscCard& card, const DownloadOptions& options) { return Download(card, options).Run(); }

void NoteDownload(PcscCard& card, const CardImage& image) {
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    try {
        for (const TachographApplication& app : TachographApplications()) {
            const auto identification = std::find_if(image.begin(), image.end(), [&](const CardEntry& e) {
                return e.fid == app.files.front().fid && e.type == app.dataTag && !e.data.empty();
            });
            if (identification == image.end()) continue;
            const DownloadMark mark = DownloadMarkOf(identification->data.front(), now);
            if (!mark.fid || !card.Transmit(Command::SelectAid(app.aid)).Ok() ||
                !card.Transmit(Command::SelectEf(mark.fid)).Ok())
                continue;
            card.Transmit(Command::UpdateBinary(0, mark.data));
        }
    } catch (const CardError&) {
        // Everything has been read: the data counts even without the mark.
    }
}

}  // namespace cardreader
