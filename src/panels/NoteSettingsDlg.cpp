/*
 * Shows the settings record in three tabs and writes each change of a control straight back into
 * it. A change in a tab ends in _on_guiChanged, which reads the controls into the record and then
 * sets them again from it, so that dependent displays such as the notated key follow. The two
 * group objects wrap widgets of the form and must exist before the first updateGuiFromSett. The
 * page shown is stored at each tab change, and the help request opens a target that depends on the
 * page.
 */
#include "NoteSettingsDlg.h"
#include "HelpService.h"
#include "Kernel.h"

#include "ui_NoteSettingsDlg.h"

#include "AlterClavWidget.h"
#include "BackgrWorkProtDlg.h"
#include "GlobalConst.h"
#include "GuiHub.h"
#include "HelpTargets.h"
#include "NoteSettings.h"
#include "QuantGuiGroup.h"
#include "SongDoc.h"
#include "TranspGuiGroup.h"
#include "WidgetTools.h"

#include <QSignalBlocker>

NoteSettingsDlg::NoteSettingsDlg(QWidget* pParent, CNoteSettings* pSett, CGuiHub* pHub)
    : QDialog(pParent)
    , m_pUi(new Ui_NoteSettingsDlg)
    , m_pSett(pSett)
    , m_pHub(pHub)
{
    Ui_NoteSettingsDlg* ui = m_pUi;
    ui->setupUi(this);
    removeHelpField(this);
    connect(ui->buBox, &QDialogButtonBox::helpRequested, this, &NoteSettingsDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));

    ui->altScoreWidget->setWhatsThis(
        tr("Hier ist eine (chromatische) Tonleiter in der aktuellen Tonart dargestellt. Durch Klick auf die schwarzen "
           "Klaviertasten können Sie festlegen, ob eine Note durch Erhöhung oder Erniedrigung dargestellt werden "
           "soll (z.B. fis oder ges?; enharmonische Verwechslung)."));
    for (QWidget* pHint : {ui->lbAltHint0, ui->lbAltHint1, ui->lbTranspHint0, ui->lbQuantHint0})
        setStyleColor(pHint, COL_DLG_HINT);
    connect(ui->altScoreWidget, &AlterScoreWidget::si_altChanged, this, &NoteSettingsDlg::_on_guiChanged);

    // The sounding key is handed over just once: no control of this dialog writes m_key, so it
    // stays the same while the dialog is open.
    m_pTranspGroup = new CTranspGuiGroup(ui->cbTranspSemitones, ui->cbTranspOct, ui->cbTranspKey0, ui->cbTranspKey1,
                                         CTranspGuiGroup::LABEL_INSTR_KEY, -4, 4, m_pSett->m_key, this);
    connect(m_pTranspGroup, &CTranspGuiGroup::si_transpChanged, this, &NoteSettingsDlg::_on_guiChanged);

    const QString sRaster =
        tr("Tonanfänge und -enden, die in der Midi-Datei zunächst als beliebige Zeitwerte vorliegen,\nmüssen bei der "
           "Darstellung als Notenbild in ein rhythmisches Raster gezwungen werden.\nHier stellen Sie die Weite "
           "dieses Rasters ein; alle Tongrenzen werden auf den\nnächstliegenden Rasterzeitpunkt abgebildet.");
    const QString sRest =
        tr("Kleinste Pause, die notiert werden darf (-> künstliche Verlängerung von Tönen).\nKann nicht kleiner sein "
           "als obiges Raster. Pausen am Anfang von Takten werden immer\nnotiert, unabhängig von dieser Einstellung.");
    const QString sTriplet = tr("Dürfen Triolen notiert werden?");
    const std::pair<QWidget*, QString> quantTips[] = {
        {ui->cbQuantRaster, sRaster}, {ui->cbQuantRest0, sRest}, {ui->chkQuantTriplet, sTriplet}};
    for (const auto& t : quantTips) {
        t.first->setToolTip(t.second);
        // The line breaks shape the tooltip; for the What's This text they become blanks.
        // replace() works in place, hence the copy.
        t.first->setWhatsThis(QString(t.second).replace('\n', ' '));
    }
    m_pQuantGroup = new CQuantGuiGroup(ui->cbQuantRaster, ui->cbQuantRest0, ui->chkQuantTriplet, this);
    connect(m_pQuantGroup, &CQuantGuiGroup::si_quantChanged, this, &NoteSettingsDlg::_on_guiChanged);

    updateGuiFromSett();
    // Restored before currentChanged is connected, so that restoring a page does not store it
    // again.
    restoreTabWidgetPage(ui->tabMain, QString(), tabSettingsPrefix(), 0);
    connect(ui->tabMain, &QTabWidget::currentChanged, this, &NoteSettingsDlg::_on_tabMainChanged);
}

