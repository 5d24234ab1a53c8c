#pragma once

#include "BlockStatistics.h"

// The same arithmetic in every block, timed as the chain's blocks are: what
// the machine itself adds to a block whose cost never changes (interrupts,
// other processes, the host of a virtual machine). Its worst against its
// median is the floor under the chain's. Blocks in windows of 64, as the
// tuner's at 48 kHz.
BlockTimes timeSteadyWork (int numBlocks);
