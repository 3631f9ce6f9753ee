/*
 * Draws the staff head and keeps it current. The update slots work out positions, glyphs and
 * colours into m_paint, takeLayout for staff and signs and takeNote for the current note, and then
 * ask for a repaint; paintEvent draws from that state. takeNote uses the line spacing that
 * takeLayout stored, so after a change of zoom or notation takeLayout has to run and the cached
 * staff pixmap must be dropped. Frequent note updates repaint just the note's old and new
 * rectangles. The remaining code chooses the width and places, expands and collapses the control
 * strip.
 */
#include "NoteWidget.h"

#include "FrameUpdate.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "GuiHub.h"
#include "MirFont.h"
#include "MusicChord.h"
#include "MusicNote.h"
#include "NoteControlWidget.h"
#include "NumTools.h"
#include "SongDoc.h"
#include "SongSample.h"
#include "WidgetTools.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

const double STAFF_LINE_F = 21.0 / 256; // staff-line width in line spacings

// The key as written: the sounding key, limited and then shifted by the transposition. The key
// signature and the spelling of the current note both use it, so they cannot disagree.
CMusicKey notatedKey(const CNoteSettings& s)
{
    CMusicKey key = s.m_key;
    key.limitKey();
    key.transpose(s.m_nTransp, 0);
    return key;
}

} // namespace

NoteWidget::NoteWidget(CGuiHub* pHub, QWidget* pParent)
    : QWidget(pParent)
    , m_pHub(pHub)
{
    // Every paint starts with the whole opaque staff background, so that the
    // dock under it need not repaint with each analysis step.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pFrameUpdate = new CFrameUpdate(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_pControl = new NoteControlWidget(pHub, this);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addStretch();
    pLayout->addWidget(m_pControl);
    const QString sTip = tr("Fenster 'Notenzeilenkopf'. Einstellungen zur Notendarstellung.");
    setStatusTip(sTip);
    m_pControl->setStatusTip(sTip);
    // Runs while the strip is expanded, to catch a leave missed while a pop-up was open.
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(200);
    connect(m_pTimer, &QTimer::timeout, this, &NoteWidget::on_timer);
}

NoteWidget::~NoteWidget()
{
    // A QPixmap is no QObject, so the widget's child cleanup would not delete it.
    delete m_pBackgr;
    m_pHub->widgetDestroyed(this);
}

double NoteWidget::linePosToPixY(int nPos) const
{
    // The pitch getPitchAxisX1 lies at y 0 and lower pitches lie further down. With an axis value
    // of 72 and a zoom of 10, pitch 70 comes out at y 20.
    return (m_pHub->getPitchAxisX1() - m_pHub->linePosToPitch(nPos)) * m_pHub->getPitchAxisZoomF();
}

double NoteWidget::getLineDist() const
{
    // Measured between the middle line and the line above it. Glyph size and horizontal distances
    // are all multiples of this value.
    return linePosToPixY(0) - linePosToPixY(2);
}

NoteWidget::CLayout NoteWidget::layoutSigns(double d) const
{
    const CNoteSettings& s = m_pHub->getDoc()->m_noteSett;
    CLayout L;
    s.m_clef.getDrawInfo(L.clefGlyph, L.nClefPos, L.octGlyph, L.nOctPos);
    notatedKey(s).getDrawInfo(s.m_clef, L.keyGlyph, L.keyPositions);
    const QFontMetricsF fm(createMirFont(d));
    const QRectF rcClef = fm.boundingRect(L.clefGlyph);
    // Subtracting the glyph's left bearing puts the ink itself, not the origin, 0.3 spacings from
    // the edge.
    L.dClefX = 0.3 * d - rcClef.left();
    const double dClefRight = L.dClefX + rcClef.right();
    if (!L.octGlyph.isNull())
        L.dOctX = L.dClefX + rcClef.center().x() - fm.boundingRect(L.octGlyph).center().x();
    // The accidentals keep the key's usual spacing, wider only where their
    // glyphs would touch; the first starts half a space after the clef.
    const QRectF rcAcc = L.keyGlyph.isNull() ? QRectF() : fm.boundingRect(L.keyGlyph);
    L.dKeyStep = std::max(d, rcAcc.width() + 0.15 * d);
    L.dKeyX0 = std::max(3.2 * d, dClefRight + 0.5 * d - rcAcc.left());
    // Example with d = 10, dKeyX0 = 33 and three accidentals 8 wide: the step is max(10, 9.5) =
    // 10, the key ends at 63, the note's accidental starts there, its head at 73, and the staff
    // needs 88. Without accidentals the key ends where it would start.
    const double dKeyEnd = L.dKeyX0 + L.dKeyStep * double(L.keyPositions.size());
    L.dAccX = std::max(dKeyEnd, dClefRight + 0.5 * d);
    L.dNoteX = L.dAccX + d;
    L.dWidth = L.dNoteX + 1.5 * d;
    return L;
}

