/*
 * Builds the recognition controls in code and edits a private copy of the settings record. An edit
 * changes one member of the copy and emits the whole record; the slots don't touch the partner
 * control or the range label. Those follow when the receiver hands the settings back through
 * setSett, which replaces the copy and sets the controls with their signals blocked. Without that
 * answer a spin box and its slider would show different values.
 */
#include "RecogSettWidget.h"

#include "GlobalConst.h"
#include "LazyIcon.h"
#include "NumTools.h"
#include "RecogPitchAreaDlg.h"
#include "WheelGuard.h"
#include "WidgetTools.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Gives the same two texts to several widgets, so that the label, the box and the slider of one
// setting explain themselves alike.
void setTips(std::initializer_list<QWidget*> widgets, const QString& sTool, const QString& sStatus)
{
    for (QWidget* w : widgets) {
        w->setToolTip(sTool);
        w->setStatusTip(sStatus);
    }
}

// A spin box and slider pair of seconds 0..0.30 in hundredths.
void setupWindowPair(QDoubleSpinBox* pBox, QSlider* pSlider)
{
    // The range has to match the slider's 0 to 30, where one slider step is 0.01 s: 0.12 s stands
    // at 12. A larger value in the settings shows as 0.30 but stays in the record until this
    // control is edited.
    pBox->setDecimals(2);
    pBox->setRange(0.0, 0.30);
    pBox->setSingleStep(0.01);
    pBox->setSuffix(QStringLiteral(" s"));
    // Applied when confirmed: each keystroke applied would refresh the
    // box from the settings and cut what is being typed.
    pBox->setKeyboardTracking(false);
    pSlider->setOrientation(Qt::Horizontal);
    pSlider->setRange(0, 30);
    pSlider->setMinimumWidth(100);
    guardSliderWheel(pSlider); // the curve that is rated follows both windows
}

// Sets a value without its valueChanged signal reaching a slot. The earlier blocking state is
// restored instead of simply switched off, so a control that was already blocked stays blocked.
template <class T, class V>
void setBlocked(T* pControl, V value)
{
    const bool bBlocked = pControl->blockSignals(true);
    pControl->setValue(value);
    pControl->blockSignals(bBlocked);
}

// The same for a check box, whose setter has another name and whose toggled signal would otherwise
// run the edit slot.
void setCheckedBlocked(QCheckBox* pBox, bool b)
{
    const bool bBlocked = pBox->blockSignals(true);
    pBox->setChecked(b);
    pBox->blockSignals(bBlocked);
}

} // namespace

