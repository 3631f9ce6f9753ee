// The display dock: its profile list and the tie-break among equal
// profiles, adding and removing schemes, the synchronised score sliders,
// the course locks, what free practice hides, the lyric voices, and that a
// refresh never commits.
#include "DisplayWidget.h"
#include "FakePanelHub.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"
#include "ui_DisplayWidget.h"

#include <gtest/gtest.h>

namespace {

// Wires a real DisplayWidget to the fake hub and closes the loop the tests rely on: a changed
// control commits to the hub, and the commit refreshes the dock from the document. The tests then
// compare three things: the recorded commits, the document's settings and the state of the
// controls.
struct DockFixture
{
    DockFixture()
    {
        hub.doc.m_nPractMode = CSongDoc::MODE_SPEC;
        // Index 1 is the entry that sett() returns in MODE_SPEC. It gets the settings of profile 2
        // before the dock is built, so the dock starts with a matching profile, which ItemLists
        // checks.
        hub.manager.getProfile(2, hub.doc.m_displaySett[1]); // "Klaviatur und Noten"
        dock.reset(new DisplayWidget(&hub));
        // Without this callback a commit would change the document but not the controls, and tests
        // that look for a moved partner slider or an emptied profile combo would see stale values.
        hub.onDisplayCommit = [this]() { dock->_on_displaySettUpdate(); };
        // Takes the place of the name dialog. The proposed name is recorded before sName is
        // overwritten with the answer, and a null sAnswer returns false, which stands for a
        // cancelled question.
        dock->setNameAsker([this](QWidget*, QString& sName, const QString& sHelp) {
            vProposed.push_back(sName);
            sHelpTarget = sHelp;
            if (sAnswer.isNull())
                return false;
            sName = sAnswer;
            return true;
        });
        ui = dock->ui();
    }
    // Follows the practice mode at the time of the call, so after a switch to MODE_FREE the same
    // call gives a different entry. Take the reference anew after changing the mode.
    CDisplaySettings& sett() { return hub.doc.m_displaySett[hub.doc.m_nPractMode]; }
    // Returns the profile number, not the row. The test for a negative index is needed because an
    // empty selection has invalid data, whose toInt() is 0 and would pass for profile 0.
    int currentProfile() const { return ui->cbProfile->currentIndex() < 0 ? -1 : ui->cbProfile->currentData().toInt(); }
    // Looks the row up by profile number, since the separator shifts the user profiles: profile 10
    // sits in row 11. Choosing the row that is already current emits no change signal, so it would
    // commit nothing.
    void chooseProfile(int i) { ui->cbProfile->setCurrentIndex(ui->cbProfile->findData(i)); }
    // Runs the call and answers the message box it opens; its title, or
    // empty when none opened.
    QString answering(QMessageBox::StandardButton answer, const std::function<void()>& call)
    {
        // The driver must exist before the call, because a modal box blocks inside call() until
        // something answers it. The result joins title and text with a bar, so one comparison
        // covers both.
        CModalDriver drv(CModalDriver::clickButton(answer));
        call();
        return drv.handled() ? drv.windowTitle() + "|" + drv.text() : QString();
    }

    // The order of the members matters: they are destroyed in reverse, so the dock goes before the
    // hub it points to, and the settings store outlives both.
    CTestSettings store;
    CFakePanelHub hub;
    std::unique_ptr<DisplayWidget> dock;
    Ui_DisplayWidget* ui = nullptr;
    QString sAnswer; // null: the name question is cancelled
    std::vector<QString> vProposed;
    QString sHelpTarget;
};

// Takes the settings by value, so the caller's stay as they are. Different intensities give
// profiles that can be told apart, equal ones give deliberate duplicates.
CDisplaySettings changed(CDisplaySettings s, int nIntens)
{
    s.backgrClavIntens = nIntens;
    return s;
}

} // namespace

