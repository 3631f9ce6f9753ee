#include "Kernel.h"

#include "SoundLibVersions.h"
#include "Tonaris.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <zlib.h>

void CKernel::getPrgModules(QStringList& names, QStringList& versions) const
{
    names.clear();
    versions.clear();
    // The program's own file: a Linux installation has no application bundle
    // whose folder would name it.
    names << QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    versions << getVersionStr(4);
    names << QStringLiteral("tonaris");
    versions << (m_pTonaris ? m_pTonaris->getVersion() : QString());
    names << tr("Qt Runtime");
    versions << QString::fromLatin1(qVersion());
    names << QStringLiteral("FluidSynth");
    versions << getFluidSynthVersion();
    names << QStringLiteral("RtMidi");
    versions << getRtMidiVersion();
    // The score library reads compressed scores through QuaZip, and QuaZip
    // through zlib.
    names << QStringLiteral("QuaZip");
    versions << QStringLiteral(SORVANTA_QUAZIP_VERSION);
    names << QStringLiteral("zlib");
    versions << QString::fromLatin1(zlibVersion());
}
