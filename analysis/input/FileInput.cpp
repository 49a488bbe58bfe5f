/*
 * Reads one download into the timeline set, choosing a decoder from the detected file kind.
 * Second-generation VU downloads are decoded whole, containers and card files go through
 * Container, and anything else is tried as a first-generation VU. Each decoded part has its
 * signature check added to the set before its data is read into driver timelines. A decoding error
 * becomes an InputError carrying the source name, except field errors a VU decoder has already
 * kept for itself.
 */
#include "input/FileInput.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "container/Container.h"
#include "filekind/FileKind.h"
#include "input/CardInput.h"
#include "input/Signatures.h"
#include "input/VuG2Input.h"
#include "input/VuInput.h"
#include "values/TachoError.h"
#include "vu2/BlockFraming.h"

namespace corvane::analysis {

using namespace VYTachoData;

namespace {

std::string ErrorText(const std::string& source, const TachoError& e) {
    return source + ": error " + std::to_string(e.Number()) + ": " + e.what();
}

// The VU decoder reports field errors once, after walking every block.
bool OnlyFieldErrors(const TachoError& e, const Vu* vu) {
    // This is true only for kInvalidPropertyValue when the VU object exists and holds its own
    // error. The parts decoded so far are then still read.
    return e.Number() == kInvalidPropertyValue && vu && vu->Error();
}

}  // namespace

void ReadDownload(ByteView data, const std::string& source, TimelineSet& set) {
    const FileKind kind = KindOfFile(data);
    if (kind == FileKind::VuGen2 || kind == FileKind::VuGen2V2) {
        // Decoded whole before anything reaches the timelines.
        std::optional<Gen2::VuDownload> vu;
        try {
            vu = Gen2::VuDownload::Decode(std::make_shared<const Bytes>(Gen2::Unprefixed(data)));
        } catch (const TachoError& e) {
            throw InputError(ErrorText(source, e));
        }
        // The signature check is added before the download's data reaches any timeline.
        set.AddFile(CheckSignatures(*vu, source));
        ReadVuG2(*vu, source, set);
        return;
    }
    if (kind == FileKind::Container || kind == FileKind::CardFile) {
        Container container;
        try {
            container.setFile(data);
        } catch (const TachoError& e) {
            if (!OnlyFieldErrors(e, container.Vu().get())) throw InputError(ErrorText(source, e));
        }
        // A container can hold a card, a first-generation VU and a second-generation VU at once.
        // Each part present is checked and read, in that order.
        if (container.Card()) set.AddFile(CheckSignatures(*container.Card(), source)), ReadCard(*container.Card(), source, set);
        if (container.Vu()) set.AddFile(CheckSignatures(*container.Vu(), source)), ReadVu(*container.Vu(), source, set);
        if (container.Vu2()) set.AddFile(CheckSignatures(*container.Vu2(), source)), ReadVuG2(*container.Vu2(), source, set);
        return;
    }
    // Any other kind is tried as a first-generation VU download.
    Vu vu;
    try {
        vu.setValue(data);
    } catch (const TachoError& e) {
        if (!OnlyFieldErrors(e, &vu)) throw InputError(ErrorText(source, e));
    }
    set.AddFile(CheckSignatures(vu, source));
    ReadVu(vu, source, set);
}

void ReadDownloadFile(const std::filesystem::path& file, TimelineSet& set) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputError(file.string() + ": cannot read the file");
    // The whole file is read into memory before decoding.
    const Bytes data{std::istreambuf_iterator<char>(in), {}};
    ReadDownload(data, file.string(), set);
}

}  // namespace corvane::analysis
