// The EFs of each card type, beyond those of ActivityCard.
#include "card/CompanyCard.h"
#include "card/ControlCard.h"
#include "card/DriverCard.h"
#include "card/WorkshopCard.h"

namespace VYTachoData {
namespace {

using Slot = CardObject::EFSlot;

const Slot kDriverSlots[] = {
    {CardFid::ApplicationIdentification, &CardObject::Make<DriverCardApplicationIdent>},
    {CardFid::Identification, &CardObject::Make<DriverCardIdentification>},
    {CardFid::CardDownload, &CardObject::Make<LastCardDownload>},
    {CardFid::DrivingLicenceInfo, &CardObject::Make<CardDrivingLicenceInformation>},
};

const Slot kWorkshopSlots[] = {
    {CardFid::ApplicationIdentification, &CardObject::Make<WorkshopCardApplicationIdent>},
    {CardFid::Identification, &CardObject::Make<WorkshopCardIdentification>},
    {CardFid::CalibrationsSinceDownload, &CardObject::Make<NoOfCalibrationsSinceDownload>},
    {CardFid::Calibration, &CardObject::Make<WorkshopCardCalibrationData>},
};

const Slot kControlSlots[] = {
    {CardFid::ApplicationIdentification, &CardObject::Make<ControlCardApplicationIdent>},
    {CardFid::Identification, &CardObject::Make<ControlCardIdentification>},
    {CardFid::ControllerActivityData, &CardObject::Make<ControlCardControlActivityData>},
};

const Slot kCompanySlots[] = {
    {CardFid::ApplicationIdentification, &CardObject::Make<CompanyCardApplicationIdent>},
    {CardFid::Identification, &CardObject::Make<CompanyCardIdentification>},
    {CardFid::CompanyActivityData, &CardObject::Make<CompanyActivityData>},
};

}  // namespace

DriverCard::DriverCard() : ActivityCard(kDriverSlots) {}
WorkshopCard::WorkshopCard() : ActivityCard(kWorkshopSlots) {}
ControlCard::ControlCard() : CardObject({kControlSlots}) {}
CompanyCard::CompanyCard() : CardObject({kCompanySlots}) {}

}  // namespace VYTachoData
