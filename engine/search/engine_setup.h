// One way in and out of the engine for every front end: the start-up order and the teardown.
#pragma once

#include "search/program_traits.h"

// The start-up order every program keeps: UseProgramTraits, StartNetworking, SetDefaultSettings,
// InitRunState. Every step runs even when an earlier one failed (a program without Winsock still
// opens, and its connections then fail with their own messages). 1 when the socket library
// started and the run's blocks were allocated, 0 otherwise.
int StartEngine(ProgramKind program);
// Closes an open connection (and drops its queued notifications), frees the run's blocks and
// their titles, and releases the socket library if StartEngine started it.
void StopEngine();
