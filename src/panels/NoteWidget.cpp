#include "NoteWidget.h"

#include "FrameUpdate.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "MirFont.h"
#include "MusicChord.h"
#include "MusicNote.h"
#include "NoteControlWidget.h"
#include "NumTools.h"
#include "PanelHub.h"
#include "SongDoc.h"
#include "SongSample.h"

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

CMusicKey notatedKey(const CNoteSettings& s)
{
    CMusicKey key = s.m_key;
    key.limitKey();
    key.transpose(s.m_nTransp, 0);
    return key;
}

// The glyph drawn with its baseline at y, centred horizontally on x.
void drawGlyphCentred(QPainter* p, double x, double y, QChar glyph)
{
    const double w = QFontMetricsF(p->font()).horizontalAdvance(glyph);
    p->drawText(QPointF(x - w / 2, y), QString(glyph));
}

} // namespace

NoteWidget::NoteWidget(CPanelHub* pHub, QWidget* pParent) : QWidget(pParent), m_pHub(pHub)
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
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &NoteWidget::on_timer);
    m_pTimer->start(200);
}

NoteWidget::~NoteWidget()
{
    delete m_pBackgr;
    m_pHub->panelDestroyed(this);
}

double NoteWidget::linePosToPixY(int nPos) const
{
    return (m_pHub->getPitchAxisX1() - m_pHub->linePosToPitch(nPos)) * m_pHub->getPitchAxisZoomF();
}

double NoteWidget::getLineDist() const
{
    return linePosToPixY(0) - linePosToPixY(2);
}

int NoteWidget::getRequiredWidth() const
{
    const int n = std::abs(notatedKey(m_pHub->getDoc()->m_noteSett).m_nFifths);
    return std::max(1, RND(getLineDist() * (n + 3.2 + 2.5)));
}

QString NoteWidget::getTranspLabel(int nTransp)
{
    if (nTransp > 0)
        return tr("+%1 Halbtöne").arg(nTransp);
    if (nTransp < 0)
        return tr("-%1 Halbtöne").arg(-nTransp);
    return QString();
}

void NoteWidget::invalidateBackground()
{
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
    if (!bLock)
        on_scrollZoomUpdate();
}

void NoteWidget::on_update()
{
    invalidateBackground();
    update();
    m_pControl->adaptControls(false);
}

void NoteWidget::on_displaySettUpdate()
{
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
        int w = std::min(getRequiredWidth(), RND(0.15 * m_pHub->getCentralWidgetWidth()));
        if (w <= 0)
            w = 1;
        if (w != m_nWidth) {
            m_nWidth = w;
            updateGeometry();
        }
    }
    invalidateBackground();
    update();
}

void NoteWidget::on_songSampleUpdate(int, int)
{
    if (isRealtime())
        m_pFrameUpdate->request();
}

void NoteWidget::on_playCursorUpdate(double)
{
    if (isRealtime() && m_bSoundRunning)
        m_pFrameUpdate->request();
}

void NoteWidget::on_mouseCursorUpdate(double)
{
    if (isRealtime() && !m_bSoundRunning)
        update();
}

void NoteWidget::on_soundStateUpdate(CKernel::SoundState state)
{
    m_bSoundRunning = state == CKernel::SOUND_PLAY || state == CKernel::SOUND_RECORD;
    update();
    m_pControl->setEnabled(state == CKernel::SOUND_OFF);
}

void NoteWidget::on_currDiscretePitchUpdate(int, int, const CMusicNote&)
{
    m_pFrameUpdate->request();
}

void NoteWidget::enterEvent(QEvent*)
{
    m_bMouseIn = true;
    m_pControl->setExpand(true);
}

void NoteWidget::leaveEvent(QEvent*)
{
    m_bMouseIn = false;
    if (!m_pControl->isComboOpen())
        m_pControl->setExpand(false);
}

void NoteWidget::on_timer()
{
    if (m_bMouseIn)
        return;
    if (m_pControl->isExpanded() && !m_pControl->isComboOpen())
        m_pControl->setExpand(false);
}

void NoteWidget::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    const CNoteSettings& s = m_pHub->getDoc()->m_noteSett;
    const int nAcc = std::abs(notatedKey(s).m_nFifths);
    const double d = getLineDist();
    const int nRequiredW = getRequiredWidth();

    if (m_pBackgr && m_pBackgr->size() != size())
        invalidateBackground();
    if (!m_pBackgr) {
        m_pBackgr = new QPixmap(size());
        QPainter pb(m_pBackgr);
        pb.setRenderHint(QPainter::Antialiasing);
        paintBackground(&pb, nAcc, d, nRequiredW);
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.drawPixmap(0, 0, *m_pBackgr);
    paintNote(&p, nAcc, d, nRequiredW);
    p.restore();

    const QString sText = getTranspLabel(s.m_nTransp);
    if (!sText.isEmpty()) {
        QFont font(QStringLiteral("Arial"));
        font.setItalic(true);
        scaleFontToFitWidth(font, sText, width() - 10, 15, 1);
        p.setFont(font);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QBrush(QColor(255, 255, 0, 128)));
        p.setPen(QColor(0, 0, 255, 255));
        p.drawText(QRect(5, 5, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, sText);
    }
}

