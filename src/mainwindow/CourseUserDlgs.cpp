/*
 * Lets the user type a course user's name in one of three forms and hands it back through a
 * pointer. A derived constructor builds its form first and then passes the form's edit and button
 * box to initForm, which fills in the caller's name and sets Ok. From there a change of the text
 * runs the Ok rule again, and accepting copies the text into the caller's string before the dialog
 * closes. That string must therefore outlive the dialog.
 */
#include "CourseUserDlgs.h"

#include "BackgrWorkProtDlg.h"
#include "GlobalConst.h"
#include "HelpService.h"
#include "Kernel.h"
#include "WidgetTools.h"

#include "ui_CourseUserAddDlg.h"
#include "ui_CourseUserImportDlg.h"
#include "ui_CourseUserRenameDlg.h"

#include <QPushButton>

CourseUserNameDlg::CourseUserNameDlg(QWidget* pParent, QString* psName, const QString& sHelpTarget, bool bMustDiffer)
    : QDialog(pParent)
    , m_psName(psName)
    , m_sHelpTarget(sHelpTarget)
    , m_sOldName(*psName)
    , m_bMustDiffer(bMustDiffer)
{}

void CourseUserNameDlg::initForm(QLineEdit* pEdName, QDialogButtonBox* pBuBox)
{
    m_pEdName = pEdName;
    m_pBuBox = pBuBox;
    removeHelpField(this);
    connect(m_pBuBox, &QDialogButtonBox::helpRequested, this, &CourseUserNameDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));
    // Blocked: the Ok rule runs once below, on the caller's name.
    {
        const QSignalBlocker block(m_pEdName);
        m_pEdName->setText(*m_psName);
    }
    on_edName_textChanged(*m_psName);
}

void CourseUserNameDlg::on_edName_textChanged(const QString& sText)
{
    if (!m_pBuBox)
        return; // during setupUi, before initForm
    // With the old name "Anna", renaming refuses an empty text and "Anna" but takes "anna"; adding
    // refuses only the empty text, because m_bMustDiffer is false there.
    const bool bOk = !sText.isEmpty() && (!m_bMustDiffer || sText != m_sOldName);
    m_pBuBox->button(QDialogButtonBox::Ok)->setEnabled(bOk);
}

// No connect() mentions this slot or on_edName_textChanged: setupUi links them to the form's
// objects by their names, so renaming a slot cuts the link without a compile error.
void CourseUserNameDlg::on_buBox_accepted()
{
    *m_psName = m_pEdName->text();
    accept();
}

void CourseUserNameDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(m_sHelpTarget);
}

CourseUserAddDlg::CourseUserAddDlg(QWidget* pParent, QString* psName, const QString& sHelpTarget)
    : CourseUserNameDlg(pParent, psName, sHelpTarget, false)
    , m_pUi(new Ui_CourseUserAddDlg)
{
    m_pUi->setupUi(this);
    initForm(m_pUi->edName, m_pUi->buBox);
}

CourseUserAddDlg::~CourseUserAddDlg()
{
    delete m_pUi;
}

CourseUserRenameDlg::CourseUserRenameDlg(QWidget* pParent, QString* psName, const QString& sHelpTarget)
    : CourseUserNameDlg(pParent, psName, sHelpTarget, true)
    , m_pUi(new Ui_CourseUserRenameDlg)
{
    m_pUi->setupUi(this);
    initForm(m_pUi->edName, m_pUi->buBox);
}

CourseUserRenameDlg::~CourseUserRenameDlg()
{
    delete m_pUi;
}

CourseUserImportDlg::CourseUserImportDlg(QWidget* pParent, QString* psName, const QString& sHelpTarget)
    : CourseUserNameDlg(pParent, psName, sHelpTarget, true)
    , m_pUi(new Ui_CourseUserImportDlg)
{
    m_pUi->setupUi(this);
    setStyleColor(m_pUi->lbWarning, COL_DLG_WARNING);
    // The name is the file's: shown as plain text inside the rich warning.
    m_pUi->lbWarning->setText(
        m_pUi->lbWarning->text().replace(QLatin1String("_USER_"), m_sOldName.toHtmlEscaped(), Qt::CaseSensitive));
    initForm(m_pUi->edName, m_pUi->buBox);
}

CourseUserImportDlg::~CourseUserImportDlg()
{
    delete m_pUi;
}

QString CourseUserImportDlg::warningText() const
{
    return m_pUi->lbWarning->text();
}
