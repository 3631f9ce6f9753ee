/*
 * Asks for one name in a small form and copies the field's text into the caller's string in the
 * accept slot alone. Ok is set once from the proposed name and from then on follows the text, so
 * an empty name can't be accepted.
 */
#include "ProfileAddDlg.h"
#include "HelpService.h"
#include "Kernel.h"

#include "ui_ProfileAddDlg.h"

#include "BackgrWorkProtDlg.h"
#include "WidgetTools.h"

#include <QPushButton>

ProfileAddDlg::ProfileAddDlg(QWidget* pParent, QString* pName, const QString& sHelpTarget)
    : QDialog(pParent)
    , m_pUi(new Ui_ProfileAddDlg)
    , m_pName(pName)
    , m_sHelpTarget(sHelpTarget)
{
    m_pUi->setupUi(this);
    removeHelpField(this);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &ProfileAddDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    m_pUi->edName->setText(*m_pName);
    // Setting an empty text on an empty field emits no textChanged, so the first state of Ok is
    // set here by hand.
    m_pUi->buBox->button(QDialogButtonBox::Ok)->setEnabled(!m_pName->isEmpty());
}

ProfileAddDlg::~ProfileAddDlg()
{
    delete m_pUi;
}

bool ProfileAddDlg::askName(QWidget* pParent, QString& sName, const QString& sHelpTarget)
{
    ProfileAddDlg dlg(pParent, &sName, sHelpTarget);
    return dlg.exec() == QDialog::Accepted;
}

void ProfileAddDlg::on_edName_textChanged(const QString& sText)
{
    // Any text is a name, blanks included; only an empty one is none.
    m_pUi->buBox->button(QDialogButtonBox::Ok)->setEnabled(!sText.isEmpty());
}

void ProfileAddDlg::on_buBox_accepted()
{
    *m_pName = m_pUi->edName->text();
    // The name is stored first, since accept ends exec and the caller then reads the string.
    accept();
}

void ProfileAddDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(m_sHelpTarget);
}
