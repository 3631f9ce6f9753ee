// Every spin box with a unit or decimals, in the window, its docks, its
// pop-ups and its dialogs, takes a value typed over the selection whole:
// nothing is applied while the digits come (an applied digit came back as
// a refresh that rewrote the box and refused the next ones), and Return
// applies the typed value.
#include "DocDurationDlg.h"
#include "GuiFixture.h"
#include "GuiTest.h"
#include "HangLimit.h"
#include "LanguageGuiTest.h"
#include "MidiInstrDlg.h"
#include "MidiMetrConfig.h"
#include "MidiMetrDlg.h"
#include "ModalDriver.h"
#include "PitchWidget.h"
#include "SoundBarPopup.h"
#include "SpecImportParamsDlg.h"
#include "TuningDlg.h"
#include "TypedBoxTools.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A value in the box's range with all its decimals, other than its own.
double valueToType(const QAbstractSpinBox* pBox, int& nDecimals)
{
    double dMin = 0, dMax = 0, dNow = 0;
    nDecimals = 0;
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(pBox)) {
        dMin = d->minimum(), dMax = d->maximum(), dNow = d->value();
        nDecimals = d->decimals();
    } else if (auto* s = qobject_cast<const QSpinBox*>(pBox)) {
        dMin = s->minimum(), dMax = s->maximum(), dNow = s->value();
    }
    const double dScale = std::pow(10.0, nDecimals);
    for (double dShare : {0.83, 0.37}) {
        // Odd in its last digit, so that every decimal must arrive.
        double v = std::floor((dMin + (dMax - dMin) * dShare) * dScale) / dScale;
        if (nDecimals > 0 && std::fmod(std::round(v * dScale), 2.0) == 0)
            v += 1 / dScale;
        if (v != dNow && v >= dMin && v <= dMax)
            return v;
    }
    return dMin;
}

QString cleanText(const QAbstractSpinBox* pBox)
{
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(pBox))
        return d->cleanText();
    return qobject_cast<const QSpinBox*>(pBox)->cleanText();
}

double boxValue(const QAbstractSpinBox* pBox)
{
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(pBox))
        return d->value();
    return qobject_cast<const QSpinBox*>(pBox)->value();
}

bool hasUnitOrDecimals(const QAbstractSpinBox* pBox)
{
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(pBox))
        return d->decimals() > 0 || !d->suffix().isEmpty();
    if (auto* s = qobject_cast<const QSpinBox*>(pBox))
        return !s->suffix().isEmpty();
    return false;
}

} // namespace

TEST_F(GuiTest, ATypedValueArrivesWholeAndAppliesWhenConfirmed)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 2.0});
    double dFrq = 440.0;
    TuningDlg tuning(w(), &dFrq);
    std::vector<QAbstractSpinBox*> boxes;
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pBox = qobject_cast<QAbstractSpinBox*>(pWidget);
        if (!pBox || !hasUnitOrDecimals(pBox))
            continue;
        // The window's: its docks, pop-ups and the dialog; the recognition's
        // pop-up has no parent until it first opens.
        QWidget* pTop = pBox;
        while (pTop->parentWidget())
            pTop = pTop->parentWidget();
        if (pTop == w() || pTop->inherits("RecogSettWidget"))
            boxes.push_back(pBox);
    }
    // Smoothing and semitones of the recognition, the tolerance, the two
    // pre-rolls, the tuning's frequency.
    ASSERT_GE(boxes.size(), 6u);
    for (QAbstractSpinBox* pBox : boxes) {
        SCOPED_TRACE(qPrintable(pBox->parentWidget()->metaObject()->className() + QStringLiteral(" ") +
                                pBox->objectName() + " " + pBox->text()));
        int nDecimals = 0;
        const double dTyped = valueToType(pBox, nDecimals);
        const QString sTyped = pBox->locale().toString(dTyped, 'f', nDecimals);
        int nApplied = 0;
        QMetaObject::Connection conn;
        if (auto* d = qobject_cast<QDoubleSpinBox*>(pBox))
            conn = QObject::connect(d, QOverload<double>::of(&QDoubleSpinBox::valueChanged), [&] { ++nApplied; });
        else
            conn = QObject::connect(static_cast<QSpinBox*>(pBox), QOverload<int>::of(&QSpinBox::valueChanged),
                                    [&] { ++nApplied; });
        QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pBox, sTyped);
        EXPECT_EQ(sTyped.toStdString(), cleanText(pBox).toStdString());
        EXPECT_EQ(0, nApplied) << "applied while typing";
        QTest::keyClick(pBox, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(dTyped, boxValue(pBox));
        EXPECT_EQ(1, nApplied);
        if (pBox->parentWidget()->inherits("RecogSettWidget")) {
            const CRecogSettings& r = doc().m_recogSett;
            EXPECT_TRUE(r.m_dSmoothWin == dTyped || r.m_dDiscrPitchWin == dTyped) << "the document has it";
        }
        QObject::disconnect(conn);
    }
    auto* pFrq = tuning.findChild<QDoubleSpinBox*>("dsbFrq");
    ASSERT_TRUE(pFrq);
    EXPECT_DOUBLE_EQ(pFrq->value(), dFrq);
}

