/*
 * Finds Qt Multimedia devices by name and lists their names; nothing is cached, so each call works
 * on the list Qt gives at that moment.
 */
#include "AudioDeviceTools.h"

#include "AudioDeviceFilter.h"

QAudioDeviceInfo findAudioDevice(QAudio::Mode mode, const QString& sName)
{
    if (sName.isEmpty())
        return mode == QAudio::AudioInput ? QAudioDeviceInfo::defaultInputDevice()
                                          : QAudioDeviceInfo::defaultOutputDevice();
    const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(mode);
    // If two devices carry the same name, the first in Qt's list wins.
    for (const QAudioDeviceInfo& info : devices)
        if (info.deviceName() == sName)
            return info;
    return QAudioDeviceInfo();
}

QAudioFormat makePcm16Format(int nChannels, int nRate)
{
    QAudioFormat format;
    format.setChannelCount(nChannels);
    format.setSampleRate(nRate);
    format.setSampleSize(16);
    format.setCodec("audio/pcm");
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

void getAudioDeviceNames(QAudio::Mode mode, std::vector<QString>& vNames)
{
    vNames.clear();
    const QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(mode);
    // Outputs skip the recordability check. An input left out here is still found by
    // findAudioDevice, which does not filter.
    for (const QAudioDeviceInfo& info : devices)
        if (mode != QAudio::AudioInput || isRecordableInput(info.realm(), info.deviceName()))
            vNames.push_back(info.deviceName());
}