int NoteWidget::getRequiredWidth() const
{
    // At least 1, because the squeeze factor divides by this width.
    return std::max(1, RND(layoutSigns(getLineDist()).dWidth));
}

NoteWidget::CSignBoxes NoteWidget::signBoxes() const
{
    const double d = getLineDist();
    const CLayout L = layoutSigns(d);
    const QFontMetricsF fm(createMirFont(d));
    const int nRequiredW = std::max(1, RND(L.dWidth));
    // The same squeeze as in the painting, horizontal only: a widget 60 wide that needs 80 gets
    // 0.75, and the heights stay as they are.
    const double f = width() < nRequiredW ? double(width()) / nRequiredW : 1.0;
    // A glyph's ink box with its origin at (x, y), squeezed as painted.
    auto box = [&fm, f](QChar glyph, double x, double y) {
        if (glyph.isNull())
            return QRectF();
        const QRectF rc = fm.boundingRect(glyph).translated(x, y);
        return QRectF(rc.left() * f, rc.top(), rc.width() * f, rc.height());
    };
    CSignBoxes B;
    B.rcClef = box(L.clefGlyph, L.dClefX, linePosToPixY(L.nClefPos));
    B.rcOct = box(L.octGlyph, L.dOctX, linePosToPixY(L.nOctPos));
    for (size_t i = 0; i < L.keyPositions.size(); i++)
        B.vKeys.push_back(box(L.keyGlyph, L.dKeyX0 + double(i) * L.dKeyStep, linePosToPixY(L.keyPositions[i])));
    return B;
}

QRectF NoteWidget::clefBox() const
{
    return signBoxes().rcClef;
}

QRectF NoteWidget::octaveBox() const
{
    return signBoxes().rcOct;
}

std::vector<QRectF> NoteWidget::keyBoxes() const
{
    return signBoxes().vKeys;
}

QRectF NoteWidget::signsBox() const
{
    const CSignBoxes B = signBoxes();
    // A missing sign is a null rectangle, which united() ignores, so it does not stretch the
    // result towards the origin.
    QRectF rc = B.rcClef.united(B.rcOct);
    for (const QRectF& rcKey : B.vKeys)
        rc = rc.united(rcKey);
    return rc;
}

QString NoteWidget::getTranspLabel(int nTransp)
{
    if (nTransp > 0)
        return tr("+%1 Halbtöne").arg(nTransp);
    // The text supplies the minus sign, so the number is passed without its own.
    if (nTransp < 0)
        return tr("-%1 Halbtöne").arg(-nTransp);
    return QString();
}

void NoteWidget::invalidateBackground()
{
    // Asks for no repaint itself; the next paint builds the pixmap anew, so callers follow up with
    // update().
    delete m_pBackgr;
    m_pBackgr = nullptr;
}

bool NoteWidget::isRealtime() const
{
    return m_pHub->getDoc()->m_noteSett.m_bRealtimeNote;
}

QSize NoteWidget::sizeHint() const
{
    const QSize max = m_pControl->getMaxSize();
    // Reserves the width of the expanded strip even while it is collapsed, so that hovering does
    // not change the width asked for.
    return QSize(std::max({max.width(), m_pControl->sizeHint().width(), m_nWidth}), 0);
}

QSize NoteWidget::minimumSizeHint() const
{
    return QSize(sizeHint().width(), m_pControl->getMaxSize().height());
}

