/*
 * Keeps five sharp-or-flat choices and draws them as icons on the black keys of a child keyboard.
 * A click on a black key flips its choice, repaints and emits the whole set; the setters do the
 * same for values from outside, but stay silent when nothing changes. The pitch table links key
 * and choice: entry i is the key that shows and toggles choice i.
 */
#include "AlterClavWidget.h"

#include "Claviature.h"
#include "NumTools.h"

#include <QPainter>

#include <algorithm>

AlterClavWidget::AlterClavWidget(QWidget* pParent)
    : QWidget(pParent)
{
    qRegisterMetaType<CAlteration>();
    m_alter.setMajor();
    m_pClav = new Claviature(this); // display only: a press just reports the key
    m_pClav->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pClav->setPaintCallback(this, &AlterClavWidget::paintCallback);
    connect(m_pClav, &Claviature::si_keyClicked, this, &AlterClavWidget::on_keyClicked);
    adaptClav();
}

void AlterClavWidget::adaptClav()
{
    // The minor range -3..9 does not contain pitch 10, so the last black key is taken an octave
    // lower, 10 - 12 = -2. The other four, 1, 3, 6 and 8, lie in both ranges.
    m_nBlackPitch[CAlteration::NUM_BLACK - 1] = m_bMajor ? 10 : -2;
    if (m_bMajor)
        m_pClav->setPitches(0, 12);
    else
        m_pClav->setPitches(-3, 9);
    for (int nPitch : m_nBlackPitch)
        m_pClav->setKeyCursor(nPitch, QCursor(Qt::PointingHandCursor));
}

void AlterClavWidget::paintCallback(void* pObj, Claviature* pClav, QPainter* p, const QRect&)
{
    const auto* pThis = static_cast<const AlterClavWidget*>(pObj);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF first = pClav->getKeyRect(pThis->m_nBlackPitch[0], false);
    // The icon is 1.4 times as wide as one of thirteen equal semitones: 21 pixels for a width of
    // 195. It may overhang its key and is centred on it below.
    const double s = pClav->width() * 1.4 / 13;
    const double e = first.y() + 0.1 * first.height();
    const double h = (first.y() + first.height()) - 0.6 * std::min(first.width(), first.height()) - e;
    for (int i = 0; i < CAlteration::NUM_BLACK; i++) {
        const QRectF key = pClav->getKeyRect(pThis->m_nBlackPitch[i], false);
        const QRect r(int(key.x() + key.width() / 2 - s / 2), int(e), RND(s), RND(h));
        CAlteration::getAlterIcon(pThis->m_alter.m_bSharp[i], true).paint(p, r, Qt::AlignCenter);
    }
    p->restore();
}

void AlterClavWidget::on_keyClicked(int nPitch, Qt::MouseButton)
{
    // A click on a white key matches no entry and changes nothing.
    for (int i = 0; i < CAlteration::NUM_BLACK; i++)
        if (m_nBlackPitch[i] == nPitch) {
            m_alter.m_bSharp[i] = !m_alter.m_bSharp[i];
            m_pClav->update();
            emit si_altChanged(m_alter);
            return;
        }
}

void AlterClavWidget::setAlteration(const CAlteration& alt)
{
    if (alt == m_alter)
        return;
    m_alter = alt;
    m_pClav->update();
    emit si_altChanged(alt);
}

void AlterClavWidget::setMajor(bool bMajor)
{
    if (bMajor == m_bMajor)
        return;
    m_bMajor = bMajor;
    adaptClav();
    m_pClav->update();
    emit si_majorChanged(bMajor);
}

void AlterClavWidget::resizeEvent(QResizeEvent*)
{
    m_pClav->setGeometry(rect());
}

QSize AlterClavWidget::sizeHint() const
{
    return QSize(195, RND(Claviature::getIdealKeyWHFactor() * 0.65 * 15));
}

QSize AlterClavWidget::minimumSizeHint() const
{
    return QSize(130, RND(Claviature::getIdealKeyWHFactor() * 0.65 * 10));
}
