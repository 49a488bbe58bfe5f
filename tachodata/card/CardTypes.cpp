// The EFs of each card type, beyond those of ActivityCard.
#include "card/CompanyCard.h"
#include "card/ControlCard.h"
#include "card/DriverCard.h"
#include "card/WorkshopCard.h"

namespace VYTachoData {
namespace {

using Slot = CardObject::EFSlot;

// Each slot pairs an FID with the factory that DecodeEF calls to make a fresh decoder. The class
// listed here must match the type the card's getter casts to, because Get casts without checking.
const Slot kDriverSlots[] = {
    {CardFid::ApplicationIdentification, &CardObject::MakeEF<DriverCardApplicationIdent>},
    {CardFid::Identification, &CardObject::MakeEF<DriverCardIdentification>},
    {CardFid::CardDownload, &CardObject::MakeEF<LastCardDownload>},
    {CardFid::DrivingLicenceInfo, &CardObject::MakeEF<CardDrivingLicenceInformation>},
};

// The same Identification FID maps to a different class for each card type. Like the other tables,
// this array has static storage, so the span CardObject keeps of it stays valid.
const Slot kWorkshopSlots[] = {
    {CardFid::ApplicationIdentification, &CardObject::MakeEF<WorkshopCardApplicationIdent>},
    {CardFid::Identification, &CardObject::MakeEF<WorkshopCardIdentification>},
    {CardFid::CalibrationsSinceDownload, &CardObject::MakeEF<NoOfCalibrationsSinceDownload>},
    {CardFid::Calibration, &CardObject::MakeEF<WorkshopCardCalibrationData>},
};

const Slot kControlSlots[] = {
    {CardFid::ApplicationIdentification, &CardObject::MakeEF<ControlCardApplicationIdent>},
    {CardFid::Identification, &CardObject::MakeEF<ControlCardIdentification>},
    {CardFid::ControllerActivityData, &CardObject::MakeEF<ControlCardControlActivityData>},
};

const Slot kCompanySlots[] = {
    {CardFid::ApplicationIdentification, &CardObject::MakeEF<CompanyCardApplicationIdent>},
    {CardFid::Identification, &CardObject::MakeEF<CompanyCardIdentification>},
    {CardFid::CompanyActivityData, &CardObject::MakeEF<CompanyActivityData>},
};

}  // namespace

// Driver and workshop cards pass their table to ActivityCard. Control and company cards pass a
// one-element list of spans straight to CardObject.
DriverCard::DriverCard() : ActivityCard(kDriverSlots) {}
WorkshopCard::WorkshopCard() : ActivityCard(kWorkshopSlots) {}
ControlCard::ControlCard() : CardObject({kControlSlots}) {}
CompanyCard::CompanyCard() : CardObject({kCompanySlots}) {}

}  // namespace VYTachoData