// Creates the controls, then the tips, then the connections, so that ranges and first values are
// set before a slot can hear of them. The controls show no settings until the first setSett; an
// edit before that would send out the default record with one member changed.
RecogSettWidget::RecogSettWidget()
    : QWidget(nullptr)
{
    // The layout belongs to this widget. Controls put into a row or the grid get this widget as
    // their parent when that layout is added to the main one, so they need no parent of their own
    // and are deleted with it.
    auto* pMain = new QVBoxLayout(this);
    pMain->setContentsMargins(4, 4, 4, 4);

    auto* pLbPro = new QLabel(tr("Profi-Funktion!"));
    setStyleColor(pLbPro, COL_DLG_WARNING);
    auto* pRow1 = new QHBoxLayout;
    pRow1->addWidget(pLbPro);
    pRow1->addStretch();
    pMain->addLayout(pRow1);

    auto* pLbArea = new QLabel(tr("Tonhöhenbereich:"));
    m_pLbPitchArea = new QLabel;
    m_pBuPitchArea = new QPushButton(tr("&Ändern..."));
    auto* pRow2 = new QHBoxLayout;
    pRow2->addWidget(pLbArea);
    pRow2->addWidget(m_pLbPitchArea);
    pRow2->addWidget(m_pBuPitchArea);
    pRow2->addStretch();
    pMain->addLayout(pRow2);

    auto* pGrid = new QGridLayout;
    auto* pLbDiscr = new QLabel(tr("&Halbtöne:"));
    m_pSbDiscrPitch = new QDoubleSpinBox;
    m_pSlDiscrPitch = new QSlider;
    // The buddy takes the keyboard focus when the label's marked letter is pressed with Alt; a
    // label can't take the focus itself.
    pLbDiscr->setBuddy(m_pSbDiscrPitch);
    setupWindowPair(m_pSbDiscrPitch, m_pSlDiscrPitch);
    auto* pLbSmooth = new QLabel(tr("G&lättung:"));
    m_pSbSmooth = new QDoubleSpinBox;
    m_pSlSmooth = new QSlider;
    pLbSmooth->setBuddy(m_pSbSmooth);
    setupWindowPair(m_pSbSmooth, m_pSlSmooth);
    pGrid->addWidget(pLbDiscr, 0, 0);
    pGrid->addWidget(m_pSbDiscrPitch, 0, 1);
    pGrid->addWidget(m_pSlDiscrPitch, 0, 2);
    pGrid->addWidget(pLbSmooth, 1, 0);
    pGrid->addWidget(m_pSbSmooth, 1, 1);
    pGrid->addWidget(m_pSlSmooth, 1, 2);
    pMain->addLayout(pGrid);

    m_pChkPitchCorr = new QCheckBox(tr("A&usreißer korrigieren"));
    auto* pRow4 = new QHBoxLayout;
    pRow4->addWidget(m_pChkPitchCorr);
    pRow4->addStretch();
    pMain->addLayout(pRow4);

    m_pChkSoftTol = new QCheckBox(tr("Bei &kurzen Tönen Toleranz aufweichen"));
    auto* pRow5 = new QHBoxLayout;
    pRow5->addWidget(m_pChkSoftTol);
    pRow5->addStretch();
    pMain->addLayout(pRow5);

    auto* pLine = new QFrame;
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pMain->addWidget(pLine);

    m_pBuProfileAdd = new QPushButton;
    m_pBuProfileAdd->setIcon(lazyIcon(":gui/icons/add.png"));
    m_pBuProfileAdd->setIconSize(QSize(12, 12));
    m_pBuProfileRemove = new QPushButton;
    m_pBuProfileRemove->setIcon(lazyIcon(":gui/icons/remove.png"));
    m_pBuProfileRemove->setIconSize(QSize(12, 12));
    m_pBuProfileDef = new QPushButton(tr("Als &Standard"));
    auto* pRow7 = new QHBoxLayout;
    // No gap between the add and remove buttons, so they look like one pair; the explicit spacing
    // below sets the third button apart.
    pRow7->setSpacing(0);
    pRow7->addWidget(m_pBuProfileAdd);
    pRow7->addWidget(m_pBuProfileRemove);
    pRow7->addSpacing(5);
    pRow7->addWidget(m_pBuProfileDef);
    pRow7->addStretch();
    pMain->addLayout(pRow7);

    setTips({pLbPro},
            tr("Verstellen Sie diese Werte nur, wenn Sie sich über die Auswirkung\nim Klaren sind. Normalerweise "
               "reichen die fertigen Standardschemas\n(Auswahl unten)."),
            tr("Profi-Funktion für Spezialfälle. Standardschemas sind meist ausreichend."));
    setTips({pLbArea, m_pLbPitchArea, m_pBuPitchArea},
            tr("Tonhöhenbereich der Erkennung.\nSie können diesen einschränken, falls Töne in falschen Oktavlagen\n"
               "erkannt werden.\nBei Obertongesang sollten Sie ihn auf den Grundtonbereich begrenzen."),
            tr("Tonhöhenbereich der Erkennung. Einschränken bei falschen Oktavlagen oder Obertongesang (-> "
               "Grundtonbereich)."));
    setTips({pLbDiscr, m_pSbDiscrPitch, m_pSlDiscrPitch},
            tr("Berechnung der Halbtöne aus der kontinuierlichen Tonhöhenkurve.\nSie geben ein Zeitfenster (+/- in "
               "Sekunden) an; je größer dieses ist,\numso mehr werden kurze Ausreißer, Schlenker und Vibrato "
               "ignoriert;\nje kleiner es ist, umso mehr entstehen für solche kurzen Elemente\neigene "
               "Halbtöne.\nGesang besitzt starke Schlenker-Elemente, dort sollte der Wert also groß\ngewählt "
               "werden; bei Instrumenten, wenn jedes Detail aufgelöst werden soll,\nsollte der Wert eher klein "
               "gewählt werden."),
            tr("Berechnung Halbtöne aus Tonhöhenkurve (Zeitfenster +/- in s). Große Werte unterdrücken Schlenker "
               "und Vibrato."));
    setTips({pLbSmooth, m_pSbSmooth, m_pSlSmooth},
            tr("Legt fest, wie stark die Tonhöhenkurve geglättet wird (Zeitfenster +/- in Sekunden).\nAufgrund "
               "dieser geglätteten Kurve erfolgt die Bewertung (Toleranz, siehe Fenster\n'Tonhöhe und Bewertung'); "
               "das Messgerät dort zeigt immer die geglättete Tonhöhe an.\nEine starke Glättung unterdrückt "
               "Schlenker und Vibrato und ist daher für Gesang geeignet.\nSoll jede Detail-Abweichung sichtbar "
               "gemacht werden, z.B. bei Musikinstrumenten, muss\ndie Glättung reduziert werden.\nDie geglättete "
               "Kurve ist im Hauptfenster nur zu sehen, während Einstellungen vorgenommen\nwerden. Soll sie immer "
               "sichtbar sein, kann dies im Fenster 'Anzeige' unter 'Tonhöhenkurve'\ngeändert werden."),
            tr("Glättung der Tonhöhenkurve in Sekunden (+/-). Große Werte unterdrücken Schlenker und Vibrato."));
    setTips({m_pChkPitchCorr},
            tr("Korrigiert Ausreißer in der Tonhöhenkurve. Deaktivieren Sie diese Option,\nfalls es zu ungewollten "
               "Korrekturen (falschen Oktavlagen) kommen sollte."),
            tr("Korrigiert Ausreißer in der Tonhöhenkurve"));
    setTips({m_pChkSoftTol},
            tr("Wenn aktiviert, wird die im Fenster 'Tonhöhe und Bewertung' vorgegebene\nToleranz für kurze Solltöne "
               "etwas aufgeweitet. Eignet sich für Gesang, da es\nnaturgemäß sehr schwierig ist, kurze Töne sauber "
               "zu singen."),
            tr("Toleranz (-> Fenster 'Tonhöhe und Bewertung') für kurze Solltöne aufweiten?"));
    setToolAndStatusTip(m_pBuProfileAdd, tr("Neues Schema hinzufügen (Speicherung projektübergreifend)"));
    setToolAndStatusTip(m_pBuProfileRemove, tr("Schema löschen"));
    setToolAndStatusTip(m_pBuProfileDef, tr("Als Standard für neue Projekte festlegen"));

    connect(m_pBuPitchArea, &QPushButton::clicked, this, &RecogSettWidget::on_pitchAreaChange);
    // valueChanged can have overloads for a number and a text, so the type picks the one with the
    // double.
    const auto boxChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    connect(m_pSbDiscrPitch, boxChanged, this, &RecogSettWidget::on_discrPitchBoxChanged);
    connect(m_pSlDiscrPitch, &QSlider::valueChanged, this, &RecogSettWidget::on_discrPitchSliderChanged);
    connect(m_pSbSmooth, boxChanged, this, &RecogSettWidget::on_smoothBoxChanged);
    connect(m_pSlSmooth, &QSlider::valueChanged, this, &RecogSettWidget::on_smoothSliderChanged);
    connect(m_pChkPitchCorr, &QCheckBox::toggled, this, &RecogSettWidget::on_pitchCorrChanged);
    connect(m_pChkSoftTol, &QCheckBox::toggled, this, &RecogSettWidget::on_softTolChanged);
    // The profile buttons are joined signal to signal: the widget keeps no profile data and leaves
    // the work to the receiver. The bool that clicked carries is dropped.
    connect(m_pBuProfileAdd, &QPushButton::clicked, this, &RecogSettWidget::si_profileAdd);
    connect(m_pBuProfileRemove, &QPushButton::clicked, this, &RecogSettWidget::si_profileRemove);
    connect(m_pBuProfileDef, &QPushButton::clicked, this, &RecogSettWidget::si_profileDef);
}

