/*
 * Mirrors the display settings of the open document in a form and writes the user's edits back
 * through the hub. Settings exist once for each of two practice modes, and the form shows those of
 * the current one. Data flows in through adaptSettControls, which refills the controls with
 * m_bAdapting set, and out through _on_settControlsChanged, which reads the whole form whichever
 * control moved. Profiles are named sets of the same settings: choosing one replaces the
 * document's, and the list in turn shows the profile that the settings equal. The expanded state
 * of the sections travels separately, by adaptGuiControls and getDocGuiValues.
 */
#include "DisplayWidget.h"

#include "DeletingBox.h"
#include "ui_DisplayWidget.h"

#include "CourseSpecialBehav.h"
#include "DisplaySettManager.h"
#include "GuiHub.h"
#include "HelpTargets.h"
#include "LazyIcon.h"
#include "ProfileAddDlg.h"
#include "SmallWidgets.h"
#include "SongDoc.h"
#include "WidgetTools.h"

#include <QLinearGradient>
#include <QMessageBox>

#include <array>
#include <utility>

namespace {

// The six sections in the order of the section flags.
struct CSection
{
    QWidgetX* pHeader;
    QCheckBox* pMain;
    QToolButton* pExpand;
    QWidgetX* pContent;
};

// Characters of a name that its list in the dock makes room for.
const int MAX_NAME_CHARS = 20;

// The row number is also the index into m_bDisplayExpanded, so a row moved here would show and
// save the state of another section. The pointers come from the form, so this works only after
// setupUi.
std::array<CSection, 6> sections(Ui_DisplayWidget* ui)
{
    return {{{ui->wi0BackgrClav, ui->chkBackgrClav, ui->buBackgrClavExpand, ui->wi1BackgrClav},
             {ui->wi0SongCurve, ui->chkSongCurve, ui->buSongCurveExpand, ui->wi1SongCurve},
             {ui->wi0DiscrPitch, ui->chkDiscrPitch, ui->buDiscrPitchExpand, ui->wi1DiscrPitch},
             {ui->wi0Score, ui->chkScore, ui->buScoreExpand, ui->wi1Score},
             {ui->wi0Metr, ui->chkMetr, ui->buMetrExpand, ui->wi1Metr},
             {ui->wi0Lyrics, ui->chkLyrics, ui->buLyricsExpand, ui->wi1Lyrics}}};
}

// The member function of the same name hides this one inside the class, which is why the calls
// there are written with a leading "::". Without a status text, the tool tip serves for both.
void setTips(std::initializer_list<QWidget*> widgets, const QString& sTool, const QString& sStatus = QString())
{
    for (QWidget* w : widgets) {
        w->setToolTip(sTool);
        w->setStatusTip(sStatus.isEmpty() ? sTool : sStatus);
    }
}

} // namespace

