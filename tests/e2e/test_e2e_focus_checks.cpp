// The focus table's checks after its rows: the keys' own paths (a list
// reached by its letter, Escape with a list open during play, a label whose
// strip is hidden, the window after a dialog's question), a floating panel's
// picture and the window's title as home, and another program that stays
// active while the program idles, plays and records.

#include "E2eDialogs.h"
#include "E2eFocus.h"

#include "MainWindow.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "PitchWidget.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"
#include "SongRecording.h"

#include "Clock.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace e2e::focus {

// The octave list reached by its letter, then Down, or F4, Down and
// Return, then Return and Space: the list keeps the focus and its choice,
// and nothing records or plays. sWhere says where the list lies; open does
// what the user does before the letter (opens the overflow, or nothing).
void checkOctaveList(CSoundWatch& watch, const QString& sWhere, const std::function<void()>& open)
{
    QComboBox* pOct = window()->m_pCbOct;
    const QLabel* pOctLabel = labelOf(pOct);
    check(pOctLabel != nullptr, "the octave list has a label");
    if (!pOctLabel)
        return;
    const int nOct = pOct->currentIndex();
    const std::pair<const char*, std::vector<int>> lists[] = {
        {"Down", {Qt::Key_Down}},
        {"F4, Down, Return", {Qt::Key_F4, Qt::Key_Down, Qt::Key_Return}},
    };
    for (const auto& [szKeys, keys] : lists) {
        const QString sRow = QString("the octave list %1 by its letter, %2, Return").arg(sWhere, szKeys);
        const std::vector<CSongSample> take = doc().getRec()->m_vSongSamples;
        click(home());
        watch.reset();
        open();
        altLetter(pOctLabel->text());
        check(QApplication::focusWidget() == pOct,
              QString("%1: %2 puts the focus on the octave list (it is on %3)")
                  .arg(sRow, mnemonicOf(pOctLabel->text()).toString(), nameOf(QApplication::focusWidget())));
        for (int n : keys)
            key(n);
        key(Qt::Key_Return);
        if (QApplication::activePopupWidget())
            key(Qt::Key_Escape);
        check(QApplication::focusWidget() == pOct && pOct->isVisible(),
              QString("%1: the focus stays on the shown octave list (it is on %2)")
                  .arg(sRow, nameOf(QApplication::focusWidget())));
        key(Qt::Key_Space);
        if (QApplication::activePopupWidget())
            key(Qt::Key_Escape);
        check(!watch.m_bRecorded && !watch.m_bPlayed, sRow + ", Space: nothing records or plays");
        g_pKernel->setSoundState(CKernel::SOUND_OFF);
        // The octave chosen shifts the take's pitches; back at the old one,
        // they are the take's again.
        pOct->setCurrentIndex(nOct);
        check(doc().getRec()->m_vSongSamples == take, sRow + ", Space: the take's samples are unchanged");
        key(Qt::Key_Escape);
        key(Qt::Key_Escape); // the overflow, if it is open
    }
}