// Shows a record without emitting anything. Unblocked, the first box would call its edit slot and
// send the settings straight back to where they came from, and the answer could start the same
// round again.
void RecogSettWidget::setSett(const CRecogSettings& sett, bool bShowSoftTol, bool bRemoveEnabled)
{
    m_sett = sett;
    m_pLbPitchArea->setText(RecogPitchAreaDlg::formatPitchArea(sett.m_nRecogPitchLow, sett.m_nRecogPitchHigh));
    setBlocked(m_pSbDiscrPitch, sett.m_dDiscrPitchWin);
    // The quotient can land just below a whole number: 0.29 / 0.01 gives 28.999... in doubles,
    // which a plain conversion to int would cut to 28. Hence the step through RND.
    setBlocked(m_pSlDiscrPitch, RND(sett.m_dDiscrPitchWin / 0.01));
    setBlocked(m_pSbSmooth, sett.m_dSmoothWin);
    setBlocked(m_pSlSmooth, RND(sett.m_dSmoothWin / 0.01));
    setCheckedBlocked(m_pChkPitchCorr, sett.m_bOutlierCorr);
    setCheckedBlocked(m_pChkSoftTol, sett.m_bSoftTol);
    // Hiding the box doesn't change its setting: m_bSoftTol stays in the copy and goes out with
    // the next edit of another control.
    m_pChkSoftTol->setVisible(bShowSoftTol);
    m_pBuProfileRemove->setEnabled(bRemoveEnabled);
}