TEST(DisplayWidget, ItemLists)
{
    DockFixture f;
    ASSERT_EQ(f.ui->cbProfile->count(), 10);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(f.ui->cbProfile->itemData(i).toInt(), i);
        EXPECT_EQ(f.ui->cbProfile->itemText(i), f.hub.manager.getProfileName(i));
    }
    EXPECT_EQ(f.currentProfile(), 2);
    EXPECT_TRUE(f.ui->cbProfile->font().italic());

    // The ten built-in profiles take numbers 0 to 9, so these two become 10 and 11. The combo is
    // expected to list them after the _on_update() below.
    f.hub.manager.addProfile("Mein Schema", changed(f.sett(), 1));
    f.hub.manager.addProfile("Zweites", changed(f.sett(), 2));
    f.dock->_on_update();
    // Ten built-in profiles, one separator and two user profiles make 13 rows. Row 12 therefore
    // carries profile number 11.
    ASSERT_EQ(f.ui->cbProfile->count(), 13);
    EXPECT_FALSE(f.ui->cbProfile->itemData(10).isValid()); // the separator
    EXPECT_EQ(f.ui->cbProfile->itemText(11), "Mein Schema");
    EXPECT_EQ(f.ui->cbProfile->itemData(12).toInt(), 11);

    // The item data is the stored size, which is the row minus 2: row 0 holds -2 and row 4 holds
    // 2.
    const std::vector<std::pair<QString, int>> sizes = {
        {"sehr klein", -2}, {"klein", -1}, {"mittel", 0}, {"groß", 1}, {"sehr groß", 2}};
    ASSERT_EQ(f.ui->cbLyricsSize->count(), 5);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(f.ui->cbLyricsSize->itemText(i), sizes[size_t(i)].first);
        EXPECT_EQ(f.ui->cbLyricsSize->itemData(i).toInt(), sizes[size_t(i)].second);
    }
    EXPECT_EQ(f.ui->cbSongCurveSmooth->itemText(2), "dick");
    EXPECT_EQ(f.ui->cbDiscrPitchRating->itemText(2), "Farbverlauf");
    EXPECT_EQ(f.ui->cbScoreRating->itemText(2), "Mischfarbe");
    EXPECT_EQ(f.ui->slScoreLineIntens->maximum(), 100);
    EXPECT_EQ(f.ui->slScoreLineIntens->pageStep(), 10);
}

TEST(DisplayWidget, ChoosingAProfileCommitsItAndEqualProfilesKeepTheChoice)
{
    DockFixture f;
    // A user profile equal to the built-in profile 4.
    CDisplaySettings p4;
    f.hub.manager.getProfile(4, p4);
    f.hub.manager.addProfile("Wie vier", p4);
    f.dock->_on_update();

    f.chooseProfile(10);
    // Exactly one commit, although the commit itself triggers a refresh that sets the combo again.
    // A refresh that committed would raise the count.
    ASSERT_EQ(f.hub.vDisplayCommits.size(), 1u);
    EXPECT_EQ(f.hub.vDisplayCommits[0], p4);
    EXPECT_EQ(f.currentProfile(), 10); // not 4, which findProfile gives first
    EXPECT_EQ(f.dock->lastUserProfile(), "Wie vier");
    EXPECT_TRUE(f.ui->buProfileRemove->isEnabled());

    // Profiles 4 and 10 have equal contents, so the settings cannot tell which one was meant. The
    // dock has to honour the choice itself, in this direction too.
    f.chooseProfile(4);
    EXPECT_EQ(f.currentProfile(), 4);
    EXPECT_EQ(f.dock->lastUserProfile(), ""); // a built-in profile matched
    EXPECT_FALSE(f.ui->buProfileRemove->isEnabled());
}

TEST(DisplayWidget, NoMatchingProfileLeavesTheComboEmpty)
{
    DockFixture f;
    f.hub.manager.addProfile("Mein Schema", changed(f.sett(), 3));
    f.dock->_on_update();
    f.chooseProfile(10);
    EXPECT_EQ(f.dock->lastUserProfile(), "Mein Schema");

    // The slider commits, the refresh looks for a profile equal to the new settings and finds
    // none, so the combo drops its selection while keeping its 12 rows: ten built-in, the
    // separator and one user profile.
    f.ui->slBackgrClavIntens->setValue(77); // equal to no profile now
    EXPECT_EQ(f.sett().backgrClavIntens, 77);
    EXPECT_EQ(f.ui->cbProfile->currentIndex(), -1);
    EXPECT_EQ(f.ui->cbProfile->count(), 12);
    EXPECT_FALSE(f.ui->buProfileRemove->isEnabled());
    EXPECT_EQ(f.dock->lastUserProfile(), "Mein Schema"); // still proposed
}

