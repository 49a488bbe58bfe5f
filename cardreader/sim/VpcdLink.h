#pragma once
// The card side of vsmartcard's virtual reader (vpcd). The reader's driver
// listens on a TCP port; the card connects to it and then answers messages
// of a 2-byte big-endian length and a payload: one byte is a control code
// (0 power off, 1 power on, 2 reset, 4 send the ATR), anything longer a
// command APDU to answer in the same framing. A card is in the reader while
// its connection stands; closing it pulls the card out.
#include <atomic>
#include <cstdint>

#include "SimulatedCard.h"

namespace cardsim {

// Plays the card in the reader on 127.0.0.1:port until `stop` is set,
// connecting (again) whenever the reader is there. Once the card has been
// pulled out (Behaviour::removeAfter) it stays out.
void PlayCard(std::uint16_t port, SimulatedCard& card, const Bytes& atr, const std::atomic<bool>& stop);

// A port p such that p and p + 1 are free on 127.0.0.1 at this moment: the
// driver opens its two slots on the configured port and the next one.
// Throws std::system_error when none is found.
std::uint16_t FreePortPair();

}  // namespace cardsim