DisplayWidget::DisplayWidget(CGuiHub* pHub, QWidget* pParent)
    : QWidget(pParent)
    , m_pHub(pHub)
    , m_pUi(new Ui_DisplayWidget)
    , m_fnAskName([](QWidget* pParent, QString& sName, const QString& sHelpTarget) {
        // sName goes in as the suggestion and comes back as the answer; false means that the user
        // cancelled.
        return ProfileAddDlg::askName(pParent, sName, sHelpTarget);
    })
{
    Ui_DisplayWidget* ui = m_pUi;
    ui->setupUi(this);
    setIcons();
    setTips();

    QLinearGradient grad(0, 0, 0, 100);
    grad.setColorAt(0, QColor(230, 230, 255));
    grad.setColorAt(1, QColor(200, 200, 200));
    for (const CSection& s : sections(ui)) {
        s.pHeader->setPaintBackground(QBrush(QColor(210, 210, 255)));
        s.pContent->setPaintBackground(QBrush(grad));
    }

    QFont font = ui->cbProfile->font();
    font.setItalic(true);
    ui->cbProfile->setFont(font);
    ui->cbProfile->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->cbProfile->setMaxVisibleItems(20);
    // Named by the user and by the score: a long name ends in "…" instead of
    // widening the dock beyond what usual names take, as the sound panel's
    // voices do.
    for (QComboBoxX* pCombo : {ui->cbProfile, ui->cbLyricsVoice})
        pCombo->setMaxTextChars(MAX_NAME_CHARS);
    // Measured after setIcons, so that the height hint already reckons with the icons.
    for (QPushButton* pButton : {ui->buProfileAdd, ui->buProfileRemove})
        pButton->setMinimumHeight(pButton->sizeHint().height());

    // The second value, -2 to 2, is what the settings store, not the row. New sizes can therefore
    // be inserted without changing the meaning of stored ones.
    const std::pair<QString, int> sizes[] = {
        {tr("sehr klein"), -2}, {tr("klein"), -1}, {tr("mittel"), 0}, {tr("groß"), 1}, {tr("sehr groß"), 2}};
    for (const auto& s : sizes)
        ui->cbLyricsSize->addItem(s.first, s.second);

    // Connected only after the size list is filled: its first item becomes current on insertion,
    // and the slot would take that for an edit and write the unfilled form into the document.
    const auto comboChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(ui->cbProfile, comboChanged, this, &DisplayWidget::_on_profileChanged);
    connect(ui->buProfileAdd, &QPushButton::clicked, this, &DisplayWidget::_on_profileAdd);
    connect(ui->buProfileRemove, &QPushButton::clicked, this, &DisplayWidget::_on_profileRemove);
    for (QCheckBox* pBox : {ui->chkBackgrClav, ui->chkSongCurve, ui->chkDiscrPitch, ui->chkScore, ui->chkMetr,
                            ui->chkLyrics, ui->chkScoreSyncIntens, ui->chkMetrBarLines, ui->chkMetrBarNumbers,
                            ui->chkLyricsColAccent, ui->chkLyricsFillGaps})
        connect(pBox, &QCheckBox::toggled, this, &DisplayWidget::_on_settControlsChanged);
    for (QSlider* pSlider :
         {ui->slBackgrClavIntens, ui->slBackgrClavOctSep, ui->slSongCurveIntens, ui->slDiscrPitchIntens,
          ui->slScoreLineIntens, ui->slScoreNoteIntens, ui->slMetrBeatIntens, ui->slLyricsIntens})
        connect(pSlider, &QSlider::valueChanged, this, &DisplayWidget::_on_settControlsChanged);
    for (QComboBox* pCombo :
         {ui->cbSongCurveSmooth, ui->cbDiscrPitchRating, ui->cbScoreRating, ui->cbLyricsSize, ui->cbLyricsVoice})
        connect(pCombo, comboChanged, this, &DisplayWidget::_on_settControlsChanged);

    // The controls still show the form's own values here; these two calls replace them by the
    // document's.
    adaptGuiControls();
    adaptSettControls();
}

DisplayWidget::~DisplayWidget()
{
    // This frees only the struct of pointers. The controls themselves are children of this widget
    // and are deleted later by the base class.
    delete m_pUi;
    m_pHub->widgetDestroyed(this);
}

// Set here rather than in the form: the dock is often closed, and a form's
// icons would all be read while the window is built.
void DisplayWidget::setIcons()
{
    Ui_DisplayWidget* ui = m_pUi;
    const QString sDir = QStringLiteral(":/gui/icons/");
    ui->buProfileAdd->setIcon(lazyIcon(sDir + "add.png"));
    ui->buProfileRemove->setIcon(lazyIcon(sDir + "remove.png"));
    const std::pair<QAbstractButton*, const char*> checks[] = {
        {ui->chkBackgrClav, "backgrClav.png"}, {ui->chkSongCurve, "songCurve.png"},
        {ui->chkDiscrPitch, "discrPitch.png"}, {ui->chkScore, "score.png"},
        {ui->chkMetr, "metronome.png"},        {ui->chkLyrics, "lyrics.png"}};
    for (const auto& c : checks)
        c.first->setIcon(lazyIcon(sDir + c.second));
    for (const CSection& s : sections(ui))
        s.pExpand->setIcon(lazyIcon(sDir + "expandSmall.png", sDir + "reduceSmall.png"));
    // The pictures stand in the order of the rows, and the row number is what the settings store
    // for these three boxes, so both orders must stay as they are.
    const std::pair<QComboBox*, std::array<const char*, 3>> combos[] = {
        {ui->cbSongCurveSmooth, {"none.png", "songCurveThin.png", "songCurveThick.png"}},
        {ui->cbDiscrPitchRating, {"discrPitchNoRating.png", "discrPitchColor2.png", "discrPitchColorSmooth.png"}},
        {ui->cbScoreRating, {"scoreNoRating.png", "scoreColor2.png", "scoreColorMix.png"}}};
    // Bounded by the pictures and by the rows, so a box with fewer than three items is not
    // overrun.
    for (const auto& c : combos)
        for (int i = 0; i < int(c.second.size()) && i < c.first->count(); ++i)
            c.first->setItemIcon(i, lazyIcon(sDir + c.second[i]));
}