TEST(DisplayWidget, AddingSchemes)
{
    DockFixture f;
    f.hub.manager.addProfile("Mein Schema", changed(f.sett(), 3));
    f.dock->_on_update();
    f.chooseProfile(10);
    // Moves the settings away from the stored scheme, which has intensity 3. The combo is now
    // empty, yet the scheme's name is still the one proposed, and 3 against 40 shows later whether
    // an overwrite took place.
    f.ui->slBackgrClavIntens->setValue(40);
    // Gives the manager the key it stores under. The second manager at the end of the test reads
    // with the same key and format version, otherwise it would not find these profiles.
    f.hub.manager.setSettingsKey("kernel/displayProfiles", f.hub.manager.m_nFormatVersion);

    // Cancelled name question: nothing happens.
    f.ui->buProfileAdd->click();
    EXPECT_EQ(f.vProposed.back(), "Mein Schema");
    EXPECT_EQ(f.sHelpTarget, "modeSpec_displayWidget");
    EXPECT_EQ(f.hub.manager.getNumProfiles(), 11);

    // An existing name asks first; Cancel changes nothing.
    f.sAnswer = "Mein Schema";
    // The name asker answers first, then the overwrite question opens. Only that second box is a
    // message box, so it is the one the driver sees.
    EXPECT_EQ(f.answering(QMessageBox::Cancel, [&]() { f.ui->buProfileAdd->click(); }),
              "Schema überschreiben|Schema 'Mein Schema' überschreiben?");
    CDisplaySettings stored;
    f.hub.manager.getProfile(10, stored);
    // Still the old intensity 3, not the 40 on the slider, so Cancel left the stored scheme alone.
    EXPECT_EQ(stored.backgrClavIntens, 3);
    EXPECT_EQ(f.ui->cbProfile->currentIndex(), -1);

    // Ok replaces it and selects it.
    EXPECT_FALSE(f.answering(QMessageBox::Ok, [&]() { f.ui->buProfileAdd->click(); }).isEmpty());
    f.hub.manager.getProfile(10, stored);
    // The whole settings are compared, not just the intensity, and the number of the scheme stays
    // 10 because it was replaced in place.
    EXPECT_EQ(stored, f.sett());
    EXPECT_EQ(f.currentProfile(), 10);

    // A built-in name makes a user profile of that name, without a question.
    f.ui->slBackgrClavIntens->setValue(41);
    // Counted after the slider has moved, so that the slider's own commit does not blur the check
    // that adding a scheme commits nothing.
    const size_t nCommits = f.hub.vDisplayCommits.size();
    f.sAnswer = f.hub.manager.getProfileName(0);
    // An empty result means that no box opened. The built-in profile keeps its number 0 and the
    // new one is appended as 11, so two profiles now share a name.
    EXPECT_EQ(f.answering(QMessageBox::Ok, [&]() { f.ui->buProfileAdd->click(); }), "");
    EXPECT_EQ(f.hub.manager.getNumProfiles(), 12);
    EXPECT_EQ(f.currentProfile(), 11);
    EXPECT_EQ(f.dock->lastUserProfile(), f.hub.manager.getProfileName(0));
    EXPECT_EQ(f.hub.vDisplayCommits.size(), nCommits); // adding commits nothing

    // The profiles were stored in the settings store.
    CDisplaySettManager reread;
    reread.setSettingsKey("kernel/displayProfiles", f.hub.manager.m_nFormatVersion);
    reread.load();
    EXPECT_EQ(reread.getNumProfiles(), 12);
}

TEST(DisplayWidget, RemovingASchemeKeepsAnEqualOneSelected)
{
    DockFixture f;
    // Both schemes get the same settings, and intensity 5 sets them apart from the built-in
    // profiles, as the empty combo at the end of the test confirms.
    const CDisplaySettings s = changed(f.sett(), 5);
    f.hub.manager.addProfile("A", s);
    f.hub.manager.addProfile("B", s);
    f.dock->_on_update();
    f.chooseProfile(10);
    EXPECT_EQ(f.answering(QMessageBox::Ok, [&]() { f.ui->buProfileRemove->click(); }),
              "Schema löschen|Schema 'A' löschen?");
    EXPECT_EQ(f.hub.manager.getNumProfiles(), 11);
    // Removing number 10 moves "B" from 11 to 10. The selection comes from comparing settings
    // again, so it lands on "B" although nobody chose it, and its name becomes the one proposed.
    EXPECT_EQ(f.currentProfile(), 10); // "B" moved up and is equal
    EXPECT_EQ(f.ui->cbProfile->currentText(), "B");
    EXPECT_EQ(f.dock->lastUserProfile(), "B");
    EXPECT_EQ(f.sett(), s); // the document keeps its settings

    EXPECT_FALSE(f.answering(QMessageBox::Cancel, [&]() { f.ui->buProfileRemove->click(); }).isEmpty());
    EXPECT_EQ(f.hub.manager.getNumProfiles(), 11);
    // With "B" gone no profile equals the settings. Unlike a slider edit, which keeps the proposed
    // name, removing the scheme also clears that name.
    f.answering(QMessageBox::Ok, [&]() { f.ui->buProfileRemove->click(); });
    EXPECT_EQ(f.ui->cbProfile->currentIndex(), -1);
    EXPECT_EQ(f.dock->lastUserProfile(), "");
}

