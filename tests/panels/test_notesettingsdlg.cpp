// The notation settings dialog: the remembered tab, the key text, the
// chromatic scale as the sharp-or-flat choices write it, the black keys that
// toggle them, the help targets, and that cancelling commits nothing.
#include "AlterClavWidget.h"
#include "AlterScoreWidget.h"
#include "Claviature.h"
#include "FakePanelHub.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"
#include "NoteControlWidget.h"
#include "NoteSettingsDlg.h"
#include "NoteWidget.h"
#include "PanelTestKernel.h"
#include "ui_NoteSettingsDlg.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Step names and alterations of a scale, e.g. "C", "C#", "Eb", "E=" (an
// accidental natural sign shown), "Bb".
std::vector<QString> spell(const AlterScoreWidget& w)
{
    // The result of getOctavePitch indexes these seven letters directly, so it has to lie in 0..6,
    // with 0 for C.
    static const char* names = "CDEFGAB";
    std::vector<CMusicNote> notes;
    std::vector<bool> withAcc;
    w.calcScale(notes, withAcc);
    std::vector<QString> v;
    for (size_t i = 0; i < notes.size(); i++) {
        // The letter comes from the step alone. The alteration then adds one sign per semitone, so
        // -2 would give "bb".
        QString s{QChar(names[CMusicNote::getOctavePitch(notes[i].m_nStep)])};
        if (notes[i].m_nAlter > 0)
            s += QString(notes[i].m_nAlter, '#');
        else if (notes[i].m_nAlter < 0)
            s += QString(-notes[i].m_nAlter, 'b');
        // Both suffixes mark where sign and alteration disagree: "=" is a sign without alteration,
        // "(key)" an altered note that shows no sign, such as "F#(key)" in A major.
        if (withAcc[i] && notes[i].m_nAlter == 0)
            s += "=";
        else if (!withAcc[i] && notes[i].m_nAlter != 0)
            s += "(key)";
        v.push_back(s);
    }
    return v;
}

// The point is centred only horizontally. It lies 30 % down from the top of the key's rectangle.
QPoint keyCentre(Claviature* pClav, int nPitch)
{
    const QRectF r = pClav->getKeyRect(nPitch, false);
    return QPoint(int(r.center().x()), int(r.top() + 0.3 * r.height()));
}

} // namespace

TEST(AlterScoreWidget, SpellingOfTheChromaticScale)
{
    AlterScoreWidget w;
    using V = std::vector<QString>;
    // A natural appears only where the same step was just altered: Eb forces E=, while D after C#
    // needs no sign.
    EXPECT_EQ(spell(w), (V{"C", "C#", "D", "Eb", "E=", "F", "F#", "G", "G#", "A", "Bb", "B=", "C"}));
    EXPECT_EQ(w.sizeHint(), QSize(6 + 27 + 351, 133));

    CAlteration flat;
    flat.setAllFlat();
    w.setAlteration(flat);
    // With five flats, each white key that follows its own flat has to cancel it, hence five
    // naturals instead of two.
    EXPECT_EQ(spell(w), (V{"C", "Db", "D=", "Eb", "E=", "F", "Gb", "G=", "Ab", "A=", "Bb", "B=", "C"}));

    // In G major the choices apply to the degrees above G.
    CAlteration major;
    major.setMajor();
    w.setAlteration(major);
    w.setKey(CMusicKey(1, false));
    // The fifth choice, a flat, gives Bb in C major. Here it lowers the seventh degree F#, which
    // makes F natural, and the F# after it needs its sign again.
    EXPECT_EQ(spell(w), (V{"G", "G#", "A", "Bb", "B=", "C", "C#", "D", "D#", "E", "F=", "F#", "G"}));
    // One sharp in the key widens the hint by 9, from 384 to 393.
    EXPECT_EQ(w.sizeHint().width(), 6 * 2 + 3 + 27 + 351);
    w.setKey(CMusicKey(3, false)); // A major: a sharp of the key shows no sign where it is in force
    // The raised fifth degree is E#, and the lowered third and seventh are C= and G=. F# has no
    // altered F before it, so the key signature covers it.
    EXPECT_EQ(spell(w), (V{"A", "A#", "B", "C=", "C#", "D", "D#", "E", "E#", "F#(key)", "G=", "G#", "A"}));
}

