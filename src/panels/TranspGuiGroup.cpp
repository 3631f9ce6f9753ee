/*
 * Keeps one transposition in semitones and four combo boxes in step. The number is the master: a
 * change in the semitone or octave combo is read into it, and the combos are then set again from
 * it with their signals blocked, so a refresh does not loop back. A chosen target key is first
 * turned into a semitone step and goes through the semitone combo. Listeners get the signal only
 * when the number has really changed.
 */
#include "TranspGuiGroup.h"

#include "Err.h"
#include "NumTools.h"
#include "WidgetTools.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>

CTranspGuiGroup::CTranspGuiGroup(QComboBox* pSmTones, QComboBox* pOct, QComboBox* pKey0, QComboBox* pKey1,
                                 int nLabelMode, int nOctMin, int nOctMax, const CMusicKey& key, QObject* pParent)
    : QObject(pParent)
    , m_pSmTones(pSmTones)
    , m_pOct(pOct)
    , m_pKey0(pKey0)
    , m_pKey1(pKey1)
    , m_nOctMin(nOctMin)
    , m_nOctMax(nOctMax)
    , m_key(key)
{
    // 0 must lie inside the range with an octave on either side, as the item for 0 is set between
    // two separators.
    if (nOctMin >= 0 || nOctMax < 1)
        ERR("CTranspGuiGroup::CTranspGuiGroup - Invalid octave area");
    // The notated key may come from a stored record: keep it drawable.
    m_key.limitKey();

    const QString keyNames[12] = {tr("C"),   tr("Des"), tr("D"),  tr("Es"), tr("E"), tr("F"),
                                  tr("Fis"), tr("G"),   tr("As"), tr("A"),  tr("B"), tr("H")};
    // Indexed by the distance, 0 to 6; the entry for 0 stays unused because the label loop gives k
    // = 0 the plain number.
    const QString intervalNames[7] = {QString(),        tr("kleine Sekunde"), tr("große Sekunde"), tr("kleine Terz"),
                                      tr("große Terz"), tr("Quarte"),         tr("Tritonus")};

    const QSignalBlocker b0(m_pSmTones), b1(m_pOct), b2(m_pKey0), b3(m_pKey1);

    m_pSmTones->clear();
    // 5 + 6 + 3 = 14 rows: twelve steps and the two separators round the 0, so the list opens
    // without scrolling.
    m_pSmTones->setMaxVisibleItems(m_nSmTonesMax - m_nSmTonesMin + 3);
    for (int k = m_nSmTonesMax; k >= m_nSmTonesMin; k--) {
        const int a = std::abs(k);
        QString sText;
        // The key lies the other way from the step: k = 2 gives modPos(-2, 12) = 10, the name B.
        if (nLabelMode == LABEL_INSTR_KEY)
            sText = tr("%1 (in %2)").arg(a).arg(keyNames[modPos(-k, 12)]);
        else if (nLabelMode == LABEL_INTERVAL && k != 0)
            sText = tr("%1 (%2)").arg(a).arg(intervalNames[a]);
        else
            sText = QString::number(a);
        addSeparatedItem(m_pSmTones, CMusicKey::getTranspIcon(k, false), sText, k);
    }

    m_pOct->clear();
    m_pOct->setMaxVisibleItems(m_nOctMax - m_nOctMin + 3);
    for (int o = m_nOctMax; o >= m_nOctMin; o--)
        addSeparatedItem(m_pOct, CMusicKey::getTranspIcon(o, true), QString::number(std::abs(o)), o);

    for (QComboBox* pKey : {m_pKey0, m_pKey1}) {
        pKey->clear();
        pKey->setMaxVisibleItems(15);
        for (int f = 6; f >= -6; f--)
            addSeparatedItem(pKey, CMusicKey::getKeyIcon(f), CMusicKey(f, m_key.m_bMinor).getName(), f);
    }
    setCurrentDataBL(m_pKey0, m_key.m_nFifths, false);
    m_pKey0->setEnabled(false);

    connect(m_pSmTones, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CTranspGuiGroup::on_smTonesChanged);
    connect(m_pOct, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CTranspGuiGroup::on_octChanged);
    connect(m_pKey1, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CTranspGuiGroup::on_key1Changed);
    updateGuiFromTransp();
}

void CTranspGuiGroup::addSeparatedItem(QComboBox* pCombo, const QIcon& icon, const QString& sText, int nData)
{
    // The item for 0 stands between two separators.
    if (nData == 0)
        pCombo->insertSeparator(pCombo->count());
    pCombo->addItem(icon, sText, nData);
    if (nData == 0)
        pCombo->insertSeparator(pCombo->count());
}

void CTranspGuiGroup::setTransp(int nTransp)
{
    // With octaves -1 to 1 the range is -18 to 17, just what the two combos can express: -6 - 12
    // and 5 + 12.
    nTransp = std::min(std::max(nTransp, 12 * m_nOctMin - 6), 12 * m_nOctMax + 5);
    if (nTransp == m_nTransp)
        return;
    // Stored and shown before the signal, so a listener that asks transp() or sets the same value
    // again finds it settled and starts no second round.
    m_nTransp = nTransp;
    updateGuiFromTransp();
    emit si_transpChanged(m_nTransp);
}

void CTranspGuiGroup::updateGuiFromTransp()
{
    // Splits the number so that the step stays within -6 to 5: 6 becomes -6 with octave 1, and -7
    // becomes 5 with octave -1. Subtracting s first makes the division by 12 exact.
    int s = modPos(m_nTransp, 12);
    if (s > m_nSmTonesMax)
        s -= 12;
    setCurrentDataBL(m_pSmTones, s, false);
    setCurrentDataBL(m_pOct, (m_nTransp - s) / 12, false);
    CMusicKey key1 = m_key;
    key1.transpose(m_nTransp, 0);
    setCurrentDataBL(m_pKey1, key1.m_nFifths, false);
}

void CTranspGuiGroup::updateTranspFromGui()
{
    const int nTransp = m_pSmTones->currentData().toInt() + 12 * m_pOct->currentData().toInt();
    if (nTransp == m_nTransp)
        return;
    m_nTransp = nTransp;
    emit si_transpChanged(m_nTransp);
}

void CTranspGuiGroup::on_smTonesChanged()
{
    // Reads the combos before they are refreshed; the other way round, the refresh would put the
    // old transposition back over the user's choice.
    updateTranspFromGui();
    updateGuiFromTransp();
}

void CTranspGuiGroup::on_octChanged()
{
    updateTranspFromGui();
    updateGuiFromTransp();
}

void CTranspGuiGroup::on_key1Changed()
{
    const int f = m_pKey1->currentData().toInt();
    // A fifth is 7 semitones: from C to two flats, -2 * 7 = -14 gives 10, taken as -2; to six
    // sharps, 42 gives 6, taken as -6.
    int s = modPos((f - m_key.m_nFifths) * 7, 12);
    if (s > m_nSmTonesMax)
        s -= 12;
    const int i = m_pSmTones->findData(s);
    if (i >= 0)
        m_pSmTones->setCurrentIndex(i); // not blocked: runs on_smTonesChanged, the octave stays
    // Two keys can share one distance (F# and Gb are both a tritone away
    // from C); the notation takes the one the transposition gives, so the
    // combos show that one again rather than the unapplied choice.
    updateGuiFromTransp();
}
