/*
 * Links three controls and one record in both directions. A user's edit runs through a change
 * slot, which first corrects the rest and then reads the controls into the record; a new record
 * from outside is stored first and then shown. Both ways compare with the stored record and emit
 * the signal after storing, so an equal record ends the exchange and two linked parties can't call
 * each other forever.
 */
#include "QuantGuiGroup.h"

#include "MusicChord.h"
#include "WidgetTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QSignalBlocker>

namespace {

const int NOTE_VALUES[] = {1, 2, 4, 8, 16, 32};

} // namespace

CQuantGuiGroup::CQuantGuiGroup(QComboBox* pRaster, QComboBox* pRest0, QCheckBox* pTriplet, QWidget* pParent)
    : QObject(pParent)
    , m_pParent(pParent)
    , m_pRaster(pRaster)
    , m_pRest0(pRest0)
    , m_pTriplet(pTriplet)
{
    qRegisterMetaType<CQuantSettings>();
    {
        // Clearing and filling a combo box changes its current index; the blockers keep that from
        // anything already connected to these boxes.
        const QSignalBlocker b0(m_pRaster), b1(m_pRest0);
        m_pRaster->clear();
        m_pRaster->setIconSize(QSize(20, 20));
        for (int v : NOTE_VALUES)
            m_pRaster->addItem(CMusicChord::getNoteIcon(v), QStringLiteral("1/%1").arg(v), v);

        m_pRest0->clear();
        m_pRest0->setIconSize(QSize(20, 20));
        m_pRest0->addItem(CMusicChord::getRestIcon(0), tr("Keine Pause"), 0);
        // The separator takes a row of its own, so the row numbers of the two boxes differ. The
        // code therefore compares item data and not indexes.
        m_pRest0->insertSeparator(m_pRest0->count());
        for (int v : NOTE_VALUES)
            m_pRest0->addItem(CMusicChord::getRestIcon(v), QStringLiteral("1/%1").arg(v), v);
    }
    m_pTriplet->setIconSize(QSize(24, 24));
    m_pTriplet->setIcon(CMusicChord::getTripletIcon());

    connect(m_pRaster, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CQuantGuiGroup::on_rasterChanged);
    connect(m_pRest0, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CQuantGuiGroup::on_rest0Changed);
    connect(m_pTriplet, &QCheckBox::toggled, this, &CQuantGuiGroup::on_tripletChanged);
    updateGuiFromQuant();
}

void CQuantGuiGroup::setQuant(const CQuantSettings& quant)
{
    if (quant == m_quant)
        return;
    m_quant = quant;
    updateGuiFromQuant();
    emit si_quantChanged(m_quant);
}

void CQuantGuiGroup::updateGuiFromQuant()
{
    setCurrentDataBL(m_pRaster, int(m_quant.m_nRaster), false);
    setCurrentDataBL(m_pRest0, int(m_quant.m_nMinRest), false);
    const QSignalBlocker blocker(m_pTriplet);
    m_pTriplet->setChecked(m_quant.m_nTriplets != 0);
}

void CQuantGuiGroup::updateQuantFromGui()
{
    CQuantSettings quant = m_quant;
    // A control without a current item keeps the stored value.
    if (m_pRaster->currentIndex() >= 0)
        quant.m_nRaster = static_cast<unsigned char>(m_pRaster->currentData().toInt());
    if (m_pRest0->currentIndex() >= 0)
        quant.m_nMinRest = static_cast<unsigned char>(m_pRest0->currentData().toInt());
    // A nonzero triplet value shows as checked but reads back as 1.
    quant.m_nTriplets = m_pTriplet->isChecked() ? 1 : 0;
    if (quant == m_quant)
        return;
    m_quant = quant;
    emit si_quantChanged(m_quant);
}

void CQuantGuiGroup::correctRest0()
{
    if (m_pRaster->currentIndex() < 0 || m_pRest0->currentIndex() < 0)
        return;
    const int r = m_pRaster->currentData().toInt();
    const int p = m_pRest0->currentData().toInt();
    // Larger numbers are shorter notes. With raster 8, a rest of 16 is too short and becomes 8,
    // while a rest of 4 passes since 8 >= 4.
    if (p == 0 || r >= p)
        return;
    // The box is corrected before the message opens, because the message runs its own event loop
    // until it is closed. The record still holds the old values then; the calling slot updates it
    // afterwards.
    setCurrentDataBL(m_pRest0, r, false);
    QMessageBox::information(m_pParent, tr("Kleinste Pause"),
                             tr("Die kleinste Pause kann nicht kürzer sein als das Raster und wurde angepasst."));
}

void CQuantGuiGroup::on_rasterChanged()
{
    // Correcting before reading makes one signal carry the valid pair, with no invalid record
    // stored in between.
    correctRest0();
    updateQuantFromGui();
}

void CQuantGuiGroup::on_rest0Changed()
{
    correctRest0();
    updateQuantFromGui();
}

void CQuantGuiGroup::on_tripletChanged()
{
    updateQuantFromGui();
}
