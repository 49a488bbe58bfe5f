/*
 * Formats second-generation certificate contents for dumps. CertificateDate turns a TimeReal count
 * of seconds into a UTC date string, and PutCertificateFields writes a parsed certificate's
 * references, equipment type, curve and dates into the tree, or else a single absent or error
 * entry.
 */
#include "CertificateFields.h"

#include <chrono>

#include "crypt/EccCertificate.h"
#include "crypt/Gen2Chain.h"
#include "values/DateFormat.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace tachodump {

using namespace VYTachoData;

std::string CertificateDate(std::uint32_t timeReal) {
    // The value is taken as seconds since the Unix epoch, the epoch of sys_seconds; for example
    // 86400 gives "1970-01-02 00:00:00 UTC".
    return FormatDateTime(std::chrono::sys_seconds(std::chrono::seconds(timeReal)), "yyyy-mm-dd hh:nn:ss") + " UTC";
}

void PutCertificateFields(TreeWriter& out, ByteView bytes) {
    // Cards without a link certificate fill its EF with 00h (or FFh).
    if (AbsentCertificate(bytes)) {
        out.Text("Certificate", "absent");
        return;
    }
    try {
        // Parse runs before any field is written, so a certificate that fails to parse leaves only
        // CertificateError in the object.
        const EccCertificate c = EccCertificate::Parse(bytes);
        out.Text("CertificateAuthorityReference", modConvert::StringToHex(c.AuthorityReference()));
        out.Text("CertificateHolderReference", modConvert::StringToHex(c.HolderReference()));
        out.Code("EquipmentType", c.Equipment(), EccCertificate::EquipmentText(c.Equipment()));
        if (c.CurveName().empty())
            out.Text("Curve", "unknown " + modConvert::StringToHex(c.DomainParameters()));
        else
            out.Text("Curve", c.CurveName());
        out.Text("EffectiveDate", CertificateDate(c.EffectiveDate()));
        out.Text("ExpirationDate", CertificateDate(c.ExpirationDate()));
    } catch (const TachoError& e) {
        out.Text("CertificateError", e.what());
    }
}

}  // namespace tachodump
