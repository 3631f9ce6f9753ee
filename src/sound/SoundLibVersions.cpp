#include "SoundLibVersions.h"

#include "FluidApi.h"

#include <RtMidi.h>

QString getFluidSynthVersion()
{
    // Empty, like the score library's, when the library cannot be loaded.
    const CFluidApi* pApi = fluidApi();
    return pApi ? QString::fromLatin1(pApi->fluid_version_str()) : QString();
}

QString getRtMidiVersion()
{
    return QString::fromStdString(RtMidi::getVersion());
}