// Tips that break over several lines come with a separate status text on one line; the short ones
// use one text for both places.
void DisplayWidget::setTips()
{
    Ui_DisplayWidget* ui = m_pUi;
    ::setTips({ui->cbProfile},
              tr("Schema (Liste von häufig benötigten Einstellungen).\nWenn Sie ein Schema wählen, ändern Sie "
                 "dadurch alle restlichen\nEinstellungen im Fenster 'Anzeige'. Sie können auch eigene Schemas\n"
                 "erstellen und diese dann auch in anderen Projekten verwenden."),
              tr("Schema (Änderung setzt alle Einstellungen in diesem Fenster um)"));
    ::setTips({ui->buProfileAdd}, tr("Neues Schema hinzufügen (Speicherung projektübergreifend)"));
    ::setTips({ui->buProfileRemove}, tr("Schema löschen"));
    for (const CSection& s : sections(ui)) {
        ::setTips({s.pMain}, tr("Dieses Element ein-/ausblenden. Details durch Aufklappen (rechts)."));
        ::setTips({s.pExpand}, tr("Diesen Abschnitt auf- und zuklappen"));
    }
    ::setTips({ui->stBackgrClavIntens, ui->slBackgrClavIntens}, tr("Sichtbarkeit Klaviatur (Hintergrund)"));
    ::setTips({ui->stBackgrClavOctSep0, ui->stBackgrClavOctSep1, ui->slBackgrClavOctSep},
              tr("Sichtbarkeit Oktavtrenner"));
    ::setTips({ui->stSongCurveIntens, ui->slSongCurveIntens}, tr("Sichtbarkeit Tonhöhenkurve"));
    ::setTips({ui->stSongCurveSmooth, ui->cbSongCurveSmooth},
              tr("Bestimmt, ob und wie die geglättete Tonhöhenkurve angezeigt wird.\nMehr zur Glättung erfahren "
                 "Sie, wenn Sie den Mauszeiger in das\nFenster 'Tonhöhe und Bewertung' bewegen, und in der "
                 "Sound-Leiste\nunter 'Optimierung Erkennung'."),
              tr("Geglättete Tonhöhenkurve anzeigen? Mehr im Fenster 'Tonhöhe und Bewertung' und Sound-Leiste, "
                 "'Optimierung Erkennung'."));
    ::setTips({ui->stDiscrPitchIntens, ui->slDiscrPitchIntens}, tr("Sichtbarkeit Halbtöne"));
    ::setTips({ui->stDiscrPitchRating, ui->cbDiscrPitchRating},
              tr("Bestimmt, ob und wie die Bewertung der Halbtöne angezeigt wird.\nDie Toleranz bei der Bewertung "
                 "können Sie einstellen im Fenster\n'Tonhöhe und Bewertung'."),
              tr("Bestimmt, ob und wie die Bewertung der Halbtöne angezeigt wird. Mehr im Fenster 'Tonhöhe und "
                 "Bewertung'."));
    ::setTips({ui->stScoreLineIntens0, ui->stScoreLineIntens1, ui->slScoreLineIntens}, tr("Sichtbarkeit Notenlinien"));
    ::setTips({ui->stScoreNoteIntens0, ui->stScoreNoteIntens1, ui->slScoreNoteIntens}, tr("Sichtbarkeit Noten"));
    ::setTips({ui->chkScoreSyncIntens}, tr("Gleiche Werte für beide Intensitäten"));
    ::setTips({ui->stScoreRating, ui->cbScoreRating},
              tr("Bestimmt, ob und wie die Bewertung im Notenbild angezeigt wird\n(Gesamtbewertung jedes "
                 "Solltons).\nDie Toleranz bei der Bewertung können Sie einstellen im Fenster\n'Tonhöhe und "
                 "Bewertung'."),
              tr("Bestimmt, ob und wie die Bewertung (komplette Solltöne) im Notenbild angezeigt wird. Mehr im "
                 "Fenster 'Tonhöhe und Bewertung'."));
    ::setTips({ui->stMetrBeatIntens0, ui->stMetrBeatIntens1, ui->slMetrBeatIntens}, tr("Sichtbarkeit Taktschläge"));
    ::setTips({ui->chkMetrBarLines},
              tr("Taktstriche anzeigen\n(Intensität wird bestimmt durch Klaviatur und Notenlinien).\nBeeinflusst "
                 "auch die dargestellten Vorzeichen im Notenbild."),
              tr("Taktstriche anzeigen (Intensität -> Klaviatur, Notenlinien)"));
    ::setTips({ui->chkMetrBarNumbers}, tr("Taktzahlen anzeigen"));
    ::setTips({ui->stLyricsIntens, ui->slLyricsIntens}, tr("Sichtbarkeit Liedtext"));
    ::setTips({ui->stLyricsColAccent, ui->chkLyricsColAccent}, tr("Aktive Silbe farbig hervorheben?"));
    ::setTips({ui->stLyricsSize, ui->cbLyricsSize}, tr("Schriftgröße des Liedtexts"));
    ::setTips({ui->stLyricsVoice, ui->cbLyricsVoice}, tr("Stimme, deren Liedtext angezeigt wird"));
    ::setTips({ui->chkLyricsFillGaps},
              tr("Wenn aktiviert, werden Lücken im Liedtext der obigen Stimme\naus anderen Stimmen aufgefüllt, wenn "
                 "möglich.\nIn miradon-Dateien wird der Liedtext oft \"schlampig\" in verschiedenen\nAusschnitten an "
                 "unterschiedliche Stimmen geheftet, diese Option ist zur\nautomatischen Korrektur gedacht."),
              tr("Lücken im Liedtext (der gewählten Stimme) durch andere Stimmen auffüllen"));
}