TEST(DisplayWidget, SynchronisedScoreSliders)
{
    DockFixture f;
    f.ui->chkScoreSyncIntens->setChecked(true);
    // One slider move writes both intensities to the document, and the refresh after the commit
    // then moves the other slider. The reverse direction is checked with 70.
    f.ui->slScoreNoteIntens->setValue(30);
    EXPECT_EQ(f.sett().scoreNoteIntens, 30);
    EXPECT_EQ(f.sett().scoreLineIntens, 30);
    EXPECT_EQ(f.ui->slScoreLineIntens->value(), 30); // the partner moved in the refresh
    f.ui->slScoreLineIntens->setValue(70);
    EXPECT_EQ(f.sett().scoreNoteIntens, 70);
    EXPECT_EQ(f.ui->slScoreNoteIntens->value(), 70);

    f.ui->chkScoreSyncIntens->setChecked(false);
    f.ui->slScoreNoteIntens->setValue(10);
    EXPECT_EQ(f.sett().scoreLineIntens, 70);
    f.ui->chkScoreSyncIntens->setChecked(true); // checking takes the line value
    EXPECT_EQ(f.sett().scoreNoteIntens, 70);
}

TEST(DisplayWidget, CourseLocksRevertAndTellWhy)
{
    DockFixture f;
    f.hub.behav.m_bLockDisplayProfile = true;
    f.hub.behav.m_bLockBackgrClav = true;
    f.hub.behav.m_bLockDiscrPitch = true;
    f.hub.behav.m_bLockScore = true;
    // The locks were set behind the dock's back, so a refresh is needed before the profile combo
    // is disabled.
    f.dock->_on_update();
    EXPECT_FALSE(f.ui->cbProfile->isEnabled());

    // The box has to be checked to begin with, since setChecked(false) on an unchecked box emits
    // no signal and the lock would not be exercised.
    ASSERT_TRUE(f.ui->chkScore->isChecked());
    EXPECT_EQ(f.answering(QMessageBox::Ok, [&]() { f.ui->chkScore->setChecked(false); }),
              "Kursübung|Diese Option kann erst umgeschaltet werden, wenn Sie alle Töne richtig gesungen haben.");
    // The control springs back and the document keeps its value, so display and settings still
    // agree after the refusal.
    EXPECT_TRUE(f.ui->chkScore->isChecked());
    EXPECT_TRUE(f.sett().score);

    EXPECT_EQ(f.answering(QMessageBox::Ok, [&]() { f.ui->slDiscrPitchIntens->setValue(12); }), "");
    EXPECT_EQ(f.sett().discrPitchIntens, 12); // intensities are not locked

    // Passing the exercise lifts the locks although the lock flags stay set. The flag in the
    // document is set first, then the dock is notified.
    f.hub.doc.m_bExPassed = true;
    f.dock->_on_exPassed();
    EXPECT_TRUE(f.ui->cbProfile->isEnabled());
    EXPECT_EQ(f.answering(QMessageBox::Ok, [&]() { f.ui->chkScore->setChecked(false); }), "");
    EXPECT_FALSE(f.sett().score);

    // Free practice holds no locks.
    f.hub.doc.m_bExPassed = false;
    // The exercise counts as not passed again and the lock flags are still set, so the mode alone
    // is what frees the controls here.
    f.hub.doc.m_nPractMode = CSongDoc::MODE_FREE;
    f.dock->_on_update();
    EXPECT_TRUE(f.ui->cbProfile->isEnabled());
    // Toggles from whatever state the box is in, so a change signal is certain. The empty result
    // shows that no refusal box opened.
    EXPECT_EQ(
        f.answering(QMessageBox::Ok, [&]() { f.ui->chkBackgrClav->setChecked(!f.ui->chkBackgrClav->isChecked()); }),
        "");
}