// The keys' own paths, each from home.
void checkPaths(CSoundWatch& watch)
{
    QComboBox* pOct = window()->m_pCbOct;
    const QLabel* pOctLabel = labelOf(pOct);
    if (!pOctLabel)
        return;
    checkOctaveList(watch, "in its tool bar", []() {});
    // In a narrow window the list lies in the tool bars' overflow, opened by
    // its button.
    const QSize normal = narrowUntilTheBarsFold();
    checkOctaveList(watch, "in the opened overflow", []() {
        QToolButton* pExt = window()->m_pTbOct->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        check(pExt && pExt->isVisible(), "the octave's tool bar has an overflow button");
        if (!pExt || !pExt->isVisible())
            return;
        click(pExt);
        waitFor([]() { return window()->m_pCbOct->isVisible(); }, HANG_LIMIT_MS);
    });
    // Its letter opens the closed overflow itself.
    checkOctaveList(watch, "in the closed overflow",
                    []() { check(!window()->m_pCbOct->isVisible(), "the octave list lies in the closed overflow"); });
    // Widened straight after Escape closed the overflow, as its rows still
    // fold back.
    widen(normal);

    // Escape with the list open during play closes only the list.
    click(home());
    g_pKernel->setSoundState(CKernel::SOUND_PLAY);
    const bool bPlays = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_PLAY; }, HANG_LIMIT_MS);
    check(bPlays, "the example plays");
    if (bPlays) {
        altLetter(pOctLabel->text());
        key(Qt::Key_F4);
        check(QApplication::activePopupWidget() != nullptr, "F4 opens the octave list");
        key(Qt::Key_Escape);
        check(!QApplication::activePopupWidget() && g_pKernel->getSoundState() == CKernel::SOUND_PLAY,
              "Escape in the open octave list closes it, and play goes on");
        key(Qt::Key_Escape);
        check(g_pKernel->getSoundState() == CKernel::SOUND_OFF, "the next Escape stops play");
    }
    g_pKernel->setSoundState(CKernel::SOUND_OFF);

    // A label whose strip is hidden: its letter shows the strip and puts
    // the focus in its control.
    moveMouse(home(), home()->rect().center());
    click(home());
    QLabel* pTimeKey = staffHead()->timeKeyLabel();
    waitFor([pTimeKey]() { return !pTimeKey->isVisible(); }, HANG_LIMIT_MS);
    check(!pTimeKey->isVisible(), "the staff head's strip hides once the mouse left it");
    watch.reset();
    // Where labels of the window share the letter (the German letters are
    // given), each further press moves on to the next of them, as Qt does.
    const QKeySequence seq = mnemonicOf(pTimeKey->text());
    int nSharing = 0;
    for (QLabel* p : window()->findChildren<QLabel*>())
        nSharing += p->buddy() && p->buddy()->window() == window() && mnemonicOf(p->text()) == seq ? 1 : 0;
    bool bReached = false;
    for (int i = 0; i < nSharing && !bReached; ++i) {
        altLetter(pTimeKey->text());
        bReached = pTimeKey->isVisible() && QApplication::focusWidget() == staffHead()->timeNumSpin();
    }
    check(bReached, QString("%1 (\"%2\", shared by %3 labels) shows its strip and puts the focus in the numerator "
                            "(it is on %4)")
                        .arg(seq.toString(), pTimeKey->text())
                        .arg(nSharing)
                        .arg(nameOf(QApplication::focusWidget())));
    key(Qt::Key_Return);
    check(!watch.m_bRecorded, "Return after the hidden label's letter records nothing");
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    key(Qt::Key_Escape);

    // The transposition undone through its dialog and its question: the
    // window takes the keys again.
    g_pKernel->transpose(2, false);
    settle(200);
    // The dialog's "Original pitch", then OK on its question: each answered
    // by a timer of its own, since the second opens inside the first's click.
    auto* pBoxTimer = new QTimer;
    QObject::connect(pBoxTimer, &QTimer::timeout, [pBoxTimer]() {
        QMessageBox* pBox = activeMessageBox();
        if (!pBox || !isOnScreen(pBox))
            return;
        pBoxTimer->stop();
        pBoxTimer->deleteLater();
        const CUserActs acts;
        clickButton(pBox->button(QMessageBox::Ok));
    });
    auto* pDlgTimer = new QTimer;
    QObject::connect(pDlgTimer, &QTimer::timeout, [pDlgTimer, pBoxTimer]() {
        QWidget* pModal = QApplication::activeModalWidget();
        auto* pReset = pModal ? pModal->findChild<QPushButton*>(QStringLiteral("buReset")) : nullptr;
        if (!pReset || !isOnScreen(pModal) || !pReset->isEnabled())
            return;
        pDlgTimer->stop();
        pDlgTimer->deleteLater();
        pBoxTimer->start(50);
        const CUserActs acts;
        clickButton(pReset);
    });
    pDlgTimer->start(50);
    {
        const CUserActs acts; // the menu's command
        window()->m_pActTranspose->trigger();
    }
    // The window manager activates the window again in its own time.
    waitFor([]() { return QApplication::activeWindow() == window() && QApplication::focusWidget() == home(); },
            HANG_LIMIT_MS);
    check(QApplication::activeWindow() == window() && QApplication::focusWidget() == home(),
          QString("after \"Original pitch\" and OK the window has the focus at home (active %1, focus on %2)")
              .arg(nameOf(QApplication::activeWindow()), nameOf(QApplication::focusWidget())));
    watch.reset();
    key(Qt::Key_Space);
    check(watch.m_bPlayed, "after the transposition's question Space plays");
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
}

