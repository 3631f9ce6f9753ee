#include "SoundLibVersions.h"

#include <fluidsynth.h>
#include <RtMidi.h>

QString getFluidSynthVersion()
{
    return QString::fromLatin1(fluid_version_str());
}

QString getRtMidiVersion()
{
    return QString::fromStdString(RtMidi::getVersion());
}