namespace {

class TypedNumbersTest : public LanguageGuiTest
{
protected:
    // The docks with number boxes, shown.
    void showPanels()
    {
        for (QDockWidget* d : {m_pGui->m_pDockPitch, m_pGui->m_pDockSound})
            d->show();
        // The pitch meter's strip shows while the mouse is over the meter.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(m_pGui->m_pPitchWidget, &enter);
        settle();
    }
};

// The box has the focus as after a click into it.
void focusBox(QAbstractSpinBox* pBox)
{
    QApplication::setActiveWindow(pBox->window());
    pBox->setFocus(Qt::MouseFocusReason);
}

// The note that says why a box refused a value, while it shows.
QWidget* noteWindow()
{
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == QLatin1String("numberBoxNote") && p->isVisible())
            return p;
    return nullptr;
}

QString noteText()
{
    const QWidget* p = noteWindow();
    return p ? static_cast<const QLabel*>(p)->text() : QString();
}

void hideNote()
{
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == QLatin1String("numberBoxNote"))
            p->hide();
}

QString numberText(double d, int nDecimals, QChar sep)
{
    QString s = QString::number(d, 'f', nDecimals);
    return s.replace(QLatin1Char('.'), sep);
}

// What a typed text gives in a box that reads it as far as it goes: the
// values of its prefixes that the box can take (a sign and digits, and a
// decimal separator in a box with decimals, within the box's decimals).
std::vector<double> prefixValues(const QString& sText, int nDecimals)
{
    std::vector<double> v;
    for (int n = 1; n <= sText.size(); ++n) {
        QString s = sText.left(n);
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        const int nSep = s.indexOf(QLatin1Char('.'));
        if ((nSep >= 0 && (nDecimals == 0 || s.size() - nSep - 1 > nDecimals)))
            continue;
        bool bOk = false;
        const double d = s.toDouble(&bOk);
        if (bOk)
            v.push_back(d);
    }
    return v;
}

// The dialog's button of a role: the one that accepts it, or cancels it.
QAbstractButton* roleButton(QWidget* pDialog, QDialogButtonBox::ButtonRole role)
{
    for (QDialogButtonBox* pButtons : pDialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* p : pButtons->buttons())
            if (pButtons->buttonRole(p) == role)
                return p;
    return nullptr;
}

// The panel that holds a box, if one does.
QDockWidget* dockOf(QWidget* pBox)
{
    for (QWidget* p = pBox; p; p = p->parentWidget())
        if (auto* pDock = qobject_cast<QDockWidget*>(p))
            return pDock;
    return nullptr;
}

QAbstractButton* okButton(QWidget* pDialog)
{
    return roleButton(pDialog, QDialogButtonBox::AcceptRole);
}

// A click on a button as the window system gives it: the press first moves
// the focus.
void clickButton(QAbstractButton* pButton)
{
    QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, pButton->rect().center());
}

} // namespace

