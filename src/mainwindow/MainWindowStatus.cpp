// The status bar's four permanent fields: time, bar and beat, pitch and
// tempo at the play cursor while sounding and at the mouse cursor otherwise.

#include "MainWindow.h"

#include "FrameClock.h"
#include "FrameUpdate.h"
#include "Gui.h"
#include "MainStatusBar.h"
#include "NumTools.h"
#include "SongDoc.h"
#include "SongSample.h"
#include "WidgetTools.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>

#include <cmath>

QWidget* MainWindow::createStatusFrame()
{
    QFrame* pFrame = new QFrame;
    pFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Not opaque: Qt moves an opaque widget by copying its pixels in the
    // window's buffer, and the grip that shows for a moment on leaving full
    // screen moves the fields there and back; on X the copy brought stale
    // pixels back. The texts, new many times a second while sounding, are
    // opaque labels and still repaint themselves alone.
    QHBoxLayout* pLayout = new QHBoxLayout(pFrame);
    pLayout->setContentsMargins(2, 2, 2, 2);
    return pFrame;
}

void MainWindow::createStatusBar()
{
    setStatusBar(new MainStatusBar);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    struct CField
    {
        const char* szIcon;
        QString sPlaceholder, sTip, sStatus;
    };
    const QString sPitchTip =
        tr("Tonhöhe (absoluter Wert nach Midi-Konvention und\nAbweichung vom zugeordneten Halbton; 1.0 = 100 Cent).\n"
           "Die Werte sind die der nicht-geglätteten Tonhöhenkurve,\nim Gegensatz zum Fenster 'Tonhöhe und "
           "Bewertung',\ndas die geglätteten Werte anzeigt.");
    const CField fields[4] = {
        {":/gui/icons/time.png", tr("00:00,00"), tr("Zeit (Minuten:Sekunden, 1/100 Sekunden)"), QString()},
        {":/gui/icons/rhythmTime.png", tr("000, 00"), tr("Takt und Taktschlag"), QString()},
        {":/gui/icons/songCurve.png", tr("00.00 = 00 + 0.00"), sPitchTip,
         tr("Tonhöhe (nicht geglättet): absolut und Abweichung vom Halbton")},
        {":/gui/icons/soundTempo.png", tr("000 / min"), tr("Tempo (an der aktuellen Position); Schläge / Minute"),
         QString()},
    };
    QLabel* labels[4];
    QWidget* frames[4];
    for (int i = 0; i < 4; ++i) {
        QLabel* pIcon = createPixmapLabel(QPixmap(fields[i].szIcon), QSize(16, 16));
        // Fixed in both directions, so that a new text (many a second while
        // sounding) repaints the field without laying out the window.
        QLabel* pText = new QLabel(fields[i].sPlaceholder);
        pText->setFixedSize(pText->sizeHint());
        // Opaque as well: a new text repaints the label, not its field.
        pText->setAutoFillBackground(true);
        const QString sStatus = fields[i].sStatus.isEmpty() ? fields[i].sTip : fields[i].sStatus;
        for (QLabel* l : {pIcon, pText}) {
            l->setToolTip(fields[i].sTip);
            l->setStatusTip(sStatus);
        }
        frames[i] = createStatusFrame();
        frames[i]->layout()->addWidget(pIcon);
        static_cast<QHBoxLayout*>(frames[i]->layout())->addWidget(pText, 0, Qt::AlignVCenter);
        statusBar()->addPermanentWidget(frames[i], 0);
        labels[i] = pText;
    }
    m_pLbTime = labels[0];
    m_pLbBarBeat = labels[1];
    m_pLbPitch = labels[2];
    m_pLbTempo = labels[3];
    m_pFrameBarBeat = frames[1];
    m_pFrameTempo = frames[3];
    m_pFrameClock = new CFrameClock(this);
    m_pStatusFrame = new CFrameUpdate(this, [this]() { refreshStatusFields(); });
}

