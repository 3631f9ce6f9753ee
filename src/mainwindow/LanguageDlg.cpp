/*
 * Offers the GUI languages in a combo box whose entries carry the language code as item data. The
 * constructor preselects from the caller's string and accept() writes the chosen code through the
 * same pointer, so that string must outlive the dialog.
 */
#include "LanguageDlg.h"

#include "BackgrWorkProtDlg.h"
#include "GlobalConst.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "WidgetTools.h"
#include "ui_LanguageDlg.h"

LanguageDlg::LanguageDlg(QWidget* pParent, const std::vector<QString>& vCodes, const std::vector<QString>& vNames,
                         QString* psLanguage)
    : QDialog(pParent)
    , m_pUi(new Ui::LanguageDlg)
    , m_psLanguage(psLanguage)
{
    m_pUi->setupUi(this);
    removeHelpField(this);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &LanguageDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    setStyleColor(m_pUi->lbHint, COL_DLG_HINT);
    m_pUi->cbLang->addItem(tr("[Automatisch]"), QString());
    // Stops at the shorter list, so a code without a name gets no entry.
    for (size_t i = 0; i < vCodes.size() && i < vNames.size(); ++i)
        m_pUi->cbLang->addItem(vNames[i], vCodes[i]);
    m_pUi->cbLang->setCurrentIndex(0);
    setCurrentData(m_pUi->cbLang, *m_psLanguage, false);
}

LanguageDlg::~LanguageDlg()
{
    delete m_pUi;
}

void LanguageDlg::accept()
{
    *m_psLanguage = getCurrentData(m_pUi->cbLang, QString()).toString();
    // The string is written before this call, so whoever reacts to the accepted dialog already
    // finds the new code.
    QDialog::accept();
}

void LanguageDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_language);
}