// Every number box of the window, its docks, its pop-ups and its dialogs
// writes its decimals as the GUI language does (German with a comma),
// takes a typed comma and a typed point alike, and what it cannot take (a
// fraction in a box of whole numbers, too many decimals, a value out of
// range, no number) is never read as another number, also not while it is
// typed into a box that applies as it is typed: after Return, and after a
// click on its dialog's OK, the box has and shows the value from before the
// typing, everything else of its window is as before (a list that the
// typing opened and scrolled), a dialog stays open, and a note beside the
// box says why, quoting the number as it was typed, with the range as the
// box writes it, whole on the screen and over no other control of a
// dialog; the dialog then closed by Cancel, or by OK, hands on what it had
// before. Escape in a box that applies on confirm throws away what was
// typed, also after an interruption (another window, a menu, a list, the
// window minimised, the panel floated) that read nothing of it.
TEST_P(TypedNumbersTest, EveryNumberBoxReadsNumbersAsTheSingerTypesThem)
{
    showWindow(QSize(1366, 768));
    importTemplate(k(), 1, 1, {0.0, 2.0});
    showPanels();
    double dFrq = 440.0;
    TuningDlg tuning(w(), &dFrq);
    int nMinutes = 10;
    DocDurationDlg duration(w(), &nMinutes);
    int nVoice = 0, nLevel = 0;
    CSpecImportParamsDlgConf conf;
    SpecImportParamsDlg params(w(), {QStringLiteral("Voice")}, {1}, true, &nVoice, &nLevel, &conf);
    MidiInstrDlg instr(w());
    MidiMetrDlg metr(w());
    // The instrument's list on the box's instrument, as the dialog opens.
    if (auto* pInstr = instr.findChild<QSpinBox*>(QStringLiteral("spInstr"))) {
        pInstr->setValue(1);
        pInstr->setValue(0);
    }
    const std::vector<QDialog*> dialogs = {&tuning, &duration, &params, &instr, &metr};
    // What each dialog hands its caller: on every edit (the tuning, the
    // instrument, the metronome) or on OK.
    const auto stored = [&](const QWidget* pDialog) -> std::string {
        if (pDialog == &tuning)
            return QString::number(dFrq, 'f', 6).toStdString();
        if (pDialog == &duration)
            return std::to_string(nMinutes);
        if (pDialog == &params)
            return std::to_string(conf.m_nCountInBars);
        if (pDialog == &instr)
            return std::to_string(instr.getInstr());
        const CMidiMetrConfig c = metr.getConfig();
        std::string s;
        for (int i = 0; i < 4; ++i)
            s += std::to_string(c.m_nKey[i / 2][i % 2]) + "/" + std::to_string(c.m_nVel[i / 2][i % 2]) + " ";
        return s;
    };
    for (QDialog* p : dialogs)
        p->show();
    settle();
    saveScreenshot(&tuning, QStringLiteral("typed_numbers_tuning_%1").arg(GetParam()));
    const QChar decimal = isEnglish() ? QLatin1Char('.') : QLatin1Char(',');
    const QChar other = isEnglish() ? QLatin1Char(',') : QLatin1Char('.');
    std::vector<QAbstractSpinBox*> boxes;
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pBox = qobject_cast<QAbstractSpinBox*>(pWidget);
        if (!pBox || !(qobject_cast<QSpinBox*>(pBox) || qobject_cast<QDoubleSpinBox*>(pBox)))
            continue;
        QWidget* pTop = pBox;
        while (pTop->parentWidget())
            pTop = pTop->parentWidget();
        if (pTop->inherits("RecogSettWidget") && !pTop->isVisible())
            pTop->show(); // its pop-up's content, shown for the note
        if (pTop == w() || pTop->inherits("RecogSettWidget") ||
            std::find(dialogs.begin(), dialogs.end(), pTop) != dialogs.end())
            boxes.push_back(pBox);
    }
    settle();
    int nDecimalBoxes = 0, nNotes = 0, nTracking = 0, nOk = 0, nEscapes = 0, nClosed = 0, nPlaced = 0;
    QWidget otherWindow; // another program's stand-in
    otherWindow.setWindowTitle(QStringLiteral("xterm"));
    otherWindow.resize(200, 100);
    otherWindow.show();
    for (QAbstractSpinBox* pBox : boxes) {
        SCOPED_TRACE(qPrintable(pBox->window()->metaObject()->className() + QStringLiteral(" ") +
                                pBox->parentWidget()->metaObject()->className() + QStringLiteral(" ") +
                                pBox->objectName() + " " + pBox->text()));
        auto* d = qobject_cast<QDoubleSpinBox*>(pBox);
        auto* s = qobject_cast<QSpinBox*>(pBox);
        const auto value = [&] { return d ? d->value() : double(s->value()); };
        const int nDecimals = d ? d->decimals() : 0;
        const double dMin = d ? d->minimum() : s->minimum(), dMax = d ? d->maximum() : s->maximum();
        const double dStep = std::pow(10.0, -nDecimals);
        const bool bDialog = std::find(dialogs.begin(), dialogs.end(), pBox->window()) != dialogs.end();
        nTracking += pBox->keyboardTracking();
        if (nDecimals > 0) {
            ++nDecimalBoxes;
            EXPECT_TRUE(pBox->text().contains(decimal)) << "decimals as the language writes them";
        }
        const char* szRange = isEnglish() ? (nDecimals ? "numbers from" : "whole numbers from")
                                          : (nDecimals ? "nur Zahlen von" : "nur ganze Zahlen von");
        // The range as the box writes it: no group separator.
        const QString sRange = numberText(dMin, nDecimals, decimal) + (isEnglish() ? " to " : " bis ") +
                               numberText(dMax, nDecimals, decimal);
        struct CTyped
        {
            QString sText;
            bool bTaken;
            double dValue;     // what a taken text gives
            const char* szWhy; // what a refusing note says
            QString sWhy2;
        };
        const double dIn = std::floor((dMin + (dMax - dMin) * 0.37) / dStep) * dStep;
        const double dIn2 = std::floor((dMin + (dMax - dMin) * 0.61) / dStep) * dStep;
        std::vector<CTyped> typed = {
            {numberText(dMax + 1, nDecimals, decimal), false, 0.0, szRange, sRange}, // out of range
            {QStringLiteral("-"), false, 0.0, isEnglish() ? "is not a number" : "ist keine Zahl", QString()},
        };
        if (nDecimals > 0) {
            typed.push_back({numberText(dIn, nDecimals, QLatin1Char('.')), true, dIn, nullptr, QString()});
            typed.push_back({numberText(dIn2, nDecimals, QLatin1Char(',')), true, dIn2, nullptr, QString()});
            typed.push_back({numberText(dIn, nDecimals, decimal) + "5", false, 0.0,
                             isEnglish() ? "too many decimals" : "zu viele Nachkommastellen", QString()});
            // The note quotes the other separator as it was typed.
            typed.push_back({numberText(dMax + 1, nDecimals, other), false, 0.0, szRange, sRange});
        } else {
            // A fraction, as the singer met it in the cents: "12,5" read as
            // 125 where the comma separates thousands.
            const int n = dMin <= 12 && 12 <= dMax ? 12 : int(dIn);
            typed.push_back({QString::number(n) + ".5", false, 0.0, szRange, sRange});
            typed.push_back({QString::number(n) + ",5", false, 0.0, szRange, sRange});
        }
        for (const CTyped& t : typed) {
            for (const bool bOk : {false, true}) {
                if (bOk && (t.bTaken || !bDialog))
                    continue;
                SCOPED_TRACE(qPrintable("typed " + t.sText + (bOk ? ", OK clicked" : ", Return")));
                hideNote();
                if (!pBox->window()->isVisible())
                    pBox->window()->show(); // a dialog that a value taken closed
                focusBox(pBox);
                const double dBefore = value();
                const QString sBeforeText = pBox->text();
                const std::string sStoredBefore = bDialog ? stored(pBox->window()) : std::string();
                const std::vector<std::string> stateBefore = windowState(pBox->window());
                std::vector<double> applied;
                QMetaObject::Connection conn;
                if (d)
                    conn = QObject::connect(d, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
                                            [&](double v) { applied.push_back(v); });
                else
                    conn = QObject::connect(s, QOverload<int>::of(&QSpinBox::valueChanged),
                                            [&](int v) { applied.push_back(v); });
                QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(pBox, t.sText);
                QString sWhole = t.sText;
                if (nDecimals > 0)
                    sWhole.replace(QLatin1Char('.'), decimal).replace(QLatin1Char(','), decimal);
                EXPECT_EQ(sWhole.toStdString(), (d ? d->cleanText() : s->cleanText()).toStdString()) << "typed whole";
                // A box that applies as it is typed has applied only what
                // the text gave as far as the box could take it.
                const std::vector<double> prefixes = prefixValues(t.sText, nDecimals);
                for (double v : applied)
                    EXPECT_TRUE(std::find(prefixes.begin(), prefixes.end(), v) != prefixes.end())
                        << "applied " << v << " while typing";
                {
                    // A dialog that took a value it should have refused may ask
                    // before it shortens the take: answered, never left waiting.
                    CModalDriver noBox(CModalDriver::dismiss(), 1000);
                    if (bOk)
                        clickButton(okButton(pBox->window()));
                    else
                        QTest::keyClick(pBox, Qt::Key_Return);
                    EXPECT_FALSE(noBox.handled()) << qPrintable(noBox.className());
                }
                QObject::disconnect(conn);
                if (t.bTaken) {
                    EXPECT_DOUBLE_EQ(t.dValue, value());
                    EXPECT_EQ("", noteText().toStdString());
                    continue;
                }
                EXPECT_DOUBLE_EQ(dBefore, value()) << "the value from before the typing";
                EXPECT_EQ(sBeforeText.toStdString(), pBox->text().toStdString()) << "the text from before the typing";
                EXPECT_TRUE(pBox->window()->isVisible()) << "a refused value closes no dialog";
                EXPECT_EQ(stateBefore, windowState(pBox->window())) << "all but the note as before";
                nOk += bOk;
                if (pBox->isVisible()) {
                    ++nNotes;
                    const QString sNote = noteText();
                    EXPECT_TRUE(sNote.contains("“" + t.sText + "”") || sNote.contains("„" + t.sText + "“"))
                        << "quoted as typed: " << sNote.toStdString();
                    EXPECT_TRUE(sNote.contains(QString::fromUtf8(t.szWhy))) << sNote.toStdString();
                    EXPECT_TRUE(sNote.contains(t.sWhy2)) << sNote.toStdString();
                    if (const QWidget* pNote = noteWindow(); pNote && bDialog) {
                        const QRect screen = pBox->screen()->availableGeometry();
                        EXPECT_TRUE(screen.contains(pNote->geometry())) << "the note runs off the screen";
                        EXPECT_EQ(std::vector<std::string>(), controlsCovered(pNote, pBox)) << "the note covers them";
                        ++nPlaced;
                        if (&t == &typed.front() && !bOk && screenshotsEnabled())
                            saveScreenshot(
                                windowWithNote(pBox->window(), const_cast<QWidget*>(pNote),
                                               renderWidget(pBox->window()), renderWidget(const_cast<QWidget*>(pNote))),
                                QStringLiteral("typed_note_%1_%2_%3")
                                    .arg(pBox->window()->metaObject()->className(), pBox->objectName(), GetParam()));
                    }
                }
                if (!bDialog)
                    continue;
                // Closed after the refusal, by Cancel after Return, by OK (now
                // with the value from before) after OK: the dialog hands on
                // what it had before the typing.
                {
                    CModalDriver noBox(CModalDriver::dismiss(), 1000);
                    clickButton(bOk ? okButton(pBox->window())
                                    : roleButton(pBox->window(), QDialogButtonBox::RejectRole));
                    EXPECT_FALSE(noBox.handled()) << qPrintable(noBox.className());
                }
                EXPECT_FALSE(pBox->window()->isVisible()) << (bOk ? "OK" : "Cancel") << " closes the dialog";
                EXPECT_EQ(sStoredBefore, stored(pBox->window()))
                    << "what the dialog hands on, closed by " << (bOk ? "OK" : "Cancel");
                ++nClosed;
            }
        }
        if (pBox->keyboardTracking())
            continue;
        // Escape throws away what was typed, the box shows its value again,
        // and nothing is applied; also after an interruption, which reads
        // nothing and keeps the text. Each from the same value, so that one
        // that applied the text does not hide the next.
        const double dStart = value();
        for (const char* szBetween : {"", "another window", "a menu", "a list opened the first time",
                                      "its window minimised and back", "its panel floated and docked again"}) {
            const std::string sBetween = szBetween;
            QDockWidget* pDock = dockOf(pBox);
            // A pop-up closes instead of being minimised.
            if ((sBetween == "its panel floated and docked again" && !pDock) ||
                (sBetween == "its window minimised and back" && pBox->window()->windowType() == Qt::Popup))
                continue;
            SCOPED_TRACE("Escape after " + sBetween);
            hideNote();
            if (!pBox->window()->isVisible())
                pBox->window()->show();
            if (d)
                d->setValue(dStart);
            else
                s->setValue(int(dStart));
            focusBox(pBox);
            const double dBefore = value();
            const QString sBefore = pBox->text();
            int nApplied = 0;
            QMetaObject::Connection conn;
            if (d)
                conn = QObject::connect(d, QOverload<double>::of(&QDoubleSpinBox::valueChanged), [&] { ++nApplied; });
            else
                conn = QObject::connect(s, QOverload<int>::of(&QSpinBox::valueChanged), [&] { ++nApplied; });
            QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
            const QString sTyped = numberText(dIn2, nDecimals, decimal);
            QTest::keyClicks(pBox, sTyped);
            if (sBetween == "another window") {
                QApplication::setActiveWindow(&otherWindow);
                settle();
                QApplication::setActiveWindow(pBox->window());
            } else if (sBetween == "a menu") {
                QMenu menu;
                menu.addAction(QStringLiteral("Copy"));
                menu.popup(pBox->mapToGlobal(QPoint(0, pBox->height())));
                settle();
                menu.close();
            } else if (sBetween == "a list opened the first time") {
                // Its popup takes the focus the first time with no reason of
                // its own, later as a popup does.
                QComboBox list(pBox->window());
                list.addItems({QStringLiteral("8va"), QStringLiteral("8vb")});
                list.show();
                list.showPopup();
                settle();
                list.hidePopup();
            } else if (sBetween == "its window minimised and back") {
                QWidget* pWin = pBox->window();
                pWin->showMinimized();
                settle();
                pWin->showNormal();
                QApplication::setActiveWindow(pWin);
            } else if (sBetween == "its panel floated and docked again") {
                pDock->setFloating(!pDock->isFloating());
                settle();
                pDock->setFloating(!pDock->isFloating());
                QApplication::setActiveWindow(pBox->window());
            }
            settle();
            EXPECT_EQ(0, nApplied) << "applied by the interruption";
            EXPECT_EQ(sTyped.toStdString(), (d ? d->cleanText() : s->cleanText()).toStdString())
                << "the typed text waits";
            QTest::keyClick(pBox, Qt::Key_Escape);
            settle();
            QObject::disconnect(conn);
            ++nEscapes;
            EXPECT_EQ(0, nApplied) << "Escape applied it";
            EXPECT_DOUBLE_EQ(dBefore, value());
            EXPECT_EQ(sBefore.toStdString(), pBox->text().toStdString());
        }
    }
    // Smoothing, semitones, the tuning's frequency, the pre-roll.
    EXPECT_GE(nDecimalBoxes, 4);
    EXPECT_GE(nNotes, 8);
    // The cents, the duration, the count-in bars, the instrument and the
    // metronome's four velocities.
    EXPECT_GE(nTracking, 8);
    EXPECT_GE(nOk, 20);
    // The numerator, the bar shift, the tolerance, the recognition's two
    // boxes, the two pre-rolls, the tuning's frequency, each after nothing
    // and four interruptions (the three in pop-ups not minimised); the
    // tolerance also after its panel floated.
    EXPECT_GE(nEscapes, 5 * 8 - 3 + 1);
    // Every box of the five dialogs.
    EXPECT_GE(nPlaced, 8);
    EXPECT_EQ(2 * nOk, nClosed);
    std::printf("%zu boxes, %d with decimals, %d tracking, %d notes (%d in dialogs), %d refused by OK, %d Escapes, %d "
                "closed after a refusal\n",
                boxes.size(), nDecimalBoxes, nTracking, nNotes, nPlaced, nOk, nEscapes, nClosed);
}