namespace {

const int FIT_MARGIN_PX = 4; // beyond what kerning can widen a text

// A text wider than its field (a pitch above 99, a translation) widens the
// field once; it never narrows again.
void setFieldText(QLabel* pLabel, const QString& s)
{
    if (pLabel->text() == s)
        return;
    const QFontMetrics fm = pLabel->fontMetrics();
    const int nFrame = pLabel->margin() * 2 + pLabel->contentsMargins().left() + pLabel->contentsMargins().right();
    // The characters' advances are cheap to add up, and differ from the
    // shaped text's width by kerning only: a text clearly narrower than
    // the field is not shaped to be measured (many times a second).
    int nSum = 0;
    for (const QChar c : s)
        nSum += fm.horizontalAdvance(c);
    if (nSum + nFrame + FIT_MARGIN_PX <= pLabel->width()) {
        pLabel->setText(s);
        return;
    }
    const int w = fm.horizontalAdvance(s) + nFrame;
    if (w > pLabel->width())
        pLabel->setFixedWidth(w);
    pLabel->setText(s);
}

} // namespace

QString MainWindow::formatTime(double dSecs)
{
    // Minutes within the hour, as a clock shows them.
    const int m = std::max(0, RND(dSecs * 1000)) % (24 * 3600 * 1000);
    return tr("%1,%2").arg(QString::asprintf("%02d:%02d", m / 60000 % 60, m / 1000 % 60),
                           QString::asprintf("%02d", m % 1000 / 10));
}

QString MainWindow::formatBarBeat(double r, int nNum, int nDen, double dOffset, int nFirstBar)
{
    if (nNum < 1 || nDen < 1)
        return QString();
    const int nBeats = int(std::floor((r - dOffset) * nDen));
    const int nBar = int(std::floor(double(nBeats) / nNum));
    return tr("%1, %2").arg(nFirstBar + nBar).arg(modPos(nBeats, nNum) + 1);
}

QString MainWindow::formatPitch(bool bValid, double p, int n)
{
    if (!bValid)
        return QString();
    // Decimals as the GUI language writes them (the default locale).
    const QLocale loc;
    QString s = loc.toString(p, 'f', 2);
    if (n != CGui::NO_PITCH)
        s += QStringLiteral(" = %1 %2 %3")
                 .arg(n)
                 .arg(p - n >= 0 ? '+' : '-')
                 .arg(loc.toString(std::fabs(p - n), 'f', 2));
    return s;
}

QString MainWindow::formatTempo(double s, int nDen, double f)
{
    if (s <= 0)
        return QString();
    return tr("%1 / min").arg(RND(f * (nDen * 60.0 / s)));
}

void MainWindow::adaptStatusBar()
{
    const CKernel::SoundState st = g_pKernel->getSoundState();
    if (m_pStatusFrame && (st == CKernel::SOUND_PLAY || st == CKernel::SOUND_RECORD))
        m_pStatusFrame->request();
    else
        refreshStatusFields();
}

void MainWindow::refreshStatusFields()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const int nMode = pDoc->m_nPractMode;
    const CKernel::SoundState st = g_pKernel->getSoundState();
    const double t = (st == CKernel::SOUND_PLAY || st == CKernel::SOUND_RECORD) ? g_pKernel->getPlayCursor()
                                                                                : g_pKernel->getMouseCursor();
    setFieldText(m_pLbTime, formatTime(pDoc->getSpecTempo(nMode) * t));

    const CMusicTime& ts = pDoc->m_noteSett.m_time;
    m_pFrameBarBeat->setVisible(nMode == 1);
    if (nMode == 1)
        setFieldText(m_pLbBarBeat, formatBarBeat(pDoc->m_tempoMap.time2RhythmT(t), ts.m_nNum, ts.m_nDenom,
                                                 pDoc->m_noteSett.getTimeOffset().getD(), pDoc->getFirstBarNr()));

    CSongSample sam;
    g_pKernel->getInterpolSongSample(t, sam, false, -1, -1);
    int nPitch, nRating;
    CMusicNote note;
    g_pGui->getCurrDiscretePitch(nPitch, nRating, note);
    setFieldText(m_pLbPitch, formatPitch(sam.m_bValid, sam.m_fCorrPitch, nPitch));

    m_pFrameTempo->setVisible(nMode == 1);
    if (nMode == 1)
        setFieldText(m_pLbTempo,
                     formatTempo(pDoc->m_tempoMap.getTempoAtTime(t), ts.m_nDenom, pDoc->m_soundSett.m_dTempo[1]));
}