void NoteWidget::lockWidth(bool bLock)
{
    if (bLock == m_bLockWidth)
        return;
    m_bLockWidth = bLock;
    // Width changes were skipped while locked; this catches up with the present zoom.
    if (!bLock)
        on_scrollZoomUpdate();
}

void NoteWidget::placeControl()
{
    const QRectF rcSigns = signsBox();
    const double h = m_pControl->height();
    // How far the strip would cover the signs at either edge. In a height of 300 with a strip of
    // 100 and signs from 150 to 230, the bottom covers 30 and the top 0, so the strip goes to the
    // top. On a tie it stays at the bottom.
    const double dBelow = std::max(0.0, rcSigns.bottom() - (height() - h));
    const double dAbove = std::max(0.0, h - rcSigns.top());
    const bool bTop = dBelow > 0 && dAbove < dBelow;
    if (bTop == m_bControlOnTop)
        return;
    m_bControlOnTop = bTop;
    auto* pLayout = static_cast<QVBoxLayout*>(layout());
    // Once the strip is removed only the stretch is left, so index 0 puts the strip above it and
    // index 1 below.
    pLayout->removeWidget(m_pControl);
    pLayout->insertWidget(bTop ? 0 : 1, m_pControl);
}

void NoteWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    placeControl();
}

void NoteWidget::on_update()
{
    takeLayout();
    invalidateBackground();
    update();
    m_pControl->adaptControls(false);
    placeControl();
}

void NoteWidget::on_displaySettUpdate()
{
    // The display settings affect only the note's colour here, so the layout of staff and signs
    // need not be taken again.
    takeNote();
    invalidateBackground();
    update();
}

void NoteWidget::on_noteSettUpdate()
{
    on_update();
}

void NoteWidget::on_scrollZoomUpdate()
{
    if (!m_bLockWidth) {
        // At most 15 % of the central widget: if that is 1000 wide, a staff needing 180 asks for
        // 150. Where the widget ends up narrower than needed, the painting squeezes the signs.
        int w = std::min(getRequiredWidth(), RND(0.15 * m_pHub->getCentralWidgetWidth()));
        if (w <= 0)
            w = 1;
        if (w != m_nWidth) {
            m_nWidth = w;
            updateGeometry();
        }
    }
    // Runs with a locked width too, since scrolling and zooming move the staff lines vertically in
    // any case.
    takeLayout();
    invalidateBackground();
    update();
    placeControl();
}

void NoteWidget::on_songSampleUpdate(int, int)
{
    if (isRealtime()) {
        takeNote();
        requestNoteRepaint();
    }
}

void NoteWidget::on_playCursorUpdate(double)
{
    // While sound runs the play cursor selects the sample, otherwise the mouse cursor. The two
    // cursor slots split on the same flag as takeNote, so the cursor not in use causes no work.
    if (isRealtime() && m_bSoundRunning) {
        takeNote();
        requestNoteRepaint();
    }
}

void NoteWidget::on_mouseCursorUpdate(double)
{
    if (isRealtime() && !m_bSoundRunning) {
        takeNote();
        update();
    }
}

void NoteWidget::on_soundStateUpdate(CKernel::SoundState state)
{
    // Stored before interpretText, which can lead back into this slot. If PLAY arrives and the
    // typed value stops the sound, the inner call stores SOUND_OFF and finishes; the outer one
    // then sees the difference and returns, leaving the strip enabled.
    m_heardState = state;
    // The box with the focus applies its typed value as the sound disables
    // it, and a new time stops the sound again. It applies first: a state
    // that changed under the panel's disabling left it disabled half-way.
    // The newer state has then been announced here, and the panel follows it.
    if (state != CKernel::SOUND_OFF) {
        auto* pBox = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
        if (pBox && m_pControl->isAncestorOf(pBox))
            pBox->interpretText();
        if (m_heardState != state)
            return;
    }
    // Set before takeNote, which picks its cursor by this flag.
    m_bSoundRunning = state == CKernel::SOUND_PLAY || state == CKernel::SOUND_RECORD;
    takeNote();
    update();
    // Stricter than m_bSoundRunning: every state other than SOUND_OFF locks the strip, not just
    // playing and recording.
    m_pControl->setEnabled(state == CKernel::SOUND_OFF);
}