void expectCommand(CSoundWatch& watch, int nKey, const char* szWhat, const QString& sAfter)
{
    watch.reset();
    key(nKey);
    const bool bDone = waitFor([&watch, nKey]() { return nKey == Qt::Key_Space ? watch.m_bPlayed : watch.m_bRecorded; },
                               HANG_LIMIT_MS);
    check(bDone, QString("%1, %2 %3").arg(sAfter, QKeySequence(nKey).toString(), szWhat));
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS);
}

// At home, a menu opened by a click and closed with one Escape (its title
// stays lit): Space plays and Return records at once, as before the menu.
// They record, so they come after the checks that keep the take.
void checkMenuEscapeHome(CSoundWatch& watch)
{
    const std::pair<int, const char*> keys[] = {{Qt::Key_Space, "plays"}, {Qt::Key_Return, "records"}};
    for (const auto& [nKey, szWhat] : keys) {
        click(home());
        QMenuBar* pBar = window()->menuBar();
        click(pBar, Qt::LeftButton, pBar->actionGeometry(pBar->actions().value(1)).center());
        check(QApplication::activePopupWidget() != nullptr, "a click on the menu bar opens a menu");
        key(Qt::Key_Escape);
        waitFor([]() { return !QApplication::activePopupWidget() && QApplication::focusWidget() == home(); },
                HANG_LIMIT_MS);
        check(!QApplication::activePopupWidget() && QApplication::focusWidget() == home(),
              QString("one Escape closes the menu, and the focus is home again (it is on %1)")
                  .arg(nameOf(QApplication::focusWidget())));
        expectCommand(watch, nKey, szWhat, "at home after a menu opened by a click and one Escape");
    }
}

// A floating panel belongs to the window: its picture is home, and the
// window's title after a control of a floating panel gives the keys home
// too. Both record, so they come after the checks that keep the take.
void checkFloatingHome(CSoundWatch& watch)
{
    QDockWidget* pDock = g_pGui->m_pDockPitch;
    placeDock(pDock, true);
    PitchWidget* pPitch = g_pGui->m_pPitchWidget;
    const std::pair<int, const char*> keys[] = {{Qt::Key_Space, "plays"}, {Qt::Key_Return, "records"}};
    for (const auto& [nKey, szWhat] : keys) {
        click(home());
        // The meter's dial at its top: its strip lies below.
        click(pPitch, Qt::LeftButton, QPoint(pPitch->width() / 2, 30));
        QWidget* pFocus = QApplication::focusWidget();
        check(QApplication::activeWindow() == pDock && (!pFocus || pFocus->window() == pDock) &&
                  !qobject_cast<QSpinBox*>(pFocus),
              QString("a click on the floating pitch meter's picture activates its panel with no control focused "
                      "(active %1, focus on %2)")
                  .arg(nameOf(QApplication::activeWindow()), nameOf(pFocus)));
        expectCommand(watch, nKey, szWhat, "after a click on the floating pitch meter's picture");
    }
    // The floating tolerance box chosen, then the window's title.
    QSpinBox* pTol = pPitch->getControl()->tolSpinBox();
    for (const auto& [nKey, szWhat] : keys) {
        moveMouse(pPitch, QPoint(pPitch->width() / 2, 5));
        waitFor([pTol]() { return pTol->isVisible(); }, HANG_LIMIT_MS);
        click(pTol);
        check(QApplication::focusWidget() == pTol, "a click into the floating tolerance box focuses it");
        check(clickTitle(window()), "a click on the window's title activates it");
        waitFor([]() { return QApplication::focusWidget() == home(); }, HANG_LIMIT_MS);
        check(QApplication::focusWidget() == home(),
              QString("after the floating tolerance box, the window's title gives the keys home (focus on %1, "
                      "active %2, popup %3, the window's frame %4)")
                  .arg(nameOf(QApplication::focusWidget()), nameOf(QApplication::activeWindow()),
                       nameOf(QApplication::activePopupWidget()), geometryOf(window())));
        expectCommand(watch, nKey, szWhat, "after the floating tolerance box and the window's title");
        // Back in the panel, the box has the keys again (unless the recording
        // disabled it, which gives the choice up).
        if (nKey == Qt::Key_Space) {
            const bool bActive = clickTitle(pDock);
            waitFor([pTol]() { return QApplication::focusWidget() == pTol; }, HANG_LIMIT_MS);
            check(bActive && QApplication::focusWidget() == pTol,
                  QString("the floating panel's title gives the keys back to the box (focus on %1, active %2, the "
                          "panel's frame %3, the window's %4, the window at the title's point %5; %6)")
                      .arg(nameOf(QApplication::focusWidget()), nameOf(QApplication::activeWindow()), geometryOf(pDock),
                           geometryOf(window()),
                           nameOf(QApplication::topLevelAt(pDock->mapToGlobal(QPoint(pDock->width() / 2, 5)))),
                           lastTitleClick()));
        }
        key(Qt::Key_Escape);
    }
    placeDock(pDock, false);
}

