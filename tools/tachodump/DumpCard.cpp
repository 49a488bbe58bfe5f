/*
 * Writes a parsed tachograph card into the tree writer of a DumpContext and collects per-EF
 * validation lines. ObjectOf and EFsOf test the card types in the same order, driver, workshop,
 * control, then company, so the card object and its EF list always belong to the same type.
 * DumpCard writes the object's chip identification and certificates, then walks the EF list. Each
 * present EF gets its contents from PutEF and its signature state from PutSigned, and an absent EF
 * is written as null. CardValidations walks the same list for its lines, and both append the
 * second-generation part when the card has one.
 */
#include "DumpCard.h"

#include "DumpCardG2.h"
#include "DumpRecords.h"

#include <string_view>

namespace tachodump {

using namespace VYTachoData;

namespace {

void PutApplication(DumpContext& c, const CardEF& ef) {
    // The static_cast needs ef to be an application identification, as the FID chosen in PutEF
    // ensures. Each dynamic_cast below then adds the counts of its own card type.
    const auto& head = static_cast<const CardApplicationIdent&>(ef);
    Put(c, "TypeOfTachographCardId", head.TypeOfTachographCardId());
    c.out.Text("CardStructureVersion", head.CardStructureVersion()->ToString());
    if (auto* d = dynamic_cast<const DriverCardApplicationIdent*>(&ef)) {
        Put(c, "NoOfEventsPerType", d->NoOfEventsPerType());
        Put(c, "NoOfFaultsPerType", d->NoOfFaultsPerType());
        Put(c, "ActivityStructureLength", d->ActivityStructureLength());
        Put(c, "NoOfCardVehicleRecords", d->NoOfCardVehicleRecords());
        Put(c, "NoOfCardPlaceRecords", d->NoOfCardPlaceRecords());
    }
    if (auto* w = dynamic_cast<const WorkshopCardApplicationIdent*>(&ef))
        Put(c, "NoOfCalibrationRecords", w->NoOfCalibrationRecords());
    if (auto* k = dynamic_cast<const ControlCardApplicationIdent*>(&ef))
        Put(c, "NoOfControlActivityRecords", k->NoOfControlActivityRecords());
    if (auto* m = dynamic_cast<const CompanyCardApplicationIdent*>(&ef))
        Put(c, "NoOfCompanyActivityRecords", m->NoOfCompanyActivityRecords());
}

void PutIdentification(DumpContext& c, const CardEF& ef) {
    // The shared CardIdentification object is written by this lambda inside each branch, before
    // that branch's holder object.
    auto identification = [&](const VYTachoData::CardIdentification& i) {
        c.out.Begin("CardIdentification");
        Put(c, "CardIssuingMemberState", i.CardIssuingMemberState());
        Put(c, "CardNumber", i.CardNumber());
        Put(c, "CardIssuingAuthorityName", i.CardIssuingAuthorityName());
        Put(c, "CardIssueDate", i.CardIssueDate());
        Put(c, "CardValidityBegin", i.CardValidityBegin());
        Put(c, "CardExpiryDate", i.CardExpiryDate());
        c.out.End();
    };
    // An EF of none of the four identification types writes nothing.
    if (auto* d = dynamic_cast<const DriverCardIdentification*>(&ef)) {
        identification(*d->CardIdentification());
        const auto& h = *d->DriverCardHolderIdentification();
        c.out.Begin("DriverCardHolderIdentification");
        Put(c, "CardHolderName", h.CardHolderName());
        Put(c, "CardHolderBirthDate", h.CardHolderBirthDate());
        Put(c, "CardHolderPreferredLanguage", h.CardHolderPreferredLanguage());
        c.out.End();
    } else if (auto* w = dynamic_cast<const WorkshopCardIdentification*>(&ef)) {
        identification(*w->CardIdentification());
        const auto& h = *w->WorkshopCardHolderIdentification();
        c.out.Begin("WorkshopCardHolderIdentification");
        Put(c, "WorkshopName", h.WorkshopName());
        Put(c, "WorkshopAddress", h.WorkshopAddress());
        Put(c, "CardHolderName", h.CardHolderName());
        Put(c, "CardHolderPreferredLanguage", h.CardHolderPreferredLanguage());
        c.out.End();
    } else if (auto* k = dynamic_cast<const ControlCardIdentification*>(&ef)) {
        identification(*k->CardIdentification());
        const auto& h = *k->ControlCardHolderIdentification();
        c.out.Begin("ControlCardHolderIdentification");
        Put(c, "ControlBodyName", h.ControlBodyName());
        Put(c, "ControlBodyAddress", h.ControlBodyAddress());
        Put(c, "CardHolderName", h.CardHolderName());
        Put(c, "CardHolderPreferredLanguage", h.CardHolderPreferredLanguage());
        c.out.End();
    } else if (auto* m = dynamic_cast<const CompanyCardIdentification*>(&ef)) {
        identification(*m->CardIdentification());
        const auto& h = *m->CompanyCardHolderIdentification();
        c.out.Begin("CompanyCardHolderIdentification");
        Put(c, "CompanyName", h.CompanyName());
        Put(c, "CompanyAddress", h.CompanyAddress());
        Put(c, "CardHolderPreferredLanguage", h.CardHolderPreferredLanguage());
        c.out.End();
    }
}

}  // namespace

void PutDriverActivity(DumpContext& c, const CardDriverActivity& activity) {
    // Each daily record is written with its nested list of activity changes.
    PutList(c, "CardActivityDailyRecords", activity, [&](const CardActivityDailyRecord& d) {
        Put(c, "ActivityRecordDate", d.ActivityRecordDate());
        Put(c, "ActivityDailyPresenceCounter", d.ActivityDailyPresenceCounter());
        Put(c, "ActivityDayDistance", d.ActivityDayDistance());
        PutList(c, "ActivityChangeData", *d.ActivityChangeData(), [&](const ActivityChangeInfo& a) { PutActivityChange(c, a); });
    });
    // Damaged day records are reported once, as an invalid entry at the damage start, with the
    // damage reason.
    if (const auto& damage = activity.Damage())
        PutInvalid(c, "DamagedDayRecords", damage->start, TachoError(kInvalidPropertyValue, damage->Reason()));
}

namespace {

// The contents of one EF, by its FID.
void PutEF(DumpContext& c, std::uint16_t fid, const CardEF& ef) {
    // Each static_cast relies on the FID matching the EF's type. A FID not listed here writes no
    // contents, and only the signature part that DumpCard adds follows.
    switch (fid) {
        case CardFid::ApplicationIdentification: PutApplication(c, ef); break;
        case CardFid::Identification: PutIdentification(c, ef); break;
        case CardFid::EventsData:
            PutList(c, "CardEventRecords", static_cast<const CardEventData&>(ef), [&](const CardEventRecord& r) {
                Put(c, "EventType", r.EventType());
                Put(c, "EventBeginTime", r.EventBeginTime());
                Put(c, "EventEndTime", r.EventEndTime());
                Put(c, "EventVehicleRegistration", r.EventVehicleRegistration());
            });
            break;
        case CardFid::FaultsData:
            PutList(c, "CardFaultRecords", static_cast<const CardFaultData&>(ef), [&](const CardFaultRecord& r) {
                Put(c, "FaultType", r.FaultType());
                Put(c, "FaultBeginTime", r.FaultBeginTime());
                Put(c, "FaultEndTime", r.FaultEndTime());
                Put(c, "FaultVehicleRegistration", r.FaultVehicleRegistration());
            });
            break;
        case CardFid::DriverActivityData:
            PutDriverActivity(c, static_cast<const CardDriverActivity&>(ef));
            break;
        case CardFid::VehiclesUsed:
            PutList(c, "CardVehicleRecords", static_cast<const CardVehiclesUsed&>(ef), [&](const CardVehicleRecord& v) {
                Put(c, "VehicleOdometerBegin", v.VehicleOdometerBegin());
                Put(c, "VehicleOdometerEnd", v.VehicleOdometerEnd());
                Put(c, "VehicleFirstUse", v.VehicleFirstUse());
                Put(c, "VehicleLastUse", v.VehicleLastUse());
                Put(c, "VehicleRegistration", v.VehicleRegistration());
                Put(c, "VuDataBlockCounter", v.VuDataBlockCounter());
            });
            break;
        case CardFid::Places:
            PutList(c, "PlaceRecords", static_cast<const CardPlaceDailyWorkPeriod&>(ef),
                       [&](const PlaceRecord& p) { PutPlace(c, p); });
            break;
        case CardFid::CurrentUsage: {
            const auto& u = static_cast<const CardCurrentUse&>(ef);
            Put(c, "SessionOpenTime", u.SessionOpenTime());
            Put(c, "SessionOpenVehicle", u.SessionOpenVehicle());
            break;
        }
        case CardFid::ControlActivityData: {
            const auto& r = static_cast<const CardControlActivityDataRecord&>(ef);
            Put(c, "ControlType", r.ControlType());
            Put(c, "ControlTime", r.ControlTime());
            Put(c, "ControlCardNumber", r.ControlCardNumber());
            Put(c, "ControlVehicleRegistration", r.ControlVehicleRegistration());
            Put(c, "ControlDownloadPeriodBegin", r.ControlDownloadPeriodBegin());
            Put(c, "ControlDownloadPeriodEnd", r.ControlDownloadPeriodEnd());
            break;
        }
        case CardFid::SpecificConditions:
            PutList(c, "SpecificConditionRecords", static_cast<const SpecificConditions&>(ef),
                       [&](const SpecificConditionRecord& s) { PutSpecificCondition(c, s); });
            break;
        case CardFid::CardDownload:
            Put(c, "LastCardDownload", static_cast<const LastCardDownload&>(ef).LastCardDownloadTime());
            break;
        case CardFid::DrivingLicenceInfo: {
            const auto& l = static_cast<const CardDrivingLicenceInformation&>(ef);
            Put(c, "DrivingLicenceIssuingAuthority", l.DrivingLicenceIssuingAuthority());
            Put(c, "DrivingLicenceIssuingNation", l.DrivingLicenceIssuingNation());
            PutStoredText(c, "DrivingLicenceNumber", l.DrivingLicenceNumber());
            break;
        }
        case CardFid::CalibrationsSinceDownload:
            c.out.Number("NoOfCalibrationsSinceDownload", static_cast<const NoOfCalibrationsSinceDownload&>(ef).Calibrations());
            break;
        case CardFid::Calibration: {
            const auto& k = static_cast<const WorkshopCardCalibrationData&>(ef);
            c.out.Number("CalibrationTotalNumber", k.CalibrationTotalNumber());
            PutList(c, "WorkshopCardCalibrationRecords", k, [&](const WorkshopCardCalibrationRecord& r) {
                Put(c, "CalibrationPurpose", r.CalibrationPurpose());
                PutCalibration(c, r);
                Put(c, "VuPartNumber", r.VuPartNumber());
                Put(c, "VuSerialNumber", r.VuSerialNumber());
                Put(c, "SensorSerialNumber", r.SensorSerialNumber());
            });
            break;
        }
        case CardFid::ControllerActivityData:
            PutList(c, "ControlActivityRecords", static_cast<const ControlCardControlActivityData&>(ef),
                       [&](const ControlActivityRecord& r) {
                           Put(c, "ControlType", r.ControlType());
                           Put(c, "ControlTime", r.ControlTime());
                           Put(c, "ControlledCardNumber", r.ControlledCardNumber());
                           Put(c, "ControlledVehicleRegistration", r.ControlledVehicleRegistration());
                           Put(c, "ControlDownloadPeriodBegin", r.ControlDownloadPeriodBegin());
                           Put(c, "ControlDownloadPeriodEnd", r.ControlDownloadPeriodEnd());
                       });
            break;
        case CardFid::CompanyActivityData:
            PutList(c, "CompanyActivityRecords", static_cast<const CompanyActivityData&>(ef),
                       [&](const CompanyActivityRecord& r) {
                           Put(c, "CompanyActivityType", r.CompanyActivityType());
                           Put(c, "CompanyActivityTime", r.CompanyActivityTime());
                           Put(c, "CardNumberInformation", r.CardNumberInformation());
                           Put(c, "VehicleRegistrationInformation", r.VehicleRegistrationInformation());
                           Put(c, "DownloadPeriodBegin", r.DownloadPeriodBegin());
                           Put(c, "DownloadPeriodEnd", r.DownloadPeriodEnd());
                       });
            break;
    }
}

// One EF property: the name written to the tree and the FID used to look it up.
struct NamedEF {
    std::string_view name;
    std::uint16_t fid;
};

// The EF properties of the card object in interface order.
std::vector<NamedEF> EFsOf(const Card& card) {
    using F = NamedEF;
    // The eight activity EFs shared by driver and workshop cards, appended after their own four,
    // so a driver card lists 4 + 8 = 12 EFs.
    const std::vector<F> activity = {
        {"CardEventData", CardFid::EventsData},        {"CardFaultData", CardFid::FaultsData},
        {"CardDriverActivity", CardFid::DriverActivityData}, {"CardVehiclesUsed", CardFid::VehiclesUsed},
        {"CardPlaceDailyWorkPeriod", CardFid::Places}, {"CardCurrentUse", CardFid::CurrentUsage},
        {"CardControlActivityDataRecord", CardFid::ControlActivityData}, {"SpecificConditions", CardFid::SpecificConditions}};
    std::vector<F> efs;
    if (card.DriverCard()) {
        efs = {{"DriverCardApplicationIdentification", CardFid::ApplicationIdentification},
               {"DriverCardIdentification", CardFid::Identification},
               {"LastCardDownload", CardFid::CardDownload},
               {"CardDrivingLicenceInformation", CardFid::DrivingLicenceInfo}};
        efs.insert(efs.end(), activity.begin(), activity.end());
    } else if (card.WorkshopCard()) {
        efs = {{"WorkshopCardApplicationIdentification", CardFid::ApplicationIdentification},
               {"WorkshopCardIdentification", CardFid::Identification},
               {"NoOfCalibrationsSinceDownload", CardFid::CalibrationsSinceDownload},
               {"WorkshopCardCalibrationData", CardFid::Calibration}};
        efs.insert(efs.end(), activity.begin(), activity.end());
    } else if (card.ControlCard()) {
        // Control and company cards list only their own three EFs. A card of no known type gets an
        // empty list.
        efs = {{"ControlCardApplicationIdentification", CardFid::ApplicationIdentification},
               {"ControlCardIdentification", CardFid::Identification},
               {"ControlCardControlActivityData", CardFid::ControllerActivityData}};
    } else if (card.CompanyCard()) {
        efs = {{"CompanyCardApplicationIdentification", CardFid::ApplicationIdentification},
               {"CompanyCardIdentification", CardFid::Identification},
               {"CompanyActivityData", CardFid::CompanyActivityData}};
    }
    return efs;
}

std::pair<std::string_view, const CardObject*> ObjectOf(const Card& card) {
    // Returns an empty name and null when the card has none of the four objects, and callers then
    // skip the object part.
    if (card.DriverCard()) return {"DriverCard", card.DriverCard().get()};
    if (card.WorkshopCard()) return {"WorkshopCard", card.WorkshopCard().get()};
    if (card.ControlCard()) return {"ControlCard", card.ControlCard().get()};
    if (card.CompanyCard()) return {"CompanyCard", card.CompanyCard().get()};
    return {"", nullptr};
}

void PutChip(DumpContext& c, const CardObject& o) {
    // An absent ICC or chip identification is written as null, so the key is always present.
    if (const auto icc = o.CardIccIdentification()) {
        c.out.Begin("CardIccIdentification");
        Put(c, "ClockStop", icc->ClockStop());
        Put(c, "CardExtendedSerialNumber", icc->CardExtendedSerialNumber());
        Put(c, "CardApprovalNumber", icc->CardApprovalNumber());
        Put(c, "CardPersonaliserID", icc->CardPersonaliserID());
        // Written as raw hex rather than through Put.
        c.out.Text("EmbedderIcAssemblerId", modConvert::StringToHex(icc->EmbedderIcAssemblerId()));
        Put(c, "IcIdentifier", icc->IcIdentifier());
        c.out.End();
    } else {
        c.out.Null("CardIccIdentification");
    }
    if (const auto ic = o.CardChipIdentification()) {
        c.out.Begin("CardChipIdentification");
        Put(c, "IcSerialNumber", ic->IcSerialNumber());
        Put(c, "IcManufacturingReferences", ic->IcManufacturingReferences());
        c.out.End();
    } else {
        c.out.Null("CardChipIdentification");
    }
    Put(c, "CardCertificate", o.CardCertificate());
    Put(c, "MemberStateCertificate", o.MemberStateCertificate());
}

}  // namespace

void DumpCard(DumpContext& c, const Card& card) {
    c.out.Begin("Card");
    Put(c, "CardType", card.CardType());
    const auto [name, object] = ObjectOf(card);
    // Without a card object the object block is skipped, but CertificateType and any
    // second-generation part are still written.
    if (object) {
        c.out.Begin(name);
        PutChip(c, *object);
        for (const auto& [efName, fid] : EFsOf(card)) {
            // Each EF is looked up by FID. Within its object it is written as contents first, then
            // signature state, before End closes it.
            const auto ef = object->EF(fid);
            if (!ef) {
                c.out.Null(efName);
                continue;
            }
            c.out.Begin(efName);
            PutEF(c, fid, *ef);
            PutSigned(c, *ef, false);
            c.out.End();
        }
        c.out.End();
    }
    c.out.Code("CertificateType", card.CertificateType(), CertificateTypeName(card.CertificateType()));
    if (card.TachographG2()) DumpCardG2(c, *card.TachographG2());
    c.out.End();
}

std::vector<BlockValidation> CardValidations(const Card& card) {
    std::vector<BlockValidation> lines;
    if (const auto object = ObjectOf(card).second)
        for (const auto& [name, fid] : EFsOf(card))
            if (const auto ef = object->EF(fid))
                lines.push_back(
                    {std::string(name), ef->Validation(), !ef->Signature()->Value().empty(), ef->FailedStep(), {},
                     ef->FailureReason(), ef->ValidityNote()});
    if (card.TachographG2()) {
        const auto second = CardG2Validations(*card.TachographG2());
        lines.insert(lines.end(), second.begin(), second.end());
    }
    return lines;
}

// Null when the card has none of the four card objects.
const CardObject* CardObjectOf(const Card& card) { return ObjectOf(card).second; }

}  // namespace tachodump
