// Developer tool: turns a practice template into a finished project with a
// sung take (ExampleTake.h) and saves it.
//
//     make_example_take <module folder> <template> <project> [seed]
//
// scripts/make-examples.sh runs it; its output is committed, so the build
// never renders.
#include "ExampleTake.h"

#include "Kernel.h"
#include "RecordRating.h"
#include "SilentSoundLayer.h"
#include "SongDoc.h"
#include "SongRecording.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const QString& s)
{
    std::fprintf(stderr, "make_example_take: %s\n", qPrintable(s));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return fail(QStringLiteral("usage: make_example_take <module folder> <template> <project> [seed]"));
    const unsigned nSeed = args.size() > 4 ? args[4].toUInt() : 1u;

    // A private settings store and data folder: the developer's stay untouched.
    QTemporaryDir tmp;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp.path() + "/config");
    qputenv("XDG_DATA_HOME", (tmp.path() + "/data").toLocal8Bit());
    CKernel::setSoundLayerFactory([]() { return new CSilentSoundLayer; });
    CKernel kernel(args[1]);
    if (!kernel.init())
        return fail(kernel.getLastError());

    QString sErr;
    if (!makeExampleTake(kernel, args[2], nSeed, sErr))
        return fail(sErr);
    if (!kernel.fileSave(args[3]))
        return fail(kernel.getLastError());
    const CSongDoc& doc = *kernel.getDoc();
    const CRecordRating& r = doc.getRec()->m_rating;
    std::printf("%s: %d tones, completeness %.2f, tone rating %.3f, total %.3f\n", qPrintable(args[3]),
                int(doc.m_vSpTonePitch.size()), r.m_dCompleteness, r.m_dToneRating, r.m_dTotRating);
    return 0;
}