void NoteWidget::on_currDiscretePitchUpdate(int, int, const CMusicNote&)
{
    // The arguments are not used; takeNote asks the hub for the current pitch.
    takeNote();
    requestNoteRepaint();
}

void NoteWidget::enterEvent(QEvent*)
{
    m_bMouseIn = true;
    m_pControl->setExpand(true);
    runTimer(m_pTimer, true);
}

bool NoteWidget::showStripForKeys()
{
    // True only if this call expanded the strip. The timer started below collapses it again once
    // it is out of use, even if the mouse never enters.
    if (m_pControl->isExpanded())
        return false;
    m_pControl->setExpand(true);
    runTimer(m_pTimer, true);
    return true;
}

void NoteWidget::leaveEvent(QEvent*)
{
    m_bMouseIn = false;
    // An open list or menu, or a strip still in use, keeps the strip expanded although the mouse
    // has left. The timer then goes on running and collapses it later.
    if (!m_pControl->isComboOpen() && !isStripInUse(m_pControl))
        m_pControl->setExpand(false);
    runTimer(m_pTimer, m_pControl->isExpanded());
}

void NoteWidget::on_timer()
{
    if (m_bMouseIn)
        return;
    if (m_pControl->isExpanded() && !m_pControl->isComboOpen() && !isStripInUse(m_pControl))
        m_pControl->setExpand(false);
    // Stops the timer as soon as the strip is collapsed; until then each tick checks again.
    runTimer(m_pTimer, m_pControl->isExpanded());
}

void NoteWidget::takeLayout()
{
    CPaintState& P = m_paint;
    P.d = getLineDist();
    P.L = layoutSigns(P.d);
    P.nRequiredW = std::max(1, RND(P.L.dWidth));
    for (int i = 0; i < 5; i++)
        P.vStaffY[i] = linePosToPixY(2 * i - 4);
    P.dClefY = linePosToPixY(P.L.nClefPos);
    P.dOctY = linePosToPixY(P.L.nOctPos);
    P.vKeyY.clear();
    for (int nPos : P.L.keyPositions)
        P.vKeyY.push_back(linePosToPixY(nPos));
    P.sTranspLabel = getTranspLabel(m_pHub->getDoc()->m_noteSett.m_nTransp);
    // Comes last, because takeNote needs the line spacing stored above.
    takeNote();
}

void NoteWidget::takeNote()
{
    CPaintState& P = m_paint;
    int nPitch = INT_MIN, nRating = -1;
    CMusicNote note;
    std::vector<int> keyAlter;
    P.nPos = currNotePos(nPitch, nRating, note, keyAlter);
    // Cleared before the early return, so that no ledger line, accidental or deviation of the
    // previous note survives when there is no current one.
    P.vLedgerY.clear();
    P.accGlyph = QChar();
    P.bDevHead = false;
    if (P.nPos == INT_MIN)
        return;
    const CSongDoc* pDoc = m_pHub->getDoc();
    const CNoteSettings& s = pDoc->m_noteSett;
    const double d = P.d;
    const int nPos = P.nPos;
    P.dNoteY = linePosToPixY(nPos);
    // The outer staff lines are at 4 and -4, and a note at 5 or -5 still touches the staff without
    // a ledger line. Position 9 gets lines at 6 and 8; the loop below mirrors this.
    if (nPos > 5)
        for (int l = 6; l <= nPos; l += 2)
            P.vLedgerY.push_back(linePosToPixY(l));
    if (nPos < -5)
        for (int l = -6; l >= nPos; l -= 2)
            P.vLedgerY.push_back(linePosToPixY(l));

    const bool bRealtime = s.m_bRealtimeNote;
    if (bRealtime && nRating >= 0) {
        CSongSample sample;
        m_pHub->getInterpolSongSample(m_bSoundRunning ? m_pHub->getPlayCursor() : m_pHub->getMouseCursor(), sample);
        if (sample.m_bValid && !std::isnan(sample.m_fSmPitch)) {
            // The deviation in semitones, limited to half a one, moves the head by that share of a
            // line spacing. Sung 60.8 against pitch 60 gives 0.5; y grows downwards, so a sharp
            // tone is subtracted and the head moves up.
            const double c = std::min(0.5, std::max(-0.5, double(sample.m_fSmPitch) - nPitch));
            P.bDevHead = true;
            P.dDevY = P.dNoteY - c * d;
        }
    }

    const CDisplaySettings& disp = pDoc->m_displaySett[pDoc->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0];
    // The rating colours need the real-time note and a rating, and the display must not have
    // switched rating off. Rating 0 then gets the OK colour and any higher one the other.
    if (nRating < 0 || !bRealtime || (disp.discrPitch && disp.discrPitchRating == CDisplaySettings::RATING_NONE))
        P.col = COL_DISCR_PITCH;
    else
        P.col = nRating == 0 ? COL_RATING_OK : COL_RATING_NOK;
    P.col.setAlpha(150);
    const int nStepInOct = CMusicNote::getOctavePitch(note.m_nStep);
    // An accidental is shown only where the note departs from the key signature: in G major an f
    // sharp gets none, a plain f does. currNotePos has filled keyAlter whenever this point is
    // reached.
    if (note.m_nAlter != keyAlter[size_t(nStepInOct)]) {
        int nUnits = 0;
        CMusicChord::getDrawInfoAcc(note.m_nAlter, P.accGlyph, nUnits);
    }
}