TEST(DisplayWidget, ARefreshNeverCommits)
{
    DockFixture f;
    // The values are written straight into the document, so the refreshes below have to move the
    // controls. Those movements emit change signals just like a user's, and they must not come
    // back as commits.
    f.hub.doc.m_displaySett[1] = changed(f.sett(), 9);
    f.hub.doc.m_displaySett[1].lyricsSize = -2;
    f.hub.doc.m_displaySett[1].songCurveSmooth = 2;
    f.hub.doc.m_guiValues.m_bDisplayExpanded[3] = true;
    f.dock->_on_update();
    f.dock->_on_displaySettUpdate();
    f.dock->_on_exPassed();
    EXPECT_TRUE(f.hub.vDisplayCommits.empty());
    EXPECT_EQ(f.ui->slBackgrClavIntens->value(), 9);
    EXPECT_EQ(f.ui->cbLyricsSize->currentData().toInt(), -2);
    EXPECT_EQ(f.ui->cbSongCurveSmooth->currentIndex(), 2);
    // Entry 3 of the expanded flags belongs to the score section, and entry 5, checked below, to
    // the lyrics section.
    EXPECT_TRUE(f.ui->buScoreExpand->isChecked());
    EXPECT_FALSE(f.ui->buMetrExpand->isChecked());

    // Expanding commits nothing; the flags go back through getDocGuiValues.
    f.ui->buLyricsExpand->setChecked(true);
    EXPECT_TRUE(f.hub.vDisplayCommits.empty());
    CSongDocGuiValues v;
    f.dock->getDocGuiValues(v, 0);
    EXPECT_TRUE(v.m_bDisplayExpanded[3]);
    EXPECT_TRUE(v.m_bDisplayExpanded[5]);
    EXPECT_FALSE(v.m_bDisplayExpanded[0]);

    // A stored value outside a combo's range leaves it without an item and
    // is written back in that form.
    f.hub.doc.m_displaySett[1].discrPitchRating = 7;
    f.dock->_on_displaySettUpdate();
    EXPECT_EQ(f.ui->cbDiscrPitchRating->currentIndex(), -1);
}

TEST(DisplayWidget, FreePracticeHidesWhatItDoesNotUse)
{
    DockFixture f;
    // Lyrics are present and there are two voices, so when the lyrics group is hidden further
    // down, free practice is the cause and not a template without lyrics.
    f.hub.doc.m_bHasLyrics = true;
    f.hub.doc.m_vVoiceNames = {"Sopran", "Alt"};
    f.hub.doc.m_vVoiceLyrics.resize(2);
    f.dock->_on_update();
    // isHidden() looks at the widget's own flag. isVisible() would be false here in any case,
    // because the dock is never shown.
    EXPECT_FALSE(f.ui->wiGrpMetr->isHidden());
    EXPECT_FALSE(f.ui->slScoreNoteIntens->isHidden());

    f.hub.doc.m_nPractMode = CSongDoc::MODE_FREE;
    CDisplaySettings free = f.hub.doc.m_displaySett[0];
    // A value for a control that free practice hides. It has to survive the commit caused by
    // another slider.
    free.metrBeatIntens = 33;
    f.hub.doc.m_displaySett[0] = free;
    f.dock->_on_update();
    EXPECT_TRUE(f.ui->wiGrpMetr->isHidden());
    EXPECT_TRUE(f.ui->wiGrpLyrics->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{f.ui->stScoreNoteIntens0, f.ui->slScoreNoteIntens,
                                                      f.ui->chkScoreSyncIntens, f.ui->cbScoreRating})
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(f.ui->slScoreLineIntens->isHidden());
    // A commit carries the complete settings, not just the changed value, so hidden controls have
    // to contribute what the document held: 33 for the beat intensity.
    f.ui->slSongCurveIntens->setValue(50);
    ASSERT_EQ(f.hub.vDisplayCommits.size(), 1u);
    EXPECT_EQ(f.hub.vDisplayCommits[0].metrBeatIntens, 33); // hidden values written back unchanged
}