// Another program stays active while the program idles, plays and records,
// with the focus at home or in each control, docked and floating; a click on
// the title brings the window back with the focus where it was.
void checkOtherProgram(COtherProgram& other, const std::vector<CControl>& controls, CUnaskedWatch& unasked)
{
    const std::pair<CKernel::SoundState, const char*> states[] = {
        {CKernel::SOUND_OFF, "idles"}, {CKernel::SOUND_PLAY, "plays"}, {CKernel::SOUND_RECORD, "records"}};
    for (int i = -1; i < int(controls.size()); ++i) {
        const CControl* pC = i < 0 ? nullptr : &controls[size_t(i)];
        QString sWhere = QStringLiteral("the focus at home");
        if (pC) {
            sWhere = QString("the focus in %1 (%2)").arg(pC->sName, pC->bFloating ? "floating" : "docked");
            if (!startTyping(*pC)) {
                check(false, sWhere + ": the control takes the focus by a click");
                continue;
            }
        } else {
            click(home());
        }
        QWidget* pFocus = QApplication::focusWidget();
        QWidget* pTop = pFocus ? pFocus->window() : window();
        if (!other.click(sWhere))
            continue;
        // A control that the recording disables may be given up: the keys
        // are home's then.
        bool bDisabled = false;
        for (const auto& [state, szWhat] : states) {
            g_pKernel->setSoundState(state);
            const bool bState =
                waitFor([state = state]() { return g_pKernel->getSoundState() == state; }, HANG_LIMIT_MS);
            check(bState, QString("%1: the program %2").arg(sWhere, szWhat));
            bDisabled = bDisabled || (pFocus && !pFocus->isEnabled());
            other.checkStaysActive(QString("%1, while the program %2").arg(sWhere, szWhat));
            g_pKernel->setSoundState(CKernel::SOUND_OFF);
            waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS);
        }
        other.checkStaysActive(sWhere + ", after the program stopped");
        unasked.checkNoneActive(sWhere + ", while the program idled, played and recorded");
        check(clickTitle(pTop), sWhere + ": a click on the title activates the window again");
        settle(100);
        if (bDisabled && QApplication::focusWidget() != pFocus && pTop != window())
            clickTitle(window());
        check(QApplication::focusWidget() == pFocus || (bDisabled && QApplication::focusWidget() == home()),
              QString("%1: the focus is back after the title's click (on %2)")
                  .arg(sWhere, nameOf(QApplication::focusWidget())));
        key(Qt::Key_Escape);
    }
    if (!controls.empty() && controls.back().pDock)
        placeDock(controls.back().pDock, false);
}