void NoteWidget::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    const CPaintState& P = m_paint;
    // One spacing is left free before the accidental. With dAccX 63, d 10 and a squeeze of 0.75
    // this gives 39. currNoteRect reads it, so partial repaints match what is really on screen.
    m_nNoteLeft = int(std::floor((P.L.dAccX - P.d) * (width() < P.nRequiredW ? double(width()) / P.nRequiredW : 1.0)));

    if (m_pBackgr && m_pBackgr->size() != size())
        invalidateBackground();
    if (!m_pBackgr) {
        m_pBackgr = new QPixmap(size());
        QPainter pb(m_pBackgr);
        pb.setRenderHint(QPainter::Antialiasing);
        paintBackground(&pb);
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // paintNote may scale the painter; restoring it keeps the label below from being squeezed.
    p.save();
    p.drawPixmap(0, 0, *m_pBackgr);
    paintNote(&p);
    p.restore();

    const QString& sText = P.sTranspLabel;
    if (!sText.isEmpty()) {
        QFont font(QStringLiteral("Arial"));
        font.setItalic(true);
        scaleFontToFitWidth(font, sText, width() - 10, 15, 1);
        p.setFont(font);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QBrush(QColor(255, 255, 0, 128)));
        p.setPen(QColor(0, 0, 255, 255));
        // The empty rectangle serves only as an anchor at (5, 5); TextDontClip lets the text run
        // beyond it.
        p.drawText(QRect(5, 5, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, sText);
    }
}

void NoteWidget::paintBackground(QPainter* p)
{
    const CPaintState& P = m_paint;
    const CLayout& L = P.L;
    p->fillRect(rect(), QColor(255, 255, 255, 255));
    {
        Pen pen(p, COL_SCORE, STAFF_LINE_F * P.d);
        for (double y : P.vStaffY)
            drawLineD(p, 0, y, width(), y);
    }
    // Scaled only after the staff lines, which must span the real width; just the signs are
    // squeezed.
    if (width() < P.nRequiredW)
        p->scale(double(width()) / P.nRequiredW, 1.0);
    p->setFont(createMirFont(P.d));
    p->setPen(QPen(COL_SCORE, 1));
    p->drawText(QPointF(L.dClefX, P.dClefY), QString(L.clefGlyph));
    if (!L.octGlyph.isNull())
        p->drawText(QPointF(L.dOctX, P.dOctY), QString(L.octGlyph));
    for (size_t i = 0; i < P.vKeyY.size(); i++)
        p->drawText(QPointF(L.dKeyX0 + double(i) * L.dKeyStep, P.vKeyY[i]), QString(L.keyGlyph));
}

