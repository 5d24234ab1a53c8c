#pragma once

#include <iosfwd>

// The table of block times at every supported rate, tuner off and on, with
// the tuner's worst block against its median and the block's real-time
// budget. Takes under half a minute.
void printBlockTimingTable (std::ostream& out);
