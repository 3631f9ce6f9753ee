#pragma once
// Which devices of Qt Multimedia's list a user can record from. Qt lists a
// sound server's devices (PulseAudio's sources) and, beside them, every PCM
// name that ALSA's configuration defines: besides "default" and the devices
// of each sound card ("hw:CARD=PCH,DEV=0", "sysdefault:CARD=PCH", …) also the
// plug-ins that belong to no card (rate converters such as "lavrate" and
// "speexrate", "jack", "oss", "pulse", "upmix", "vdownmix", …). Those either
// record nothing of their own or only reach a device listed already.

#include <QString>

// sRealm: QAudioDeviceInfo::realm(), "alsa" for ALSA's names.
inline bool isRecordableInput(const QString& sRealm, const QString& sName)
{
    if (sName.isEmpty()) // the sound server's default when no server answers
        return false;
    if (sRealm != QLatin1String("alsa"))
        return true;
    // ALSA: its default, and every name of a card's device (a name with
    // arguments after the colon).
    return sName == QLatin1String("default") || sName.contains(QLatin1Char(':'));
}
