#pragma once
// The tree of a card file or container: the container's information record,
// then its payload (card or VU).
#include "DumpValues.h"
#include "container/Container.h"
#include "values/Bytes.h"

namespace tachodump {

// True for a card file or a container with an encryption or information layer.
bool IsCardOrContainer(VYTachoData::ByteView data);

void DumpContainer(DumpContext& c, const VYTachoData::Container& container);

}  // namespace tachodump