void NoteWidget::paintBackground(QPainter* p, int, double d, int nRequiredW)
{
    const CNoteSettings& s = m_pHub->getDoc()->m_noteSett;
    p->fillRect(rect(), QColor(255, 255, 255, 255));
    {
        Pen pen(p, COL_SCORE, STAFF_LINE_F * d);
        for (int nPos = -4; nPos <= 4; nPos += 2)
            drawLineD(p, 0, linePosToPixY(nPos), width(), linePosToPixY(nPos));
    }
    if (width() < nRequiredW)
        p->scale(double(width()) / nRequiredW, 1.0);
    p->setFont(createMirFont(d));
    p->setPen(QPen(COL_SCORE, 1));

    QChar clefGlyph, octGlyph;
    int nClefPos = 0, nOctPos = 0;
    s.m_clef.getDrawInfo(clefGlyph, nClefPos, octGlyph, nOctPos);
    drawGlyphCentred(p, 1.5 * d, linePosToPixY(nClefPos), clefGlyph);
    if (!octGlyph.isNull())
        drawGlyphCentred(p, 1.5 * d, linePosToPixY(nOctPos), octGlyph);

    QChar keyGlyph;
    std::vector<int> positions;
    notatedKey(s).getDrawInfo(s.m_clef, keyGlyph, positions);
    for (size_t i = 0; i < positions.size(); i++)
        p->drawText(QPointF((i + 3.2) * d, linePosToPixY(positions[i])), QString(keyGlyph));
}

void NoteWidget::paintNote(QPainter* p, int nAcc, double d, int nRequiredW)
{
    int nPitch = INT_MIN, nRating = -1;
    CMusicNote note;
    m_pHub->getCurrDiscretePitch(nPitch, nRating, note);
    if (nPitch == INT_MIN)
        return;
    const CSongDoc* pDoc = m_pHub->getDoc();
    const CNoteSettings& s = pDoc->m_noteSett;
    const CMusicKey key = notatedKey(s);
    std::vector<int> keyAlter, steps, alters;
    key.getAlterTab(keyAlter);
    s.m_alter.getNotationTab(steps, alters);
    if (note.m_nToneIndex != 1)
        note.setFromMidiNr(key, keyAlter, steps, alters, nPitch + s.m_nTransp, nullptr);
    const int nPos = s.m_clef.getPitchLinePos(note.m_nStep);
    const int nStepInOct = CMusicNote::getOctavePitch(note.m_nStep);

    if (width() < nRequiredW)
        p->scale(double(width()) / nRequiredW, 1.0);
    p->setFont(createMirFont(d));
    const double xa = (nAcc + 3.2) * d;
    const double xn = (nAcc + 4.2) * d;
    const double y = linePosToPixY(nPos);

    {
        Pen pen(p, COL_SCORE, STAFF_LINE_F * d);
        if (nPos > 5)
            for (int l = 6; l <= nPos; l += 2)
                drawLineD(p, xn - 0.2 * d, linePosToPixY(l), xn + 1.3 * d, linePosToPixY(l));
        if (nPos < -5)
            for (int l = -6; l >= nPos; l -= 2)
                drawLineD(p, xn - 0.2 * d, linePosToPixY(l), xn + 1.3 * d, linePosToPixY(l));
    }

    const QChar head = CMusicChord::getDrawInfoNote(4, 0);
    const bool bRealtime = s.m_bRealtimeNote;
    if (bRealtime && nRating >= 0) {
        CSongSample sample;
        m_pHub->getInterpolSongSample(m_bSoundRunning ? m_pHub->getPlayCursor() : m_pHub->getMouseCursor(), sample);
        if (sample.m_bValid && !std::isnan(sample.m_fSmPitch)) {
            const double c = std::min(0.5, std::max(-0.5, double(sample.m_fSmPitch) - nPitch));
            QColor col = COL_SONG_CURVE;
            col.setAlpha(200);
            Pen pen(p, col, 1);
            p->drawText(QPointF(xn, y - c * d), QString(head));
        }
    }

    const CDisplaySettings& disp = pDoc->m_displaySett[pDoc->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0];
    QColor col;
    if (nRating < 0 || !bRealtime || (disp.discrPitch && disp.discrPitchRating == CDisplaySettings::RATING_NONE))
        col = COL_DISCR_PITCH;
    else
        col = nRating == 0 ? COL_RATING_OK : COL_RATING_NOK;
    col.setAlpha(150);
    Pen pen(p, col, 1);
    if (note.m_nAlter != keyAlter[size_t(nStepInOct)]) {
        QChar acc;
        int nUnits = 0;
        CMusicChord::getDrawInfoAcc(note.m_nAlter, acc, nUnits);
        p->drawText(QPointF(xa, y), QString(acc));
    }
    p->drawText(QPointF(xn, y), QString(head));
}