// As the singer met it: in German "0,25" into the smoothing box gives 0.25 s,
// "12.5" into the tolerance of whole cents leaves it and rates as before.
TEST_P(TypedNumbersTest, SmoothingAndToleranceAsTyped)
{
    showWindow(QSize(1366, 768));
    importTemplate(k(), 1, 1, {0.0, 2.0});
    showPanels();
    const QString sSmooth = isEnglish() ? "0.25" : "0,25";
    QString sShown;
    EXPECT_TRUE(inSoundBarPopup(m_pGui->m_pSoundBar, isRecogPopup, [&](QWidget* pMenu) {
        const auto windows = pMenu->findChildren<QDoubleSpinBox*>(); // the semitones', the smoothing's
        ASSERT_EQ(2, windows.size());
        QDoubleSpinBox* pSmooth = windows[1];
        pSmooth->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(pSmooth, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pSmooth, sSmooth);
        QTest::keyClick(pSmooth, Qt::Key_Return);
        sShown = pSmooth->text();
        pMenu->close();
    }));
    EXPECT_DOUBLE_EQ(0.25, doc().m_recogSett.m_dSmoothWin);
    EXPECT_EQ((sSmooth + " s").toStdString(), sShown.toStdString());

    QSpinBox* pTol = m_pGui->m_pPitchWidget->getControl()->findChild<QSpinBox*>();
    ASSERT_TRUE(pTol && pTol->isVisible());
    focusBox(pTol);
    const int nTol = doc().m_ratingSett.m_nTolCent[1];
    const QString sTolText = pTol->text();
    QTest::keyClick(pTol, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pTol, "12.5");
    QTest::keyClick(pTol, Qt::Key_Return);
    EXPECT_EQ(nTol, doc().m_ratingSett.m_nTolCent[1]);
    EXPECT_EQ(sTolText.toStdString(), pTol->text().toStdString());
    EXPECT_TRUE(noteText().startsWith(isEnglish() ? "“12.5”" : "„12.5“")) << noteText().toStdString();
    saveScreenshot(m_pGui->m_pDockPitch, QStringLiteral("typed_tolerance_refused_%1").arg(GetParam()));
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == QLatin1String("numberBoxNote") && p->isVisible()) {
            EXPECT_GE(p->width(), p->sizeHint().width()) << "the note cuts its text off";
            saveScreenshot(p, QStringLiteral("typed_tolerance_note_%1").arg(GetParam()));
        }
}