// Only the expand buttons are set. Their state is not written to the document at each click;
// getDocGuiValues hands it over when called.
void DisplayWidget::adaptGuiControls()
{
    const CSongDocGuiValues& v = m_pHub->getDoc()->m_guiValues;
    const auto s = sections(m_pUi);
    for (size_t i = 0; i < s.size(); i++)
        s[i].pExpand->setChecked(v.m_bDisplayExpanded[i]);
}

void DisplayWidget::getDocGuiValues(CSongDocGuiValues& values, int) const
{
    const auto s = sections(m_pUi);
    for (size_t i = 0; i < s.size(); i++)
        values.m_bDisplayExpanded[i] = s[i].pExpand->isChecked();
}

// Refills the form from the document. Each setter below may fire a change signal; without
// m_bAdapting the first one would run _on_settControlsChanged while the other controls still show
// old values, and write those into the document. The flag is simply cleared at the end, so a
// caller that needs it afterwards has to set it again.
void DisplayWidget::adaptSettControls()
{
    Ui_DisplayWidget* ui = m_pUi;
    m_bAdapting = true;
    const CSongDoc* pDoc = m_pHub->getDoc();
    // Index 1 is the MODE_SPEC set, 0 the set for any other mode. _on_settControlsChanged and
    // _on_profileAdd pick the set in the same way.
    const int nMode = pDoc->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0;
    const CDisplaySettings& s = pDoc->m_displaySett[nMode];
    const CCourseSpecialBehav behav = m_pHub->getCourseBehav();
    const CDisplaySettManager* pManag = m_pHub->getDisplaySettManag();
    const int n = pManag->getNumProfiles();
    int nFound = pManag->findProfile(s);

    // Must be read before the list is cleared. It is the profile's index from the item data, or -1
    // when no profile was chosen.
    const int nPrev = getCurrentData(ui->cbProfile, -1).toInt();
    ui->cbProfile->clear();
    for (int i = 0; i < n; i++) {
        // The separator stands between built-in and user profiles and is no profile itself, so
        // rows and profile indices differ after it. That is why each item carries its index as
        // data.
        if (i == CDisplaySettManager::NUM_BUILT_IN)
            addSeparator(ui->cbProfile);
        ui->cbProfile->addItem(pManag->getProfileName(i), i);
    }
    // Among equal profiles the one chosen last stays chosen.
    if (nPrev >= 0 && nPrev < n) {
        // The old index may mean another profile after one was deleted, so its settings are
        // compared again. If profiles 2 and 5 are equal, 5 was chosen and the search returns 2,
        // then 5 stays.
        CDisplaySettings prev;
        pManag->getProfile(nPrev, prev);
        if (prev == s)
            nFound = nPrev;
    }
    setCurrentData(ui->cbProfile, nFound, true);
    // Remembers the name that _on_profileAdd will suggest. A built-in profile clears it, but
    // settings that match no profile leave it alone: after editing a user profile, the dialog
    // offers that profile's name, ready to overwrite it.
    if (nFound >= CDisplaySettManager::NUM_BUILT_IN)
        m_sLastUserProfile = pManag->getProfileName(nFound);
    else if (nFound >= 0)
        m_sLastUserProfile.clear();
    // The list is locked only in MODE_SPEC, if the course asks for it and as long as the exercise
    // is not passed; _on_exPassed runs this again to release it.
    ui->cbProfile->setEnabled(!(nMode == 1 && behav.m_bLockDisplayProfile && !pDoc->m_bExPassed));
    ui->buProfileRemove->setEnabled(nFound >= CDisplaySettManager::NUM_BUILT_IN);

    ui->chkBackgrClav->setChecked(s.backgrClav);
    ui->slBackgrClavIntens->setValue(s.backgrClavIntens);
    ui->slBackgrClavOctSep->setValue(s.backgrClavOctSep);
    ui->chkSongCurve->setChecked(s.songCurve);
    ui->slSongCurveIntens->setValue(s.songCurveIntens);
    ui->cbSongCurveSmooth->setCurrentIndex(s.songCurveSmooth);
    ui->chkDiscrPitch->setChecked(s.discrPitch);
    ui->slDiscrPitchIntens->setValue(s.discrPitchIntens);
    ui->cbDiscrPitchRating->setCurrentIndex(s.discrPitchRating);
    ui->chkScore->setChecked(s.score);
    ui->slScoreLineIntens->setValue(s.scoreLineIntens);
    ui->slScoreNoteIntens->setValue(s.scoreNoteIntens);
    ui->chkScoreSyncIntens->setChecked(s.scoreSyncIntens);
    ui->cbScoreRating->setCurrentIndex(s.scoreRating);
    ui->chkMetr->setChecked(s.metr);
    ui->slMetrBeatIntens->setValue(s.metrBeatIntens);
    ui->chkMetrBarLines->setChecked(s.metrBarLines);
    ui->chkMetrBarNumbers->setChecked(s.metrBarNumbers);
    ui->chkLyrics->setChecked(s.lyrics);
    ui->slLyricsIntens->setValue(s.lyricsIntens);
    ui->chkLyricsColAccent->setChecked(s.lyricsColAccent);
    // Selected by stored value, as the rows hold -2 to 2 and not their own numbers.
    setCurrentData(ui->cbLyricsSize, s.lyricsSize, false);
    ui->chkLyricsFillGaps->setChecked(s.lyricsFillGaps);

    // Free practice shows only the staff-line intensity of the score, and
    // neither metre nor lyrics.
    const bool bSpec = nMode == 1;
    // The casts give the list one element type; a loop over a braced list of different pointer
    // types does not compile.
    for (QWidget* w : {static_cast<QWidget*>(ui->stScoreNoteIntens0), static_cast<QWidget*>(ui->stScoreNoteIntens1),
                       static_cast<QWidget*>(ui->slScoreNoteIntens), static_cast<QWidget*>(ui->chkScoreSyncIntens),
                       static_cast<QWidget*>(ui->stScoreRating), static_cast<QWidget*>(ui->cbScoreRating)})
        w->setVisible(bSpec);
    ui->wiGrpMetr->setVisible(bSpec);

    // Has to run before the flag is cleared, since emptying and refilling the box changes its
    // current index.
    fillLyricsVoices(s.lyricsVoice);
    ui->wiGrpLyrics->setVisible(bSpec && pDoc->m_bHasLyrics);
    m_bAdapting = false;
}

