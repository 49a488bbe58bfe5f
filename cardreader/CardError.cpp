/*
 * Maps a Failure to the exit code the station expects: -2 for ReaderBusy, -3 for Removed, -1 for
 * every other value.
 */
#include "CardError.h"

namespace cardreader {

int ExitCodeOf(Failure failure) {
    switch (failure) {
        case Failure::ReaderBusy: return -2;
        case Failure::Removed: return -3;
        default: return -1;
    }
}

}  // namespace cardreader