NoteSettingsDlg::~NoteSettingsDlg()
{
    // The form object is a plain class without a QObject parent. The widgets it points to are
    // children of the dialog and go with it.
    delete m_pUi;
}

QString NoteSettingsDlg::tabSettingsPrefix() const
{
    // The object name comes from setupUi, so this path is complete only after that call.
    return GLOB_SETT_GRP_DIALOGS + "/" + objectName() + "/";
}

void NoteSettingsDlg::updateGuiFromSett()
{
    Ui_NoteSettingsDlg* ui = m_pUi;
    // Works on copies, so that neither limitKey nor transpose changes the record. With m_nTransp 2
    // a sounding C major is notated as D major and the label names both; with 0 the keys are equal
    // and one name is enough.
    CMusicKey sounding = m_pSett->m_key;
    sounding.limitKey();
    CMusicKey notated = sounding;
    notated.transpose(m_pSett->m_nTransp, 0);
    const QString sKey = notated == sounding
                             ? QStringLiteral("<b>%1</b>").arg(sounding.getName())
                             : tr("<b>%1</b> (transponiert <b>%2</b>)").arg(sounding.getName(), notated.getName());
    ui->lbAltKey->setText(tr("Notation der Halbtöne in aktueller Tonart %1:").arg(sKey));
    {
        // A change signal from here would run _on_guiChanged while the groups below still hold old
        // values, and those would be written into the record.
        const QSignalBlocker blocker(ui->altScoreWidget);
        ui->altScoreWidget->setClef(m_pSett->m_clef);
        ui->altScoreWidget->setKey(notated);
        ui->altScoreWidget->setAlteration(m_pSett->m_alter);
    }
    {
        const QSignalBlocker blocker(m_pTranspGroup);
        m_pTranspGroup->setTransp(m_pSett->m_nTransp);
    }
    {
        const QSignalBlocker blocker(m_pQuantGroup);
        m_pQuantGroup->setQuant(m_pSett->m_quant);
    }
}

void NoteSettingsDlg::updateSettFromGui()
{
    m_pSett->m_alter = m_pUi->altScoreWidget->alteration();
    m_pSett->m_nTransp = m_pTranspGroup->transp();
    m_pSett->m_quant = m_pQuantGroup->quant();
}

void NoteSettingsDlg::_on_guiChanged()
{
    // The order matters: refreshing the controls first would overwrite the user's new input with
    // the old record.
    updateSettFromGui();
    updateGuiFromSett();
}

void NoteSettingsDlg::_on_tabMainChanged()
{
    saveTabWidgetPage(m_pUi->tabMain, QString(), tabSettingsPrefix());
}

void NoteSettingsDlg::_on_help()
{
    const QWidget* pPage = m_pUi->tabMain->currentWidget();
    // The spelling page has two help targets, chosen by the document's practice mode. A page not
    // listed here opens no help.
    if (pPage == m_pUi->alter)
        g_pKernel->getHelp()->showTarget(m_pHub->getDoc()->m_nPractMode == CSongDoc::MODE_SPEC
                                             ? HELP_midiFiles_alteration
                                             : HELP_modeFree_noteWidget);
    else if (pPage == m_pUi->transp)
        g_pKernel->getHelp()->showTarget(HELP_transp_instr);
    else if (pPage == m_pUi->quant)
        g_pKernel->getHelp()->showTarget(HELP_midiFiles_quant);
}
