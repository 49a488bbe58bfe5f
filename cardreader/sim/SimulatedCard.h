#pragma once
// A tachograph card played from a card file: the master file with EF ICC and
// EF IC, DF Tachograph and (for entries of types 02/03) DF Tachograph_G2,
// answering SELECT FILE, READ BINARY (both INS bytes), UPDATE BINARY, PERFORM HASH OF FILE,
// PSO: COMPUTE DIGITAL SIGNATURE and GET RESPONSE.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "Behaviour.h"
#include "values/Bytes.h"

namespace cardsim {

using VYTachoData::Bytes;
using VYTachoData::ByteView;

class SimulatedCard {
public:
    // Signs the data of an EF with the card's key: RSA for DF Tachograph,
    // ECDSA for DF Tachograph_G2.
    using Signer = std::function<Bytes(ByteView data, bool secondGeneration)>;

    // Raises TachoError for a card file that cannot be walked. The file's
    // signature entries are not needed: the card signs afresh.
    SimulatedCard(ByteView cardFile, Signer signer, Behaviour behaviour = {});

    // The answer to one command APDU: response data and status word. Empty
    // once the card has been pulled out, or has gone mute.
    Bytes Answer(ByteView apdu);
    // Back to the state after reset: master file selected, no hash.
    void Reset();
    // Pulled out (after Behaviour::removeAfter commands; from the start when 0).
    bool Removed() const { return removed_; }
    std::size_t Commands() const { return commands_; }
    // typeOfTachographCardId of DF Tachograph; 0 when unknown.
    std::uint8_t CardType() const;

private:
    struct Df {
        Bytes aid;
        bool secondGeneration = false;
        std::map<std::uint16_t, Bytes> files;  // EF data by file identifier
    };

    Bytes Dispatch(ByteView apdu);
    Bytes Select(ByteView apdu);
    Bytes ReadBinary(ByteView apdu);
    Bytes ReadBinaryOdd(ByteView apdu);
    Bytes UpdateBinary(ByteView apdu);
    Bytes SecurityOperation(ByteView apdu);
    Bytes* CurrentEf();
    std::optional<std::uint16_t> ConcernedFid(ByteView apdu) const;

    std::vector<Df> dfs_;  // [0] master file, [1] DF Tachograph, [2] DF Tachograph_G2
    Signer signer_;
    Behaviour behaviour_;
    std::size_t currentDf_ = 0;
    std::optional<std::uint16_t> currentEf_;
    std::optional<std::pair<std::size_t, std::uint16_t>> hashed_;  // DF and EF of PERFORM HASH OF FILE
    Bytes pending_;  // response data waiting for GET RESPONSE
    std::size_t commands_ = 0;
    bool removed_ = false;
};

}  // namespace cardsim