namespace {

// The take's tones that are rated.
int ratedTones()
{
    const std::vector<CSpToneRating>& ratings = g_pKernel->getSpToneRatings();
    return int(std::count_if(ratings.begin(), ratings.end(), [](const CSpToneRating& r) { return r.m_bRated; }));
}

// The octave notes that showed by themselves so far, whether or not they
// have closed again (each closes after a few seconds).
int octaveNotesShown(const CUnaskedWatch& unasked)
{
    return int(unasked.shown().filter(QStringLiteral("\"octaveNote\"")).size());
}

// The take emptied as the user does it: the edit menu's command, and OK on
// its question. The automatic octave follows the mean of every rated tone
// of the take; with the earlier tones still rated, the singer's tones
// decided it only once most of the piece was sung anew, or at the first of
// them while the user was still busy elsewhere.
bool clearTake(const QString& sWhat)
{
    QAction* pClear = window()->m_pActEditClearRec;
    QString sMenu;
    for (QAction* pTitle : window()->menuBar()->actions())
        if (pTitle->menu() && pTitle->menu()->actions().contains(pClear))
            sMenu = pTitle->text();
    CDialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    bool bDone = false;
    {
        const CUserActs acts;
        bDone = triggerMenu(window(), sMenu, pClear->text());
    }
    const int nRated = ratedTones();
    check(bDone && script.finished() && nRated == 0,
          QString("%1: the edit menu's \"%2\" and OK empty the take (%3 tones rated; %4)")
              .arg(sWhat, QString(pClear->text()).remove('&'))
              .arg(nRated)
              .arg(script.report().section('\n', 0, 0)));
    // The window manager activates the window again in its own time.
    waitFor([]() { return QApplication::activeWindow() == window() && QApplication::focusWidget() == home(); },
            HANG_LIMIT_MS);
    check(QApplication::activeWindow() == window() && QApplication::focusWidget() == home(),
          QString("%1: after the question the window has the focus at home (active %2, focus on %3)")
              .arg(sWhat, nameOf(QApplication::activeWindow()), nameOf(QApplication::focusWidget())));
    return bDone && nRated == 0;
}

// The play cursor at the start, as the view shows it. Home goes back to
// where the last recording began, a second Home to the start; the view
// scrolls there in its own time, and Return records from the view's left
// edge while the cursor lies outside the view, so the user waits until the
// view shows the cursor.
bool rewindToTheStart(const QString& sWhat)
{
    key(Qt::Key_Home);
    if (g_pKernel->getPlayCursor() > 0.0)
        key(Qt::Key_Home);
    const ScrollZoomWidget* pX = g_pGui->m_pXScrZ;
    const auto shows = [pX]() {
        const double c = g_pKernel->getPlayCursor();
        return !pX->isAnimRunning() && c >= pX->x1() && c <= pX->x2();
    };
    waitFor(shows, HANG_LIMIT_MS);
    const bool bAtStart = g_pKernel->getPlayCursor() == 0.0 && shows();
    check(bAtStart, QString("%1: Home puts the cursor at the start, and the view shows it (the cursor at %2 s, the "
                            "view from %3 s to %4 s)")
                        .arg(sWhat)
                        .arg(g_pKernel->getPlayCursor())
                        .arg(pX->x1())
                        .arg(pX->x2()));
    return bAtStart;
}

// Return at home starts a recording of the whole piece into an emptied
// take, the user does what meanwhile does (false: the user could not), and
// then the singer joins in time, singing the template's tones an octave
// away from where the take's octave puts them (an octave below them, or
// back at them after that): the automatic octave changes once a few of
// them are rated, and its note shows. True when the note showed.
bool recordAnOctaveAway(CSoundWatch& watch, CUnaskedWatch& unasked, const QString& sWhat,
                        const std::function<bool()>& meanwhile)
{
    click(home());
    // The click may have marked the tone under it, and Return would record
    // only that: Escape at home unmarks it.
    key(Qt::Key_Escape);
    check(!g_pKernel->areaExists(), sWhat + ": Escape at home leaves no part of the piece marked");
    if (!clearTake(sWhat) || !rewindToTheStart(sWhat))
        return false;
    std::vector<CSungTone> tones = templateTones(doc());
    // The take's octave: its curve lies nOct octaves above what was sung.
    const int nOct = doc().getRec() ? doc().getRec()->getOctShift() : 0;
    const int nShift = nOct == 0 ? -12 : -12 * (nOct - 1);
    for (CSungTone& t : tones)
        t.m_nKey += nShift;
    QString sErr;
    std::vector<qint16> vTake =
        tones.empty() ? std::vector<qint16>() : renderTake(tones, tones.back().m_dEnd + 0.5, sErr);
    check(!vTake.empty(), QString("%1: the singer's voice renders %2").arg(sWhat, sErr));
    if (vTake.empty())
        return false;
    const int nNotes = octaveNotesShown(unasked);
    // When the recording began and where: the singer sings with it.
    double dRecordsAt = -1.0, dRecordsFrom = -1.0;
    const QMetaObject::Connection conn =
        QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [&dRecordsAt, &dRecordsFrom](CKernel::SoundState s) {
            if (s == CKernel::SOUND_RECORD && dRecordsAt < 0.0) {
                dRecordsAt = getTickSecs();
                dRecordsFrom = g_pKernel->getPlayCursor();
            }
        });
    watch.reset();
    key(Qt::Key_Return);
    const bool bRec = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, HANG_LIMIT_MS);
    QObject::disconnect(conn);
    check(bRec && dRecordsFrom == 0.0,
          QString("%1: Return at home records, from the start (from %2 s)").arg(sWhat).arg(dRecordsFrom));
    if (!bRec)
        return false;
    if (!meanwhile())
        return false;
    // The singer joins in time once the user's action is done (what of the
    // piece passed meanwhile stays silent): the note shows after it, where
    // the watch tells it from the user's own windows.
    mic().joinAt(std::move(vTake), dRecordsAt);
    const bool bNote = waitFor([&unasked, nNotes]() { return octaveNotesShown(unasked) > nNotes; }, HANG_LIMIT_MS);
    check(bNote, QString("%1: the octave note shows while the singer sings an octave away (the singer heard from %2 s "
                         "of the take on; %3 of %4 tones rated; the cursor at %5 s, the take's octave %6)")
                     .arg(sWhat)
                     .arg(mic().pastSecs())
                     .arg(ratedTones())
                     .arg(g_pKernel->getSpToneRatings().size())
                     .arg(g_pKernel->getPlayCursor())
                     .arg(doc().getRec() ? doc().getRec()->getOctShift() : 0));
    return bNote;
}