TEST(AlterClavWidget, BlackKeysToggleTheChoiceWhiteKeysDoNothing)
{
    AlterClavWidget w;
    w.resize(w.sizeHint());
    QSignalSpy spy(&w, SIGNAL(si_altChanged(CAlteration)));
    Claviature* pClav = w.claviature();
    EXPECT_EQ(pClav->minPitch(), 0);
    EXPECT_EQ(pClav->maxPitch(), 12);
    // This has to be a copy taken before the click, because the comparison below needs the old
    // choice.
    const CAlteration before = w.alteration();

    mousePress(pClav, keyCentre(pClav, 3)); // D#/Eb
    mouseRelease(pClav, keyCentre(pClav, 3));
    ASSERT_EQ(spy.count(), 1);
    // Choices count the black keys upwards from C: pitch 1 is index 0, pitch 3 is index 1.
    EXPECT_NE(w.alteration().m_bSharp[1], before.m_bSharp[1]);
    mousePress(pClav, keyCentre(pClav, 4)); // E, a white key
    mouseRelease(pClav, keyCentre(pClav, 4));
    EXPECT_EQ(spy.count(), 1);

    // Minor: A to A, its lowest black key is the fifth choice (A#/Bb).
    w.setMajor(false);
    EXPECT_EQ(pClav->minPitch(), -3);
    EXPECT_EQ(pClav->maxPitch(), 9);
    // The index keeps its meaning in minor. A#/Bb would be pitch 10, but the keyboard now ends at
    // 9, so it moves down an octave to -2.
    EXPECT_EQ(w.blackPitch(4), -2);
    const bool b = w.alteration().m_bSharp[4];
    w.on_keyClicked(-2, Qt::LeftButton);
    EXPECT_NE(w.alteration().m_bSharp[4], b);
    EXPECT_EQ(w.sizeHint(), QSize(195, 66));
    EXPECT_EQ(w.minimumSizeHint(), QSize(130, 44));
    // The widget does not paint under its keyboard, which covers its own part.
    EXPECT_TRUE(pClav->testAttribute(Qt::WA_OpaquePaintEvent));
    // With WA_OpaquePaintEvent Qt does not clear the background first, so a pixel left unpainted
    // would keep stale content.
    EXPECT_EQ(unpaintedPixels(pClav), 0);
}

TEST(NoteSettingsDlg, RecordKeyTextAndImmediateChanges)
{
    CTestSettings store;
    CFakePanelHub hub;
    CNoteSettings sett;
    sett.m_key = CMusicKey(2, false);
    // The dialog works on sett itself, so the expectations below read the record without closing
    // the dialog. sett is declared first and so outlives it.
    NoteSettingsDlg dlg(nullptr, &sett, &hub);
    auto* ui = dlg.ui();
    EXPECT_EQ(dlg.windowTitle(), "Notendarstellung");
    EXPECT_TRUE(ui->lbAltKey->text().contains("<b>" + CMusicKey(2, false).getName() + "</b>:"));

    ui->cbTranspSemitones->setCurrentIndex(ui->cbTranspSemitones->findData(2));
    EXPECT_EQ(sett.m_nTransp, 2);
    EXPECT_EQ(ui->lbAltKey->text(), "Notation der Halbtöne in aktueller Tonart <b>" + CMusicKey(2, false).getName() +
                                        "</b> (transponiert <b>" + CMusicKey(4, false).getName() + "</b>):");
    // Two semitones up add two fifths: D major with two sharps becomes E major with four.
    EXPECT_EQ(ui->altScoreWidget->key(), CMusicKey(4, false)); // the staff shows E major

    // A black key rewrites the scale and the record at once.
    Claviature* pClav = ui->altScoreWidget->alterClav()->claviature();
    const bool b = sett.m_alter.m_bSharp[0];
    mousePress(pClav, keyCentre(pClav, 1));
    EXPECT_NE(sett.m_alter.m_bSharp[0], b);
    EXPECT_EQ(ui->altScoreWidget->alteration(), sett.m_alter);

    // Inverting the current state guarantees a toggle signal whatever the default is.
    ui->chkQuantTriplet->setChecked(!ui->chkQuantTriplet->isChecked());
    EXPECT_EQ(sett.m_quant.m_nTriplets != 0, ui->chkQuantTriplet->isChecked());
    EXPECT_EQ(sett.m_key, CMusicKey(2, false)); // untouched
}