// A box that its label's letter reaches selects its whole number, as Tab
// does: the digits typed then replace it. The pitch meter's tolerance, with
// the meter's strip shown and hidden, docked and floating.
TEST_P(TypedNumbersTest, ALettersBoxTakesTheDigitsInPlaceOfItsNumber)
{
    showWindow(QSize(1366, 768));
    importTemplate(k(), 1, 1, {0.0, 2.0});
    w()->m_pActShowPitch->setChecked(true);
    settle();
    QSpinBox* pTol = m_pGui->m_pPitchWidget->getControl()->tolSpinBox();
    int nLetter = 0;
    for (QLabel* p : m_pGui->m_pDockPitch->findChildren<QLabel*>())
        if (p->buddy() == pTol)
            nLetter = QKeySequence::mnemonic(p->text())[0] & ~int(Qt::ALT);
    ASSERT_NE(0, nLetter);
    int nShared = 0; // texts of the window with the same letter: each press reaches the next
    for (QWidget* p : w()->findChildren<QWidget*>()) {
        const auto* pLabel = qobject_cast<QLabel*>(p);
        const auto* pButton = qobject_cast<QAbstractButton*>(p);
        const QString sText = pLabel && pLabel->buddy() ? pLabel->text() : pButton ? pButton->text() : QString();
        nShared += (QKeySequence::mnemonic(sText)[0] & ~int(Qt::ALT)) == nLetter;
    }
    for (const bool bFloating : {false, true}) {
        for (const bool bStripShown : {true, false}) {
            SCOPED_TRACE(std::string(bFloating ? "floating" : "docked") + (bStripShown ? ", strip shown" : ""));
            m_pGui->m_pDockPitch->setFloating(bFloating);
            settle();
            w()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
            QTest::keyClick(w()->windowHandle(), Qt::Key_Escape); // home
            if (bStripShown)
                mouseEnter(m_pGui->m_pPitchWidget, QPoint(5, 5));
            else
                mouseLeave(m_pGui->m_pPitchWidget);
            settle();
            const QString sBefore = pTol->cleanText();
            for (int i = 0; i < nShared && QApplication::focusWidget() != pTol; ++i) {
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key(nLetter), Qt::AltModifier);
                settle();
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == pTol; }, HANG_LIMIT_MS));
            ASSERT_TRUE(QTest::qWaitForWindowActive(pTol->window()));
            const QString sTyped = sBefore == QLatin1String("45") ? QStringLiteral("44") : QStringLiteral("45");
            for (const QChar c : sTyped)
                QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
            settle();
            EXPECT_EQ(sTyped.toStdString(), pTol->cleanText().toStdString()) << "it held " << sBefore.toStdString();
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            settle();
        }
    }
    m_pGui->m_pDockPitch->setFloating(false);
    settle();
}