// Lists only voices with lyrics, and gives one of them the value -1 for "automatic". If voices 0
// and 2 have lyrics and voice 1 is practised, voice 0 carries -1 and voice 2 carries 2. If voice 2
// is practised, voice 0 carries 0 and voice 2 carries -1.
void DisplayWidget::fillLyricsVoices(int nStoredVoice)
{
    QComboBox* pCombo = m_pUi->cbLyricsVoice;
    const CSongDoc* pDoc = m_pHub->getDoc();
    pCombo->clear();
    // Names and lyrics are separate vectors, so only indices present in both are used.
    const int nVoices = int(std::min(pDoc->m_vVoiceNames.size(), pDoc->m_vVoiceLyrics.size()));
    const int nPract = pDoc->m_nPractVoice;
    const bool bPractHasLyrics =
        nPract >= 0 && nPract < nVoices && pDoc->m_vVoiceLyrics[size_t(nPract)].getNumEntries() > 0;
    bool bAutoGiven = false;
    for (int i = 0; i < nVoices; i++) {
        if (pDoc->m_vVoiceLyrics[size_t(i)].getNumEntries() <= 0)
            continue;
        // The automatic item: the practice voice, or, when it has no lyrics,
        // the first voice that has.
        const bool bAuto = i == nPract || (!bPractHasLyrics && !bAutoGiven);
        // Once set it stays set, so no second voice becomes automatic. A practice voice without
        // lyrics never gets this far, because the loop has skipped it.
        bAutoGiven = bAutoGiven || bAuto;
        pCombo->addItem(pDoc->m_vVoiceNames[size_t(i)], bAuto ? -1 : i);
    }
    // The stored voice may be missing: it may have no lyrics in this document, or be the automatic
    // item, listed under -1. The automatic item is then chosen; with an empty list nothing is.
    setCurrentData(pCombo, nStoredVoice, true);
    if (pCombo->currentIndex() < 0)
        setCurrentData(pCombo, -1, true);
}