TEST(NoteSettingsDlg, TabIsRestoredAndHelpFollowsThePage)
{
    CTestSettings store;
    CPanelTestKernel kernel;
    CFakePanelHub hub;
    CNoteSettings sett;
    std::vector<QString> vHelpTargets;
    {
        NoteSettingsDlg dlg(nullptr, &sett, &hub);
        EXPECT_EQ(dlg.ui()->tabMain->currentWidget()->objectName(), "alter");
        dlg.ui()->buBox->button(QDialogButtonBox::Help)->click();
        vHelpTargets.push_back(kernel.help()->lastTarget());
        dlg.ui()->tabMain->setCurrentWidget(dlg.ui()->quant);
        dlg.ui()->buBox->button(QDialogButtonBox::Help)->click();
        vHelpTargets.push_back(kernel.help()->lastTarget());
        dlg.ui()->tabMain->setCurrentWidget(dlg.ui()->transp);
        dlg.ui()->buBox->button(QDialogButtonBox::Help)->click();
        vHelpTargets.push_back(kernel.help()->lastTarget());
        // The page chosen last is the one to be remembered, even though the dialog is then
        // rejected.
        dlg.ui()->tabMain->setCurrentWidget(dlg.ui()->quant);
        dlg.reject();
    }
    EXPECT_EQ(vHelpTargets, (std::vector<QString>{"modeFree_noteWidget", "midiFiles_quant", "transp_instr"}));
    // The page is stored by object name, not by index. The dialog is already destroyed here, so
    // anything it saves on closing has been written.
    EXPECT_EQ(QSettings().value("gui/dialogs/NoteSettingsDlg/tabMain").toString(), "quant");
    {
        NoteSettingsDlg dlg(nullptr, &sett, &hub);
        EXPECT_EQ(dlg.ui()->tabMain->currentWidget()->objectName(), "quant");
    }
    // No page bears this name, so the dialog has to fall back to the first tab.
    QSettings().setValue("gui/dialogs/NoteSettingsDlg/tabMain", "gone");
    // The help target depends on the practice mode too: the default mode gave
    // "modeFree_noteWidget" above.
    hub.doc.m_nPractMode = CSongDoc::MODE_SPEC;
    {
        NoteSettingsDlg dlg(nullptr, &sett, &hub);
        EXPECT_EQ(dlg.ui()->tabMain->currentIndex(), 0);
        dlg.ui()->buBox->button(QDialogButtonBox::Help)->click();
        EXPECT_EQ(kernel.help()->lastTarget(), "midiFiles_alteration");
    }
}

TEST(NoteSettingsDlg, CancelCommitsNothingOkCommitsTheCopy)
{
    CTestSettings store;
    CFakePanelHub hub;
    NoteWidget w(&hub);
    hub.onNoteCommit = [&]() { w.on_update(); };
    const auto editAndClose = [&](bool bAccept) {
        // The driver has to exist before the click, since a modal dialog blocks until it is closed
        // from within its own event loop.
        CModalDriver drv([bAccept](QWidget* pWidget) {
            auto* pDlg = qobject_cast<NoteSettingsDlg*>(pWidget);
            ASSERT_TRUE(pDlg);
            pDlg->ui()->cbTranspOct->setCurrentIndex(pDlg->ui()->cbTranspOct->findData(-1));
            if (bAccept)
                pDlg->accept();
            else
                pDlg->reject();
        });
        w.getControl()->moreButton()->click();
        // Without this check the cancel case would also pass if no dialog had opened.
        EXPECT_TRUE(drv.handled());
    };
    // Cancelling comes first, while the document still holds its initial 0. The accepted run then
    // shows that the same edit does commit.
    editAndClose(false);
    EXPECT_TRUE(hub.vNoteCommits.empty());
    EXPECT_EQ(hub.doc.m_noteSett.m_nTransp, 0);
    editAndClose(true);
    ASSERT_EQ(hub.vNoteCommits.size(), 1u);
    // One octave down is stored as semitones: -1 times 12 is -12.
    EXPECT_EQ(hub.doc.m_noteSett.m_nTransp, -12);
}