void RecogSettWidget::on_pitchAreaChange()
{
    // The dialog writes into the ints while the user is still dragging, so it gets local copies.
    // Handing it the members would leave a cancelled range in the record, to be sent with the next
    // edit.
    int nLow = m_sett.m_nRecogPitchLow, nHigh = m_sett.m_nRecogPitchHigh;
    RecogPitchAreaDlg dlg(this, &nLow, &nHigh);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_sett.m_nRecogPitchLow = nLow;
    m_sett.m_nRecogPitchHigh = nHigh;
    // Emitted after Ok even if the range is the same as before. The label isn't set here; it
    // changes in setSett.
    emit si_settChanged(m_sett);
}

// With keyboard tracking off this runs when typing is finished by Enter or by leaving the box, and
// at once for the arrow steps. The slider isn't moved here.
void RecogSettWidget::on_discrPitchBoxChanged(double dValue)
{
    m_sett.m_dDiscrPitchWin = dValue;
    emit si_settChanged(m_sett);
}

// While the slider is dragged this runs for every new position, so a receiver has to cope with a
// quick series of records.
void RecogSettWidget::on_discrPitchSliderChanged(int nValue)
{
    m_sett.m_dDiscrPitchWin = nValue / 100.0; // the spin box's two-decimal value, exactly
    emit si_settChanged(m_sett);
}

void RecogSettWidget::on_smoothBoxChanged(double dValue)
{
    // The argument is the box's own value, already rounded to two decimals and held within 0 to
    // 0.30.
    m_sett.m_dSmoothWin = dValue;
    emit si_settChanged(m_sett);
}

void RecogSettWidget::on_smoothSliderChanged(int nValue)
{
    // Slider steps are hundredths of a second, so position 15 becomes 0.15 s.
    m_sett.m_dSmoothWin = nValue / 100.0;
    emit si_settChanged(m_sett);
}

void RecogSettWidget::on_pitchCorrChanged(bool bEn)
{
    m_sett.m_bOutlierCorr = bEn;
    // The signal carries a reference to m_sett. A directly connected slot that calls setSett while
    // handling it changes the very record it was given, so it should finish reading first or take
    // a copy.
    emit si_settChanged(m_sett);
}

void RecogSettWidget::on_softTolChanged(bool bEn)
{
    // Reached by a user's click alone, as setSett sets this box with its signals blocked.
    m_sett.m_bSoftTol = bEn;
    emit si_settChanged(m_sett);
}
