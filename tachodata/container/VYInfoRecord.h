#pragma once
// The information record of a container, as both libraries read it: the tag
// 76 FFh, then the record encrypted with the information key. The libraries
// differ only in how they read the fields after the download part (version 5
// and up), which each derived class does.
#include <cstdint>
#include <memory>

#include "container/VYDownload.h"
#include "values/Bytes.h"
#include "values/Name.h"
#include "values/ByteCursor.h"
#include "values/Make.h"

namespace VYTachoData {

class VYInfoRecord {
public:
    // Offset of the version-dependent extension in the plain record.
    static constexpr std::size_t kExtensionOffset = 227;

    virtual ~VYInfoRecord() = default;

    // Decrypts and reads the record. Version and SecurityLevel must be read,
    // else their error reaches the caller; every later field that cannot be
    // read (beyond the end of the record, wrong length) keeps its content.
    void setValue(ByteView tagAndRecord);

    std::int32_t Version() const { return version_; }
    std::int32_t SecurityLevel() const { return securityLevel_; }
    std::shared_ptr<Name> CompanyPassword() const { return companyPassword_; }
    std::shared_ptr<Name> TaNICID() const { return taNicId_; }
    std::int32_t Fuel() const { return fuel_; }
    std::shared_ptr<Address> Location() const { return location_; }
    std::shared_ptr<VYDownload> Download() const { return download_; }

protected:
    // Reads the extension; c stands at kExtensionOffset of the plain record.
    virtual void ReadExtension(ByteCursor& c) = 0;
    // Runs one field read, ignoring its TachoError.
    template <class Read>
    static void Optional(Read&& read);

private:
    std::int32_t version_ = 0;
    std::int32_t securityLevel_ = 0;
    std::shared_ptr<Name> companyPassword_ = Make<Name>();
    std::shared_ptr<Name> taNicId_ = Make<Name>();
    std::int32_t fuel_ = 0;
    std::shared_ptr<Address> location_ = Make<Address>();
    std::shared_ptr<VYDownload> download_ = Make<VYDownload>();
};

template <class Read>
void VYInfoRecord::Optional(Read&& read) {
    try {
        read();
    } catch (const TachoError&) {
    }
}

}  // namespace VYTachoData
