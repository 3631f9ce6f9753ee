/*
 * Wraps the audio plugin's entry points, looking each one up by name when called. A failed lookup
 * yields null or an empty list.
 */
#include "AudioPlugin.h"

PluginFunction resolveAudioPluginFunction(const char* szName, QString& sErr)
{
    return resolvePluginFunction(QStringLiteral(SV_AUDIO_PLUGIN_FILE), szName, sErr);
}

CAudioInputSource* newAudioInputDevice(QString& sErr)
{
    // The compiler cannot check this cast; the function type must match the plugin's export.
    const auto fn = reinterpret_cast<AudioNewInputSourceFn>(resolveAudioPluginFunction("svNewAudioInputSource", sErr));
    return fn ? fn() : nullptr;
}

namespace {

void getNames(const char* szName, std::vector<QString>& vNames)
{
    // Clearing first means a failed lookup leaves no old names behind.
    vNames.clear();
    QString sErr;
    if (const auto fn = reinterpret_cast<AudioDeviceNamesFn>(resolveAudioPluginFunction(szName, sErr)))
        fn(vNames);
    else
        qWarning("No audio devices: %s", qPrintable(sErr));
}

} // namespace

void getAudioInputNames(std::vector<QString>& vNames)
{
    getNames("svAudioInputNames", vNames);
}

void getAudioOutputNames(std::vector<QString>& vNames)
{
    getNames("svAudioOutputNames", vNames);
}