// The note of a box at the screen's right edge (the pitch meter docked at
// the right of a window that fills the screen) shows whole on the screen.
TEST_P(TypedNumbersTest, TheNoteStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    showWindow(screen.size());
    w()->move(screen.topLeft());
    importTemplate(k(), 1, 1, {0.0, 2.0});
    w()->m_pActShowPitch->setChecked(true);
    w()->addDockWidget(Qt::RightDockWidgetArea, m_pGui->m_pDockPitch);
    showPanels();
    QSpinBox* pTol = m_pGui->m_pPitchWidget->getControl()->tolSpinBox();
    ASSERT_TRUE(pTol->isVisible());
    focusBox(pTol);
    QTest::keyClick(pTol, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pTol, "12.5");
    QTest::keyClick(pTol, Qt::Key_Return);
    settle();
    QWidget* pNote = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == QLatin1String("numberBoxNote") && p->isVisible())
            pNote = p;
    ASSERT_TRUE(pNote);
    const QRect r = pNote->geometry();
    std::printf("box at %d,%d; note %d,%d %dx%d on a screen of %dx%d\n", pTol->mapToGlobal(QPoint()).x(),
                pTol->mapToGlobal(QPoint()).y(), r.x(), r.y(), r.width(), r.height(), screen.width(), screen.height());
    EXPECT_TRUE(screen.contains(r)) << "the note runs off the screen";
    auto* pLabel = static_cast<QLabel*>(pNote);
    EXPECT_GE(r.height(), pLabel->wordWrap() ? pLabel->heightForWidth(r.width()) : pLabel->sizeHint().height());
    EXPECT_GE(r.width(), pLabel->wordWrap() ? 0 : pLabel->sizeHint().width()) << "the note cuts its text off";
    saveScreenshot(pNote, QStringLiteral("typed_note_at_the_edge_%1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedNumbersTest, ::testing::Values("de", "en"));
