#include "DumpContainer.h"

#include <iostream>

#include "DumpCard.h"
#include "DumpVu.h"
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
    c.out.Text("CompanyPassword", info.CompanyPassword()->ToString().empty() ? "" : "(set)");
    Put(c, "TaNICID", info.TaNICID());
    c.out.Number("Fuel", info.Fuel());
    Put(c, "Location", info.Location());
    c.out.Begin("Download");
    Put(c, "Who", info.Download()->Who());
    Put(c, "Where", info.Download()->Where());
    Put(c, "When", info.Download()->When());
    c.out.End();
    c.out.Text("Serial", info.Serial());
    c.out.Text("SoftwareSerial", info.SoftwareSerial());
    c.out.End();
}

void PutContainer(DumpContext& c, const Container& container) {
    if (container.VYInfo()) PutInfo(c, *container.VYInfo());
    if (container.Card()) DumpCard(c, *container.Card());
    if (container.Vu()) DumpVu(c, *container.Vu());
}

std::vector<BlockValidation> Validations(const Container& container) {
    return container.Card() ? CardValidations(*container.Card())
           : container.Vu() ? VuValidations(*container.Vu())
                            : std::vector<BlockValidation>{};
}

}  // namespace

int DumpCardOrContainer(const Bytes& data, const std::string& file, bool json, const std::string& language) {
    Container container;
    try {
        container.setFile(data);
    } catch (const TachoError& e) {
        // A VU payload with field errors is still shown, as a plain download is.
        if (e.Number() != kInvalidPropertyValue || !container.Vu() || !container.Vu()->Error()) {
            const std::size_t offset = container.Card() ? container.Card()->LastEntryOffset()
                                       : container.Vu() ? container.Vu()->LastBlockOffset()
                                                        : 0;
            std::cerr << "tachodump: " << file << ": error " << e.Number() << " at byte offset " << offset
                      << " of the payload: " << e.what() << "\n";
            return 2;
        }
    }
    const std::string certificate = CertificateTypeName(container.Card() ? container.Card()->CertificateType()
                                                                         : container.Vu()->CertificateType());
    const auto lines = Validations(container);
    if (json) {
        JsonTreeWriter out;
        DumpContext c{out, language};
        PutContainer(c, container);
        nlohmann::ordered_json document = out.Result();
        auto& summary = document["Validation"] = nlohmann::ordered_json::array();
        for (const auto& line : lines)
            summary.push_back({{"Block", line.block},
                               {"Valid", line.valid},
                               {"Certificate", line.certificate.empty() ? certificate : line.certificate}});
        std::cout << document.dump(2) << "\n";
    } else {
        TextTreeWriter out(std::cout);
        DumpContext c{out, language};
        PutContainer(c, container);
        std::cout << "Validation:\n";
        for (const auto& line : lines)
            std::cout << "  " << line.block << ": " << (line.valid ? "valid" : "INVALID") << " "
                      << (line.certificate.empty() ? certificate : line.certificate) << "\n";
    }
    bool allValid = true;
    for (const auto& line : lines) allValid = allValid && line.valid;
    return (container.Vu() && container.Vu()->Error()) || !allValid ? 1 : 0;
}

}  // namespace tachodump
