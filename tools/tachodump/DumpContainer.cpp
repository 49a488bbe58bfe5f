/*
 * Writes a container's tree: its information record first, then the card, first-generation VU and
 * second-generation VU payloads in that order, each only when the container holds it.
 */
#include "DumpContainer.h"

#include "DumpCard.h"
#include "DumpVu.h"
#include "DumpVu2.h"
#include "container/Container.h"
#include "container/ContainerLayers.h"

namespace tachodump {

using namespace VYTachoData;

namespace {

// The company password is a secret: only whether one is set is shown.
void PutInfo(DumpContext& c, const VYInfo& info) {
    c.out.Begin("VYInfo");
    c.out.Number("Version", info.Version());
    c.out.Number("SecurityLevel", info.SecurityLevel());
    // An empty password text shows as an empty value and any other text as "(set)", so the
    // password itself never reaches the output.
    c.out.Text("CompanyPassword", info.CompanyPassword()->ToString().empty() ? "" : "(set)");
    Put(c, "TaNICID", info.TaNICID());
    c.out.Number("Fuel", info.Fuel());
    Put(c, "Location", info.Location());
    // Who, where and when of the download form a nested object inside VYInfo.
    c.out.Begin("Download");
    Put(c, "Who", info.Download()->Who());
    Put(c, "Where", info.Download()->Where());
    Put(c, "When", info.Download()->When());
    c.out.End();
    PutStoredText(c, "Serial", info.Serial());
    PutStoredText(c, "SoftwareSerial", info.SoftwareSerial());
    c.out.End();
}

}  // namespace

void DumpContainer(DumpContext& c, const Container& container) {
    if (container.VYInfo()) PutInfo(c, *container.VYInfo());
    if (container.Card()) DumpCard(c, *container.Card());
    if (container.Vu()) DumpVu(c, *container.Vu());
    if (container.Vu2()) PutVu2(c, *container.Vu2());
}

}  // namespace tachodump