void DisplayWidget::_on_update()
{
    adaptGuiControls();
    adaptSettControls();
}

// Leaves the expand buttons alone, unlike _on_update, so sections opened since the last full
// update stay open.
void DisplayWidget::_on_displaySettUpdate()
{
    adaptSettControls();
}

void DisplayWidget::_on_exPassed()
{
    adaptSettControls();
}

// Builds a complete set of settings from the form and passes it to the hub in one call. The order
// matters: read the controls, undo what the course locks, match the two score intensities, then
// hand over.
void DisplayWidget::_on_settControlsChanged()
{
    if (m_bAdapting)
        return;
    Ui_DisplayWidget* ui = m_pUi;
    const CCourseSpecialBehav behav = m_pHub->getCourseBehav();
    const CSongDoc* pDoc = m_pHub->getDoc();
    const int nMode = pDoc->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0;
    const CDisplaySettings& stored = pDoc->m_displaySett[nMode];
    // Starts from the stored set, so a field that is not read below keeps its value.
    CDisplaySettings r = stored;

    r.backgrClav = ui->chkBackgrClav->isChecked();
    r.backgrClavIntens = ui->slBackgrClavIntens->value();
    r.backgrClavOctSep = ui->slBackgrClavOctSep->value();
    r.songCurve = ui->chkSongCurve->isChecked();
    r.songCurveIntens = ui->slSongCurveIntens->value();
    r.songCurveSmooth = ui->cbSongCurveSmooth->currentIndex();
    r.discrPitch = ui->chkDiscrPitch->isChecked();
    r.discrPitchIntens = ui->slDiscrPitchIntens->value();
    r.discrPitchRating = ui->cbDiscrPitchRating->currentIndex();
    r.score = ui->chkScore->isChecked();
    r.scoreLineIntens = ui->slScoreLineIntens->value();
    r.scoreNoteIntens = ui->slScoreNoteIntens->value();
    r.scoreSyncIntens = ui->chkScoreSyncIntens->isChecked();
    r.scoreRating = ui->cbScoreRating->currentIndex();
    r.metr = ui->chkMetr->isChecked();
    r.metrBeatIntens = ui->slMetrBeatIntens->value();
    r.metrBarLines = ui->chkMetrBarLines->isChecked();
    r.metrBarNumbers = ui->chkMetrBarNumbers->isChecked();
    r.lyrics = ui->chkLyrics->isChecked();
    r.lyricsIntens = ui->slLyricsIntens->value();
    r.lyricsColAccent = ui->chkLyricsColAccent->isChecked();
    r.lyricsFillGaps = ui->chkLyricsFillGaps->isChecked();

    // Switches that an unpassed course exercise keeps.
    const bool bCourseLocks = nMode == 1 && !pDoc->m_bExPassed;
    bool bLockMessage = false;
    // Puts a locked switch back to its stored value and notes that the user must be told. With the
    // score locked on, unticking it gives false against a stored true, so true is kept. An
    // unchanged switch passes without a message, so other controls can still be moved.
    const auto keep = [&](bool bLock, bool& bValue, bool bStored) {
        if (bCourseLocks && bLock && bValue != bStored) {
            bValue = bStored;
            bLockMessage = true;
        }
    };
    keep(behav.m_bLockBackgrClav, r.backgrClav, stored.backgrClav);
    keep(behav.m_bLockDiscrPitch, r.discrPitch, stored.discrPitch);
    keep(behav.m_bLockScore, r.score, stored.score);

    // The slider that moved leads: moving the note slider to 70 sets the lines to 70. In every
    // other case, also when the box has just been ticked, the notes take the value of the lines.
    // sender() is valid only while a signal runs this slot.
    if (r.scoreSyncIntens) {
        if (sender() == ui->slScoreNoteIntens)
            r.scoreLineIntens = r.scoreNoteIntens;
        else
            r.scoreNoteIntens = r.scoreLineIntens;
    }
    // The fallbacks are the medium size and the automatic voice, used when a box has no current
    // item, as the voice box does without lyrics.
    r.lyricsSize = getCurrentData(ui->cbLyricsSize, 0).toInt();
    r.lyricsVoice = getCurrentData(ui->cbLyricsVoice, -1).toInt();

    m_pHub->changeDocDisplaySett(r);
    // Shown last, because the message box runs its own event loop: the document has its new
    // settings before other events are handled.
    if (bLockMessage)
        QMessageBox::information(
            this, tr("Kursübung"),
            tr("Diese Option kann erst umgeschaltet werden, wenn Sie alle Töne richtig gesungen haben."));
}