TEST(DisplayWidget, LyricVoices)
{
    DockFixture f;
    f.hub.doc.m_bHasLyrics = true;
    f.hub.doc.m_vVoiceNames = {"Sopran", "Alt", "Tenor"};
    f.hub.doc.m_vVoiceLyrics.resize(3);
    // Voices 1 and 2 get lyrics and voice 0 stays without, so "Sopran" should not appear in the
    // combo.
    f.hub.doc.m_vVoiceLyrics[1].append(0.0, "la");
    f.hub.doc.m_vVoiceLyrics[2].append(0.5, "lu");
    // Reads the combo anew at each call, giving label and item data. The data is a voice number,
    // or -1 for the automatic choice.
    auto items = [&]() {
        std::vector<std::pair<QString, int>> v;
        for (int i = 0; i < f.ui->cbLyricsVoice->count(); i++)
            v.push_back({f.ui->cbLyricsVoice->itemText(i), f.ui->cbLyricsVoice->itemData(i).toInt()});
        return v;
    };
    using Items = std::vector<std::pair<QString, int>>;

    f.hub.doc.m_nPractVoice = 0; // without lyrics: the first voice with lyrics is automatic
    f.dock->_on_update();
    EXPECT_EQ(items(), (Items{{"Alt", -1}, {"Tenor", 2}}));
    EXPECT_EQ(f.ui->cbLyricsVoice->currentData().toInt(), -1);
    EXPECT_FALSE(f.ui->wiGrpLyrics->isHidden());

    // The practised voice now has lyrics itself, so it becomes the automatic item: "Tenor" changes
    // from 2 to -1, and "Alt" gets its own number 1.
    f.hub.doc.m_nPractVoice = 2;
    f.sett().lyricsVoice = 1;
    f.dock->_on_update();
    EXPECT_EQ(items(), (Items{{"Alt", 1}, {"Tenor", -1}}));
    EXPECT_EQ(f.ui->cbLyricsVoice->currentText(), "Alt");

    f.sett().lyricsVoice = 0; // a voice without lyrics: the automatic item
    f.dock->_on_update();
    EXPECT_EQ(f.ui->cbLyricsVoice->currentText(), "Tenor");
    // Row 0 is "Alt" with data 1. The commit must store that voice number, not the row.
    f.ui->cbLyricsVoice->setCurrentIndex(0);
    EXPECT_EQ(f.sett().lyricsVoice, 1);

    f.hub.doc.m_bHasLyrics = false; // a template without lyrics
    f.dock->_on_update();
    EXPECT_TRUE(f.ui->wiGrpLyrics->isHidden());
}

// Every section's check box and every entry of the style combo boxes shows a
// picture, and an expand button shows another one when its section is open.
TEST(DisplayWidget, ControlsShowTheirPictures)
{
    DockFixture f;
    // Renders to an image because images can be compared by content. An icon without a picture
    // gives a null image.
    auto picture = [](const QIcon& icon, QIcon::State state = QIcon::Off) {
        return icon.pixmap(QSize(16, 16), QIcon::Normal, state).toImage();
    };
    const QList<QAbstractButton*> buttons = {f.ui->buProfileAdd, f.ui->buProfileRemove, f.ui->chkBackgrClav,
                                             f.ui->chkSongCurve, f.ui->chkDiscrPitch,   f.ui->chkScore,
                                             f.ui->chkMetr,      f.ui->chkLyrics};
    for (QAbstractButton* b : buttons)
        EXPECT_FALSE(picture(b->icon()).isNull()) << b->objectName().toStdString();
    for (QComboBox* cb : {f.ui->cbSongCurveSmooth, f.ui->cbDiscrPitchRating, f.ui->cbScoreRating}) {
        ASSERT_EQ(cb->count(), 3);
        for (int i = 0; i < cb->count(); ++i)
            EXPECT_FALSE(picture(cb->itemIcon(i)).isNull()) << cb->objectName().toStdString() << " " << i;
        // The first and third entries must differ, which catches one picture used for all styles.
        EXPECT_NE(picture(cb->itemIcon(0)), picture(cb->itemIcon(2))) << cb->objectName().toStdString();
    }
    for (QToolButton* b : {f.ui->buBackgrClavExpand, f.ui->buSongCurveExpand, f.ui->buDiscrPitchExpand,
                           f.ui->buScoreExpand, f.ui->buMetrExpand, f.ui->buLyricsExpand}) {
        const QImage off = picture(b->icon(), QIcon::Off);
        // Must stop here when there is no picture, since a null image would differ from a real one
        // and let the next check pass for the wrong reason.
        ASSERT_FALSE(off.isNull()) << b->objectName().toStdString();
        // An icon with no picture of its own for the On state falls back to the Off one, so equal
        // images mean that the open state has none.
        EXPECT_NE(off, picture(b->icon(), QIcon::On)) << b->objectName().toStdString();
    }
}
