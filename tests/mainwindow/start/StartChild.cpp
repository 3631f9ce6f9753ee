// The whole program's start (CGui::runPrg, as the program's main runs it) on
// stand-in sound devices whose microphone cannot be opened, for the main
// window's tests of a failed start (test_sound_errors.cpp). Arguments and
// environment are the program's; SORVANTA_TEST_SETTINGS names the folder of
// the settings store that the test prepared; with SORVANTA_START_REAL_MIC
// set, the microphone is the real device (from the audio plugin of the
// module folder).
//
// Prints one line for every message box (answered with its first button)
// and for the sound set-up (cancelled):
//   box<TAB><1 when the main window showed already><TAB><title><TAB><text><TAB><details>
// (the details on one line, their line breaks as " | ")
//   wizard
// and closes the main window once the start has been quiet for a moment:
// for 35 turns of the poll in a row (0.7 s at the least). Quiet is counted in
// turns, not on the clock: the start's steps (its first paint, the devices,
// the set-up's preparation) hold the loop, however long they take on a slow
// machine, and the window must not be closed between two of them.

#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "Gui.h"
#include "MainWindow.h"
#include "SettingsFormat.h"
#include "SoundDeviceSeams.h"
#include "SoundManagerLayer.h"
#include "UnaskedWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QWizard>

#include <cstdio>
#include <memory>

namespace {

bool dropMidi(void*, const std::vector<unsigned char>&)
{
    return true;
}

void say(const QString& s)
{
    printf("%s\n", qPrintable(s));
    fflush(stdout);
}

// From the application's construction on: a look at every turn of the event
// loops (the boxes' own loops too).
void startWatching()
{
    auto* pPoll = new QTimer(qApp);
    auto pnQuietTurns = std::make_shared<int>(0);
    QObject::connect(pPoll, &QTimer::timeout, [pnQuietTurns]() {
        MainWindow* pWin = g_pGui ? g_pGui->mainWindow() : nullptr;
        if (auto* pWizard = qobject_cast<QWizard*>(QApplication::activeModalWidget())) {
            *pnQuietTurns = 0;
            if (pWizard->isVisible()) {
                say(QStringLiteral("wizard"));
                pWizard->QDialog::reject(); // past its own "really cancel?" question
            }
            return;
        }
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box that the program shows by itself is not modal.
        for (QWidget* p : QApplication::topLevelWidgets())
            if (!pBox && p->isVisible() && isUnasked(p))
                pBox = qobject_cast<QMessageBox*>(p);
        if (pBox) {
            *pnQuietTurns = 0;
            if (!pBox->isVisible() || pBox->buttons().isEmpty())
                return;
            const bool bShown = pWin && pWin->isVisible();
            say(QStringLiteral("box\t%1\t%2\t%3\t%4")
                    .arg(bShown ? 1 : 0)
                    .arg(pBox->windowTitle(), pBox->text(),
                         pBox->detailedText().replace(QLatin1Char('\n'), QStringLiteral(" | "))));
            pBox->buttons().value(0)->click();
            return;
        }
        if (!pWin || !pWin->isVisible() || QApplication::activeModalWidget()) {
            *pnQuietTurns = 0;
            return;
        }
        if (++*pnQuietTurns >= 35)
            pWin->closeWithoutAsk();
    });
    pPoll->start(20);
}

} // namespace

int main(int argc, char** argv)
{
    const QString sSettings = qEnvironmentVariable("SORVANTA_TEST_SETTINGS");
    // The store's own format finds its folder where IniFormat's is set.
    QSettings::setDefaultFormat(settingsStoreFormat());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, sSettings);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, sSettings + QStringLiteral("/system"));

    CFakeInputDevice mic;
    mic.m_result = CAudioInputSource::OPEN_FAILED;
    CSoundDeviceSeams seams;
    if (!qEnvironmentVariableIsSet("SORVANTA_START_REAL_MIC"))
        seams.inputFactory = mic.makeFactory();
    seams.outputFactory = makeFakeSinkFactory(std::make_shared<CFakeSinkState>());
    seams.fnMidiSink = &dropMidi;
    CKernel::setSoundLayerFactory([&seams]() { return new CSoundManagerLayer(&seams); });
    qAddPreRoutine(startWatching);
    const int nExit = CGui::runPrg(argc, argv);
    CKernel::setSoundLayerFactory(nullptr);
    return nExit;
}