void DisplayWidget::_on_profileChanged()
{
    if (m_bAdapting)
        return;
    // Takes the profile's index from the item data, since the separator makes the row number unfit
    // for it.
    const int i = getCurrentData(m_pUi->cbProfile, 0).toInt();
    CDisplaySettings s;
    m_pHub->getDisplaySettManag()->getProfile(i, s);
    m_pHub->changeDocDisplaySett(s);
}

void DisplayWidget::_on_profileAdd()
{
    const CSongDoc* pDoc = m_pHub->getDoc();
    // A copy, so what is saved is the state at the click, even if the settings change while a
    // dialog is open.
    const CDisplaySettings s = pDoc->m_displaySett[pDoc->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0];
    CDisplaySettManager* pManag = m_pHub->getDisplaySettManag();
    QString sName = m_sLastUserProfile;
    // An empty name would be no name at all: taken as a cancel.
    if (!m_fnAskName(this, sName, HELP_modeSpec_displayWidget) || sName.isEmpty())
        return;
    // Here a negative result means that the name is free. Otherwise the user must agree to the
    // overwriting, and a refusal leaves the profiles as they were.
    if (pManag->findUserProfile(sName) >= 0) {
        if (!askBeforeDeleting(this, QMessageBox::Question, tr("Schema überschreiben"),
                               tr("Schema '%1' überschreiben?").arg(sName)))
            return;
    }
    const int h = pManag->addProfile(sName, s);
    pManag->save();
    // Two passes are needed. The first puts the new profile into the list, so that h can be
    // selected. The second then finds h as the previous choice and keeps it, even if another
    // profile has equal settings, and sets the remove button and the remembered name to match.
    adaptSettControls();
    // The first pass has cleared the flag; without it, this selection would count as the user's
    // choice and apply the profile to the document.
    m_bAdapting = true;
    setCurrentData(m_pUi->cbProfile, h, false);
    m_bAdapting = false;
    adaptSettControls();
}

void DisplayWidget::_on_profileRemove()
{
    const int i = getCurrentData(m_pUi->cbProfile, 0).toInt();
    CDisplaySettManager* pManag = m_pHub->getDisplaySettManag();
    // The button is enabled only for a user profile; never delete another.
    if (i < CDisplaySettManager::NUM_BUILT_IN || i >= pManag->getNumProfiles())
        return;
    // Asked before anything is changed; on a refusal neither the list nor the saved profiles are
    // touched.
    if (!askBeforeDeleting(this, QMessageBox::Question, tr("Schema löschen"),
                           tr("Schema '%1' löschen?").arg(pManag->getProfileName(i))))
        return;
    pManag->delProfile(i);
    pManag->save();
    // The settings now often match no profile, and adaptSettControls would then leave the name as
    // it is, so the next new profile would be offered the deleted name.
    m_sLastUserProfile.clear();
    adaptSettControls();
}
