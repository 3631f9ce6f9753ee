#pragma once
// FluidSynth's logging, which is process-wide: errors are kept per thread
// for our error texts (its calls report most failures only as a null
// result), warnings go to the debug output, the chatter is dropped.

#include <QString>

// Installs the log functions once; every FluidSynth user calls it first.
void installFluidLog();
// The last error FluidSynth logged on the calling thread, and forgets it.
QString takeFluidError();
