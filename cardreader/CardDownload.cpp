#include "CardDownload.h"

#include <ctime>

#include "CardError.h"
#include "TachographFiles.h"

namespace cardreader {
namespace {

[[noreturn]] void Refused(const Bytes& command, std::uint16_t sw) {
    throw CardError(Failure::Refused, "the card refused " + CommandName(command) + " with status " + SwText(sw));
}

class Download {
public:
    Download(PcscCard& card, const DownloadOptions& options) : card_(card), options_(options) {}

    CardImage Run() {
        Expect(Command::SelectMf());
        for (const EfSpec& ef : CommonFiles()) ReadEf(ef, 0x00, "");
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
            read_.push_back({&app, ReadApplication(app)});
            first = false;
        }
        if (options_.markDownloaded) MarkDownloaded();
        return std::move(image_);
    }

private:
    Response Expect(const Bytes& command) {
        Response r = card_.Transmit(command);
        if (!r.Ok()) Refused(command, r.sw);
        return r;
    }

    // Returns the card type that the application's Application_Identification
    // names: it comes first and decides which EFs follow.
    std::uint8_t ReadApplication(const TachographApplication& app) {
        std::uint8_t cardType = 0;
        for (const EfSpec& ef : app.files) {
            if (&ef != &app.files.front() && !CarriedBy(ef, cardType)) continue;
            const Bytes* data = ReadEf(ef, app.dataTag, app.name);
            if (&ef == &app.files.front() && data && !data->empty()) cardType = data->front();
        }
        return cardType;
    }

    void MarkDownloaded() {
        const auto now = static_cast<std::uint32_t>(std::time(nullptr));
        try {
            for (const auto& [app, cardType] : read_) {
                const DownloadMark mark = DownloadMarkOf(cardType, now);
                if (!mark.fid || !card_.Transmit(Command::SelectAid(app->aid)).Ok() ||
                    !card_.Transmit(Command::SelectEf(mark.fid)).Ok())
                    continue;
                card_.Transmit(Command::UpdateBinary(0, mark.data));
            }
        } catch (const CardError&) {
            // Everything has been read: the data counts even without the mark.
        }
    }

    // Appends the EF (and its signature) to the image; null when an optional
    // EF is missing.
    const Bytes* ReadEf(const EfSpec& ef, std::uint8_t dataTag, std::string_view application) {
        const Bytes select = Command::SelectEf(ef.fid);
        const Response selected = card_.Transmit(select);
        if (selected.sw == Sw::FileNotFound && ef.optional) return nullptr;
        if (!selected.Ok()) Refused(select, selected.sw);
        if (ef.isSigned) Expect(Command::PerformHashOfFile());

        DownloadProgress progress{std::string(application), std::string(ef.name), ef.fid, 0, total_};
        Bytes data;
        for (;;) {
            // Offsets are 15 bits: no EF of a tachograph card is longer.
            if (data.size() > 0x7FFF) Refused(Command::ReadBinary(0x7FFF, options_.chunk), Sw::OffsetOutsideFile);
            const Bytes read = Command::ReadBinary(static_cast<std::uint16_t>(data.size()), options_.chunk);
            const Response r = card_.Transmit(read);
            // The end of the file: an offset just past it, or fewer bytes than asked.
            if (r.sw == Sw::OffsetOutsideFile) break;
            if (!r.Ok() && r.sw != Sw::EndOfFile) Refused(read, r.sw);
            data.insert(data.end(), r.data.begin(), r.data.end());
            progress.fileBytes = data.size();
            progress.totalBytes = total_ + data.size();
            if (options_.progress) options_.progress(progress);
            const std::size_t asked = options_.chunk ? options_.chunk : 256;
            if (r.sw == Sw::EndOfFile || r.data.size() < asked) break;
        }
        total_ += data.size();
        image_.push_back({ef.fid, dataTag, std::move(data)});
        const std::size_t at = image_.size() - 1;
        if (ef.isSigned) {
            // Le 00: as long as the card's key makes it (128 bytes for RSA-1024).
            Response signature = Expect(Command::ComputeDigitalSignature(0x00));
            image_.push_back({ef.fid, static_cast<std::uint8_t>(dataTag + 1), std::move(signature.data)});
        }
        return &image_[at].data;
    }

    PcscCard& card_;
    const DownloadOptions& options_;
    CardImage image_;
    std::size_t total_ = 0;
    std::vector<std::pair<const TachographApplication*, std::uint8_t>> read_;  // with their card types
};

}  // namespace

CardImage DownloadCard(PcscCard& card, const DownloadOptions& options) { return Download(card, options).Run(); }

}  // namespace cardreader
