/*
 * Writes the second-generation application of a card as an object tree and collects its signature
 * checks. DumpCardG2 writes the card type and structure version, then one object per EF through
 * PutEF. PutEF renders the EF's head record, its written list items, the driver activity for that
 * EF and its signature state. CardG2Validations turns every signed EF into a validation line named
 * after it.
 */
#include "DumpCardG2.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "DumpCard.h"
#include "DumpRecords.h"
#include "RecordTreeWriter.h"
#include "records/RecordVisitor.h"
#include "values/modConvert.h"

namespace tachodump {

using namespace VYTachoData;
using Gen2::CardG2EF;

namespace {

// Slots of a cyclic list that were never written hold only zeros.
bool Written(const records::Record& record) {
    const ByteView raw = record.Raw();
    // An empty record also counts as unwritten, since any_of over no bytes is false.
    return std::any_of(raw.begin(), raw.end(), [](std::uint8_t b) { return b != 0; });
}

std::string Hex4(std::uint16_t fid) {
    char text[8];
    // Four upper-case hex digits, zero-padded: fid 0x0501 gives "0501". A uint16 never needs more
    // than the four digits and terminator that the buffer holds.
    std::snprintf(text, sizeof text, "%04X", fid);
    return text;
}

void PutEF(DumpContext& c, const Gen2::TachographG2& application, const CardG2EF& ef) {
    RecordTreeWriter visitor(c);
    c.out.Begin(ef.Name());
    c.out.Text("FileIdentifier", Hex4(ef.fid));
    if (ef.head) records::VisitRecord(visitor, "Content", *ef.head, c.language);
    if (ef.layout && ef.layout->item) {
        c.out.BeginList(ef.layout->listName);
        for (const records::Record& item : ef.items)
            if (Written(item)) records::VisitRecord(visitor, item.TypeName(), item, c.language);
        c.out.EndList();
    }
    if (ef.fid == Gen2::CardG2Fid::DriverActivityData && application.CardDriverActivity())
        PutDriverActivity(c, *application.CardDriverActivity());
    if (ef.Signed()) {
        c.out.Text("Signature", modConvert::StringToHex(ef.signature));
        c.out.Boolean("Validation", ef.verification.valid);
        // The failing step and its reason are joined by ": " on one line.
        if (!ef.verification.valid) c.out.Text("Failed", ef.verification.failed + ": " + ef.verification.reason);
    }
    c.out.End();
}

}  // namespace

void DumpCardG2(DumpContext& c, const Gen2::TachographG2& application) {
    c.out.Begin("TachographG2");
    c.out.Number("TypeOfTachographCardId", application.TypeOfTachographCardId());
    c.out.Text("CardStructureVersion", Hex4(application.CardStructureVersion()));
    for (const CardG2EF& ef : application.EFs()) PutEF(c, application, ef);
    c.out.End();
}

std::vector<BlockValidation> CardG2Validations(const Gen2::TachographG2& application) {
    std::vector<BlockValidation> lines;
    for (const CardG2EF& ef : application.EFs())
        if (ef.Signed()) lines.push_back(Gen2Line("TachographG2." + std::string(ef.Name()), ef.verification));
    return lines;
}

}  // namespace tachodump
