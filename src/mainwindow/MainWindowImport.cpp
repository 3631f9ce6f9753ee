// The template import: the import command with its warning, introductory
// hint and file dialog, and importSpec, which reads a score or MIDI file,
// asks for voice, chord tone, count-in and switches, reads it again when
// those changed, and makes it the template of the (new) project.

#include "MainWindow.h"

#include "BackgrWorkProtDlg.h"
#include "DeletingBox.h"
#include "ErrorBox.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "HelpTargets.h"
#include "KeyTools.h"
#include "MusicFileFilter.h"
#include "SongDoc.h"
#include "SpecImport.h"
#include "SpecImportParamsDlg.h"
#include "WidgetTools.h"
#include "ui_SpecImportInfoDlg.h"
#include "ui_SpecImportSuccessDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QShortcut>

#include <algorithm>
#include <cstdlib>

namespace {

// The shared frame of the two hints: help through the next help target.
void prepareHint(QDialog* pDlg, QDialogButtonBox* pBox)
{
    // Shared by both hints: the help button and the help shortcut end in the same slot,
    // showNextHelpTarget, which takes no argument. The target therefore has to be set here, before
    // the caller runs the dialog.
    removeHelpField(pDlg);
    g_pGui->setNextHelpTarget(HELP_go_practModeSpec);
    QObject::connect(pBox, &QDialogButtonBox::helpRequested, g_pGui, &CGui::showNextHelpTarget);
    addHelpShortcut(pDlg, g_pGui, SLOT(showNextHelpTarget()));
}

// Reads sFile into im, which the caller keeps, so a second reading goes into the same object. The
// wait cursor is taken back before the error box opens; otherwise the box would show it too. The
// override cursors form a stack, so each set needs its restore.
bool doImport(QWidget* pParent, CSpecImport& im, const QString& sFile, int nBars, const CTonarisFlags& flags)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bOk = im.doImport(sFile, nBars, flags);
    QApplication::restoreOverrideCursor();
    if (!bOk)
        showTextBox(pParent, QMessageBox::Critical, MainWindow::tr("Fehler beim Import"), im.getLastError());
    return bOk;
}

} // namespace

void MainWindow::on_importSpec()
{
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    if (g_pKernel->getDoc()->m_bSpecLoaded) {
        const bool bGoOn = askBeforeDeleting(
            this, QMessageBox::Warning, tr("Übevorlage importieren"),
            tr("<p>Warnung: Wenn Sie fortfahren, wird die momentane Übevorlage des aktuellen Projekts und die "
               "zugehörige Aufnahme gelöscht. Wenn dies nicht Ihre Absicht ist, wählen Sie <b>Abbrechen</b> und "
               "dann <b>Datei -> Neues Projekt</b>, und wiederholen Sie den Vorgang.</p><p>Fortfahren?</p>"));
        if (!bGoOn)
            return;
    }
    const QString sHintId = QStringLiteral("SpecImportInfoDlg");
    if (!g_pGui->isDontShow(sHintId)) {
        QDialog dlg(this);
        Ui::SpecImportInfoDlg ui;
        ui.setupUi(&dlg);
        prepareHint(&dlg, ui.buBox);
        // Leaving the hint by anything but acceptance gives up the whole import. The check box is
        // read only afterwards, so a tick in a cancelled hint is not stored.
        if (dlg.exec() != QDialog::Accepted)
            return;
        if (ui.chkDontShow->isChecked())
            g_pGui->setDontShow(sHintId);
    }
    const QString sFile =
        openFileDlgRememb(this, tr("MusicXML- oder MIDI-Datei importieren"), QString(), musicFileFilter(),
                          GLOB_SETT_KEY_LAST_FILE_DOC_DLG_DIR, g_pGui->getProjectDir());
    if (sFile.isEmpty())
        return;
    // The result can be dropped: a failed reading has already shown its error box, and a cancel
    // needs none. False keeps the current project.
    importSpec(sFile, false);
}

// Returns false on a failed reading or a cancelled dialog. Up to that point only locals have been
// changed, so the project stays as it was; the kernel is called only once voice and level are
// settled.
bool MainWindow::importSpec(const QString& sFile, bool bNewProject)
{
    const QString sBaseName = QFileInfo(sFile).completeBaseName();
    int nVoice = 0, nLevel = 1;
    CSpecImportParamsDlgConf conf;
    CSpecImport im(g_pKernel->getTonaris());

    // The first reading lists the voices, always with the defaults.
    const CSpecImportParamsDlgConf first;
    if (!doImport(this, im, sFile, first.m_nCountInBars, first.m_flags))
        return false;
    std::vector<QString> vNames;
    std::vector<int> vDepths;
    im.getVoices(vNames, vDepths);
    if (vNames.empty())
        return false; // a successful import holds a voice; never reached
    {
        // The dialog gets pointers to the locals and hands its choices back through them. nVoice
        // counts from 0 and indexes vNames and vDepths.
        SpecImportParamsDlg dlg(this, vNames, vDepths, im.isMirFile(), &nVoice, &nLevel, &conf);
        if (dlg.exec() != QDialog::Accepted)
            return false;
    }
    // The second reading is needed only if count-in or switches differ from those of the first;
    // otherwise im already holds the right result.
    if (conf.m_nCountInBars != first.m_nCountInBars || conf.m_flags != first.m_flags) {
        if (!doImport(this, im, sFile, conf.m_nCountInBars, conf.m_flags))
            return false;
        // Other settings can yield other voices and depths, so the choice made from the old lists
        // has to be fitted to the new ones. With voice index 3 chosen and two voices left, the
        // index becomes 1.
        im.getVoices(vNames, vDepths);
        if (vNames.empty())
            return false;
        nVoice = std::min(nVoice, int(vNames.size()) - 1);
        const int d = vDepths[size_t(nVoice)];
        // Only the size of the level is limited, its sign is kept: with depth 2, a level of 3
        // becomes 2 and -3 becomes -2. A depth of 0 gives level 0, which is raised to 1 below.
        if (d < std::abs(nLevel))
            nLevel = nLevel < 0 ? -d : d;
    }
    nVoice = std::max(0, std::min(nVoice, int(vNames.size()) - 1));
    if (nLevel == 0)
        nLevel = 1;

    if (bNewProject) {
        // The new project is made only now, so that a cancel or a reading error above cannot cost
        // the user the old one. It has to come before the kernel's importSpec, which fills the
        // current project.
        g_pKernel->fileNew();
        adaptCurrFile(QString(), sBaseName, true);
    } else if (m_sCurrFile.isEmpty()) {
        // A project without a file takes the name of the imported one, "song.v2" for
        // "song.v2.mid". One that already has a file keeps its name.
        adaptCurrFile(QString(), sBaseName, false);
    }
    g_pKernel->importSpec(&im, nVoice, nLevel, nullptr);
    g_pGui->scrollSpTonesYToFit();

    const QString sHintId = QStringLiteral("SpecImportSuccessDlg");
    if (!g_pGui->isDontShow(sHintId)) {
        QDialog dlg(this);
        Ui::SpecImportSuccessDlg ui;
        ui.setupUi(&dlg);
        prepareHint(&dlg, ui.buBox);
        ui.lbZoom->setText(ui.lbZoom->text().replace(QStringLiteral("_KEY_"), getKeyModifierName(Qt::CTRL)));
        // The import is done by now, so the result does not matter: unlike in the first hint, the
        // check box counts however the dialog is closed.
        dlg.exec();
        if (ui.chkDontShow->isChecked())
            g_pGui->setDontShow(sHintId);
    }
    return true;
}
