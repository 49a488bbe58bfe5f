#include "VYInfoRecord.h"

#include "crypt/modCrypt.h"

namespace VYTachoData {

void VYInfoRecord::setValue(ByteView tagAndRecord) {
    // Only the plain record is read: the bytes of the cipher text that
    // outlast it (its padding) are not part of the record.
    const Bytes plain = modCrypt::AESDecrypt(Mid(tagAndRecord, 2, tagAndRecord.size()), modCrypt::GetKey(3),
                                             modCrypt::GetKey(4));
    ByteCursor c(plain);
    const std::int32_t version = c.Int(2);
    const std::int32_t securityLevel = c.Int(1);
    version_ = version;
    securityLevel_ = securityLevel;

    Optional([&] { c.Into(*companyPassword_, Name::kWidth); });
    Optional([&] { fuel_ = c.Int(4); });
    if (version == 2) Optional([&] { c.Into(*location_, Address::kWidth); });
    if (version >= 3) {
        Optional([&] { c.Into(*taNicId_, Name::kWidth); });
        Optional([&] { c.Into(*location_, Address::kWidth); });
    }
    if (version >= 4) Optional([&] { c.Into(*download_, VYDownload::kWidth); });
    if (version >= 5) ReadExtension(c);
}

}  // namespace VYTachoData
