#include "TuningDlg.h"

#include "BackgrWorkProtDlg.h"
#include "GlobalConst.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "WidgetTools.h"
#include "ui_TuningDlg.h"

#include <QSignalBlocker>

int TuningDlg::frqToCent(double dFrq)
{
    return RND(frqFactToPitchShift(dFrq / 440.0) * 100.0);
}

double TuningDlg::centToFrq(int nCent)
{
    return pitchShiftToFrqFact(nCent / 100.0) * 440.0;
}

TuningDlg::TuningDlg(QWidget* pParent, double* pdFrq)
    : QDialog(pParent)
    , m_pUi(new Ui::TuningDlg)
    , m_pdFrq(pdFrq)
{
    m_pUi->setupUi(this);
    removeHelpField(this);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &TuningDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    setStyleColor(m_pUi->lbHint0, COL_DLG_HINT);

    m_pUi->dsbFrq->setRange(220.0, 880.0);
    m_pUi->dsbFrq->setDecimals(1);
    m_pUi->dsbFrq->setSingleStep(1.0);
    // The cents follow a typed frequency once it is confirmed, not each digit.
    m_pUi->dsbFrq->setKeyboardTracking(false);
    m_pUi->dsbFrq->setValue(*m_pdFrq);
    m_dFrqOfCents = *m_pdFrq;
    connect(m_pUi->dsbFrq, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &TuningDlg::_on_dsbFrq);

    m_pUi->sbCent->setRange(RND(frqFactToPitchShift(0.5) * 100.0), RND(frqFactToPitchShift(2.0) * 100.0));
    m_pUi->sbCent->setSingleStep(1);
    m_pUi->sbCent->setValue(frqToCent(*m_pdFrq));
    connect(m_pUi->sbCent, QOverload<int>::of(&QSpinBox::valueChanged), this, &TuningDlg::_on_sbCent);
}

TuningDlg::~TuningDlg()
{
    delete m_pUi;
}

void TuningDlg::_on_dsbFrq(double dFrq)
{
    *m_pdFrq = m_dFrqOfCents = dFrq;
    const QSignalBlocker bl(m_pUi->sbCent);
    m_pUi->sbCent->setValue(frqToCent(dFrq));
}

void TuningDlg::_on_sbCent(int nCent)
{
    // The cents of the frequency set in hertz (or at opening) give that
    // frequency back: digits typed and then refused or undone, which pass
    // through other cents, leave it as it was, not rounded to whole cents.
    *m_pdFrq = nCent == frqToCent(m_dFrqOfCents) ? m_dFrqOfCents : centToFrq(nCent);
    const QSignalBlocker bl(m_pUi->dsbFrq);
    m_pUi->dsbFrq->setValue(*m_pdFrq);
}

void TuningDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_tuning);
}