int NoteWidget::currNotePos(int& nPitch, int& nRating, CMusicNote& note, std::vector<int>& keyAlter) const
{
    // INT_MIN stands for no pitch and is still there if the hub has none to report.
    nPitch = INT_MIN;
    nRating = -1;
    m_pHub->getCurrDiscretePitch(nPitch, nRating, note);
    if (nPitch == INT_MIN)
        return INT_MIN;
    const CNoteSettings& s = m_pHub->getDoc()->m_noteSett;
    const CMusicKey key = notatedKey(s);
    std::vector<int> steps, alters;
    // Filled even if the note keeps its spelling, because takeNote looks up the key's alteration
    // in it.
    key.getAlterTab(keyAlter);
    s.m_alter.getNotationTab(steps, alters);
    // A note with tone index 1 keeps the spelling the hub gave. Others are spelled anew in the
    // notated key from the shifted pitch: 60 with a transposition of 2 is written as 62.
    if (note.m_nToneIndex != 1)
        note.setFromMidiNr(key, keyAlter, steps, alters, nPitch + s.m_nTransp, nullptr);
    return s.m_clef.getPitchLinePos(note.m_nStep);
}

QRect NoteWidget::currNoteRect() const
{
    int nPitch = INT_MIN, nRating = -1;
    CMusicNote note;
    std::vector<int> keyAlter;
    const int nPos = currNotePos(nPitch, nRating, note, keyAlter);
    if (nPos == INT_MIN || width() <= 0)
        return QRect();
    const double d = getLineDist();
    // Accidental, head (moved by up to half a space) and ledger lines, with
    // room for the glyphs' overhang; the note's column as last painted (a
    // change of the layout repaints the whole staff head).
    double y0 = linePosToPixY(nPos) - 2.5 * d, y1 = linePosToPixY(nPos) + 2.5 * d;
    // The margin around the head may not reach back to the first ledger line. For position 10 that
    // line is two spacings lower, so the rectangle grows from 2.5 to 3 spacings below the note.
    if (std::abs(nPos) > 5) {
        const double yLedger = linePosToPixY(nPos > 0 ? 6 : -6);
        y0 = std::min(y0, yLedger - d);
        y1 = std::max(y1, yLedger + d);
    }
    const int x0 = m_nNoteLeft - 2;
    return QRect(QPoint(x0, int(std::floor(y0)) - 2), QPoint(width(), int(std::ceil(y1)) + 2)).intersected(rect());
}

void NoteWidget::requestNoteRepaint()
{
    const QRect rc = currNoteRect();
    // Includes the rectangle asked for last time, so that the old note is wiped when the new one
    // lies elsewhere. Without a current note the new rectangle is empty and only the old place is
    // repainted.
    m_pFrameUpdate->request(rc.united(m_rcNoteAsked));
    m_rcNoteAsked = rc;
}

void NoteWidget::paintNote(QPainter* p)
{
    const CPaintState& P = m_paint;
    if (P.nPos == INT_MIN)
        return;
    const double d = P.d;
    if (width() < P.nRequiredW)
        p->scale(double(width()) / P.nRequiredW, 1.0);
    p->setFont(createMirFont(d));
    const double xa = P.L.dAccX;
    const double xn = P.L.dNoteX;
    const double y = P.dNoteY;

    {
        Pen pen(p, COL_SCORE, STAFF_LINE_F * d);
        for (double yl : P.vLedgerY)
            drawLineD(p, xn - 0.2 * d, yl, xn + 1.3 * d, yl);
    }

    const QChar head = CMusicChord::getDrawInfoNote(4, 0);
    // The head at the sung pitch is drawn first, so the note itself lies on top; both colours are
    // translucent and stay visible where they overlap.
    if (P.bDevHead) {
        QColor col = COL_SONG_CURVE;
        col.setAlpha(200);
        Pen pen(p, col, 1);
        p->drawText(QPointF(xn, P.dDevY), QString(head));
    }

    Pen pen(p, P.col, 1);
    if (!P.accGlyph.isNull())
        p->drawText(QPointF(xa, y), QString(P.accGlyph));
    p->drawText(QPointF(xn, y), QString(head));
}
