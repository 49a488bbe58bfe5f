#pragma once
// Whether a card can be read from the window at all: a PC/SC reader is
// connected (pcscd answers and lists one).
#include <QString>

namespace corvane::app {

// Empty when a reader is there; otherwise what the user can do about it.
QString MissingCardReaderReason();

}  // namespace corvane::app