// Spontaneous key presses that reach the program.
class CKeyCount : public QObject
{
public:
    CKeyCount() { qApp->installEventFilter(this); }
    ~CKeyCount() override { qApp->removeEventFilter(this); }
    CKeyCount(const CKeyCount&) = delete;
    CKeyCount& operator=(const CKeyCount&) = delete;
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyPress && pEvent->spontaneous() && pObj->isWidgetType())
            ++m_nKeys;
        return false;
    }
    int m_nKeys = 0;
};

// The recording stopped, the note gone; the next one starts as the first:
// the cursor at the start, the take at the shown octave.
void stopAndRewind(CUnaskedWatch& unasked)
{
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    // The singer stops with it: the rest of the piece, sung on into the next
    // row's recording, would be rated there at the wrong places, and could
    // change the octave while the user is still busy.
    mic().sing({});
    waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS);
    waitFor([&unasked]() { return !unasked.oneShows(); }, HANG_LIMIT_MS);
    g_pKernel->changeRecOct(0, true, false);
    g_pKernel->setPlayCursor(0.0);
}

} // namespace

void checkOctaveNote(COtherProgram& other, CSoundWatch& watch, CUnaskedWatch& unasked)
{
    // The program active: Space, typed on the X server while the note
    // shows, stops the recording.
    QString sWhat = QStringLiteral("the octave note with the program active");
    if (recordAnOctaveAway(watch, unasked, sWhat, []() { return true; })) {
        unasked.checkNoneActive(sWhat);
        check(QApplication::activeWindow() == window() && QApplication::focusWidget() == home(),
              QString("%1: the window keeps the activation and its keys home (active %2, focus on %3)")
                  .arg(sWhat, nameOf(QApplication::activeWindow()), nameOf(QApplication::focusWidget())));
        // The note closes by itself after a few seconds: whether it showed is
        // told as Space is typed (the program's events wait meanwhile).
        const bool bShows = unasked.oneShows();
        {
            const CUserActs acts;
            xdotool({"key", "space"});
        }
        const bool bStopped = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS);
        check(bStopped && bShows, QString("%1: Space, typed while the note shows, stops the recording (the note shows "
                                          "as it is typed: %2; the recording stopped: %3)")
                                      .arg(sWhat)
                                      .arg(bShows)
                                      .arg(bStopped));
    }
    stopAndRewind(unasked);

    // Another program active: it keeps the activation while the note
    // shows, and what the user types there reaches it, not the program.
    sWhat = QStringLiteral("the octave note with another program active");
    if (recordAnOctaveAway(watch, unasked, sWhat, [&other, &sWhat]() { return other.click(sWhat); })) {
        CKeyCount keys;
        {
            const CUserActs acts;
            xdotool({"type", "--delay", "30", "typed while the note shows"});
        }
        other.checkStaysActive(sWhat);
        unasked.checkNoneActive(sWhat);
        check(keys.m_nKeys == 0, QString("%1: what the user types reaches the other program (the program got %2 keys)")
                                     .arg(sWhat)
                                     .arg(keys.m_nKeys));
    }
    stopAndRewind(unasked);
    check(clickTitle(window()), sWhat + ": a click on the title activates the window again");
}

} // namespace e2e::focus
