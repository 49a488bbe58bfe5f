/*
 * Finds an FID's slot by scanning the card type's tables in order, with the first match winning.
 * Decoded objects are kept in a vector of FID/object pairs that is searched linearly. DecodeEF
 * stores the new object before decoding it, so a decode that fails still replaces the previous
 * object.
 */
#include "CardObject.h"

#include <algorithm>

namespace VYTachoData {

const CardObject::EFSlot* CardObject::Slot(std::uint16_t fid) const {
    for (auto table : tables_)
        for (const EFSlot& slot : table)
            if (slot.fid == fid) return &slot;
    return nullptr;
}

bool CardObject::HasEF(std::uint16_t fid) const { return Slot(fid) != nullptr; }

bool CardObject::DecodeEF(std::uint16_t fid, ByteView content) {
    const EFSlot* slot = Slot(fid);
    if (!slot) return false;
    auto ef = slot->make();
    Set(fid, ef);
    ef->setValue(content);
    return true;
}

std::shared_ptr<CardEF> CardObject::EF(std::uint16_t fid) const {
    auto it = std::find_if(efs_.begin(), efs_.end(), [fid](const auto& e) { return e.first == fid; });
    return it == efs_.end() ? nullptr : it->second;
}

// Replaces an existing entry in place, so each FID appears at most once.
void CardObject::Set(std::uint16_t fid, std::shared_ptr<CardEF> ef) {
    auto it = std::find_if(efs_.begin(), efs_.end(), [fid](const auto& e) { return e.first == fid; });
    if (it != efs_.end())
        it->second = std::move(ef);
    else
        efs_.emplace_back(fid, std::move(ef));
}

}  // namespace VYTachoData
