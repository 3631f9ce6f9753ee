/*
 * Draws a chromatic octave on a staff and lines it up with a keyboard below, where the spelling of
 * the black keys is chosen. Clef, key and choices are stored here; each setter passes them on to
 * the keyboard and recomputes the layout, which also asks for a repaint. A click takes the other
 * way, from the keyboard through on_altChanged. The notes are not stored: painting calculates them
 * afresh from the current key, clef and choices.
 */
#include "AlterScoreWidget.h"

#include "AlterClavWidget.h"
#include "Claviature.h"
#include "Graphics.h"
#include "MirFont.h"
#include "MusicChord.h"
#include "NumTools.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSignalBlocker>

#include <cstdlib>

AlterScoreWidget::AlterScoreWidget(QWidget* pParent)
    : QWidget(pParent)
{
    m_alter.setMajor();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pAlterClav = new AlterClavWidget(this);
    connect(m_pAlterClav, &AlterClavWidget::si_altChanged, this, &AlterScoreWidget::on_altChanged);
    updateAlterClav();
    updateLayout();
}

void AlterScoreWidget::setClef(const CMusicClef& clef)
{
    m_clef = clef;
    updateAlterClav();
    updateLayout();
}

void AlterScoreWidget::setKey(const CMusicKey& key)
{
    m_key = key;
    m_key.limitKey();
    updateAlterClav();
    updateLayout();
}

void AlterScoreWidget::setAlteration(const CAlteration& alt)
{
    if (alt == m_alter)
        return;
    m_alter = alt;
    updateAlterClav();
    updateLayout();
    emit si_altChanged(alt);
}

// Reached by a click on the keyboard, which already holds the new choices, so only this side has
// to follow.
void AlterScoreWidget::on_altChanged(CAlteration alt)
{
    m_alter = alt;
    updateLayout();
    emit si_altChanged(alt);
}

void AlterScoreWidget::updateAlterClav()
{
    // Without the blocker the keyboard's si_altChanged would come back through on_altChanged, and
    // one setAlteration here would emit the signal twice.
    const QSignalBlocker blocker(m_pAlterClav);
    m_pAlterClav->setMajor(!m_key.m_bMinor);
    m_pAlterClav->setAlteration(m_alter);
}

void AlterScoreWidget::updateLayout()
{
    const int d = m_nLineDist;
    const int nAcc = std::abs(m_key.m_nFifths);
    m_nClefW = RND(4.5 * d);
    // With d = 6, three accidentals take 6 * 4 + 3 = 27 pixels; a key without any still gets 6 as
    // a gap.
    m_nKeyW = d * (1 + nAcc) + (nAcc > 0 ? RND(0.5 * d) : 0);
    m_nNoteDist = RND(4.5 * d);
    m_nNotesW = 13 * m_nNoteDist;
    m_nStaffH = 10 * d + 1;
    m_nClavH = 12 * d;
    m_nMidY = 5 * d;
    // Same left edge and width as the note area, so the keys lie below the notes: thirteen columns
    // of 27 pixels, 351 in all.
    m_pAlterClav->setGeometry(m_nKeyW + m_nClefW, m_nStaffH, m_nNotesW, m_nClavH);
    if (size() != sizeHint())
        updateGeometry();
    update();
}

QSize AlterScoreWidget::sizeHint() const
{
    return QSize(m_nKeyW + m_nClefW + m_nNotesW, m_nClavH + m_nStaffH);
}

void AlterScoreWidget::calcScale(std::vector<CMusicNote>& notes, std::vector<bool>& withAccidental) const
{
    notes.clear();
    withAccidental.clear();
    std::vector<int> keyAlter, steps, alters;
    m_key.getAlterTab(keyAlter);
    m_alter.getNotationTab(steps, alters);

    // The tonic's step in the octave, and a tonic whose octave fits the staff.
    int t = CMusicNote::getOctavePitch(4 * m_key.m_nFifths + 60);
    if (m_key.m_bMinor)
        t = CMusicNote::getOctavePitch(t + 58);
    int s = t + 25;
    // Climbs by octaves of seven steps and takes the first where the lower tonic is above position
    // -8 and the upper one below 8. If none fits, the lowest octave stays.
    for (int i = 0; i < 11; i++) {
        const int c = t + 25 + 7 * i;
        if (m_clef.getPitchLinePos(c) > -8 && m_clef.getPitchLinePos(c + 7) < 8) {
            s = c;
            break;
        }
    }
    const CMusicNote tonic(short(s), short(keyAlter[size_t(t)]), 0);
    const int m = tonic.getMidiNr();

    // Holds the alteration in force for each step, beginning with the key signature. In C major
    // with flats, D flat differs from 0 and shows a flat; the D after it differs from -1 and shows
    // a natural.
    std::vector<int> tracked = keyAlter;
    for (int i = 0; i <= 12; i++) {
        CMusicNote n;
        n.setFromMidiNr(m_key, keyAlter, steps, alters, m + i, nullptr);
        const int nStep = CMusicNote::getOctavePitch(n.m_nStep);
        const bool bAcc = tracked[size_t(nStep)] != n.m_nAlter;
        if (bAcc)
            tracked[size_t(nStep)] = n.m_nAlter;
        notes.push_back(n);
        withAccidental.push_back(bAcc);
        // The upper tonic is written like the lower one.
        if (i == 6)
            tracked[size_t(t)] = keyAlter[size_t(t)];
    }
}

void AlterScoreWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = m_nLineDist;
    const double ym = m_nMidY + 0.5;
    // Positions count half line spaces upwards from the middle line, while pixels count downwards:
    // with d = 6, position 4, the top line, is at 30.5 - 12 = 18.5.
    const auto y = [&](double nPos) { return ym - nPos * d / 2; };
    const int x0 = m_nKeyW + m_nClefW;

    // Thirteen faint semitone strips behind the thirteen note columns.
    {
        // A temporary keyboard is never shown, only grabbed as a picture. The white veil of alpha
        // 200 leaves 55/255, about 22 %, of its colours.
        Claviature clav;
        clav.setPitches(m_key.m_bMinor ? -3 : 0, m_key.m_bMinor ? 9 : 12);
        clav.setPianoRollMode(true);
        clav.resize(m_nNotesW, m_nStaffH);
        p.drawPixmap(x0, 0, clav.grab());
        p.fillRect(QRect(x0, 0, m_nNotesW, m_nStaffH), QColor(255, 255, 255, 200));
    }

    p.setPen(QPen(QColor(0, 0, 0, 255), 0));
    for (int i = -2; i <= 2; i++)
        drawLineD(&p, 0, ym + i * d, width(), ym + i * d);

    p.setFont(createMirFont(d));
    const QFontMetricsF fm(p.font());
    QChar clefGlyph, octGlyph;
    int nClefPos = 0, nOctPos = 0;
    m_clef.getDrawInfo(clefGlyph, nClefPos, octGlyph, nOctPos);
    p.drawText(QPointF(2 * d - fm.horizontalAdvance(clefGlyph) / 2, y(nClefPos)), QString(clefGlyph));
    if (!octGlyph.isNull())
        p.drawText(QPointF(2 * d - fm.horizontalAdvance(octGlyph) / 2, y(nOctPos)), QString(octGlyph));

    QChar keyGlyph;
    std::vector<int> positions;
    m_key.getDrawInfo(m_clef, keyGlyph, positions);
    for (size_t i = 0; i < positions.size(); i++)
        p.drawText(QPointF(m_nClefW + i * d, y(positions[i])), QString(keyGlyph));

    std::vector<CMusicNote> notes;
    std::vector<bool> withAcc;
    calcScale(notes, withAcc);
    for (size_t i = 0; i < notes.size(); i++) {
        const CMusicNote& n = notes[i];
        const int nPos = m_clef.getPitchLinePos(n.m_nStep);
        const QChar head = CMusicChord::getDrawInfoNote(4, nPos < 0 ? 1 : -1);
        const double w = fm.horizontalAdvance(head);
        QChar acc;
        int nUnits = 0;
        double a = 0;
        if (withAcc[i]) {
            CMusicChord::getDrawInfoAcc(n.m_nAlter, acc, nUnits);
            a = d * nUnits / 2;
        }
        // Accidental and head are centred in the column as one group, so a note with an accidental
        // has its head further right.
        const double x = x0 + m_nNoteDist * (i + 0.5) - (w + a) / 2;
        // The staff ends at positions 4 and -4, so ledger lines start at 6 and -6 and go on to the
        // note: position 7 gets one line, position 5 none.
        for (int l = 6; l <= nPos; l += 2)
            drawLineD(&p, x + a - 0.3 * d, y(l), x + a + 1.3 * d, y(l));
        for (int l = -6; l >= nPos; l -= 2)
            drawLineD(&p, x + a - 0.3 * d, y(l), x + a + 1.3 * d, y(l));
        if (withAcc[i])
            p.drawText(QPointF(x, y(nPos)), QString(acc));
        p.drawText(QPointF(x + a, y(nPos)), QString(head));
    }
}
