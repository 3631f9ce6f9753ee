#pragma once
// A kernel for benchmarks: a private settings store and data folder, and a
// sound layer that makes no sound.

#include "Kernel.h"
#include "SilentSoundLayer.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

class CBenchStore
{
public:
    CBenchStore()
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_tmp.path() + "/config");
        qputenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit());
        CKernel::setSoundLayerFactory([]() { return new CSilentSoundLayer; });
    }
    ~CBenchStore() { CKernel::setSoundLayerFactory(nullptr); }

private:
    QTemporaryDir m_tmp;
};
