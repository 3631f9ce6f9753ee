/*
 * Lets the user set an interval and its scope, starting from the caller's record and writing back
 * to it on Ok. CTranspGuiGroup ties the four interval boxes together and yields one number of
 * semitones. Reset ends the dialog by a result of its own and leaves the record as it was.
 */
#include "TransposeDlg.h"

#include "GlobalConst.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "TranspGuiGroup.h"
#include "WidgetTools.h"
#include "ui_TransposeDlg.h"

#include <QMessageBox>

TransposeDlg::TransposeDlg(QWidget* pParent, const CMusicKey& key, bool bSeveralVoices, bool bAnyTransposed,
                           CTransposeDlgConf* pConf)
    : QDialog(pParent)
    , m_pUi(new Ui::TransposeDlg)
    , m_bSeveralVoices(bSeveralVoices)
    , m_pConf(pConf)
{
    m_pUi->setupUi(this);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &TransposeDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    setStyleColor(m_pUi->lbHint0, COL_DLG_HINT);
    m_pTranspGroup = new CTranspGuiGroup(m_pUi->cbSemitones, m_pUi->cbOct, m_pUi->cbKey0, m_pUi->cbKey1,
                                         CTranspGuiGroup::LABEL_INTERVAL, -4, 4, key, this);
    // With a single voice the choice is greyed, but it is still set from the record below and
    // handed back on Ok.
    m_pUi->rbAllVoices->setEnabled(bSeveralVoices);
    m_pUi->rbOnlyPractVoice->setEnabled(bSeveralVoices);
    const QString sReset = tr("Setzt alle Stimmen auf ihre originale Tonlage zurück.");
    m_pUi->buReset->setToolTip(sReset);
    m_pUi->buReset->setWhatsThis(sReset);
    m_pUi->buReset->setEnabled(bAnyTransposed);
    m_pTranspGroup->setTransp(m_pConf->m_nTransp);
    if (m_pConf->m_bOnlyPractVoice)
        m_pUi->rbOnlyPractVoice->setChecked(true);
    else
        m_pUi->rbAllVoices->setChecked(true);
}

TransposeDlg::~TransposeDlg()
{
    delete m_pUi;
}

void TransposeDlg::on_buBox_accepted()
{
    // Written before the question below: if the user declines, the dialog stays open with the
    // record already changed, and the next Ok writes it again.
    m_pConf->m_nTransp = m_pTranspGroup->transp();
    m_pConf->m_bOnlyPractVoice = m_pUi->rbOnlyPractVoice->isChecked();
    // Whole octaves keep the note names and pass without a question: 12 and -24 leave remainder 0,
    // while 7 and -5 do not. With one voice there is no accompaniment to clash with.
    if (m_bSeveralVoices && m_pConf->m_bOnlyPractVoice && m_pConf->m_nTransp % 12 != 0 &&
        QMessageBox::question(this, tr("Transponieren"),
                              tr("Warnung: Sie haben ein Nicht-Oktav-Intervall angegeben, und möchten nur die "
                                 "Übestimme transponieren. Das wird dazu führen, dass die Übestimme mit den "
                                 "restlichen Stimmen (Begleitung) nicht mehr zusammenklingt.\n\nFortfahren?"),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    accept();
}

void TransposeDlg::on_buReset_clicked()
{
    // Asked first because the reset affects all voices, whatever scope is selected; anything but
    // Ok returns to the dialog.
    if (QMessageBox::question(this, tr("Transponieren"),
                              tr("Möchten Sie alle Stimmen auf ihre originale Ausgangstonhöhe zurücksetzen?"),
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        done(-1);
}

void TransposeDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_transp_sound_score);
}
