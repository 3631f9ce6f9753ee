// Every spin box with a unit or decimals, in the window, its docks, its
// pop-ups and its dialogs, takes a value typed over the selection whole:
// nothing is applied while the digits come (an applied digit came back as
// a refresh that rewrote the box and refused the next ones), and Return
// applies the typed value.
#include "DocDurationDlg.h"
#include "GuiFixture.h"
#include "GuiTest.h"
#include "LanguageGuiTest.h"
#include "ModalDriver.h"
#include "PitchWidget.h"
#include "SoundBarPopup.h"
#include "TuningDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <cstdio>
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
QString noteText()
{
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->objectName() == QLatin1String("numberBoxNote") && p->isVisible())
            return static_cast<QLabel*>(p)->text();
    return {};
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

} // namespace

// Every number box of the window, its docks, its pop-ups and its dialogs
// writes its decimals as the GUI language does (German with a comma),
// takes a typed comma and a typed point alike, and what it cannot take (a
// fraction in a box of whole numbers, too many decimals, a value out of
// range) is never read as another number: the box keeps its value, a
// dialog stays open, and a note beside the box says why.
TEST_P(TypedNumbersTest, EveryNumberBoxReadsNumbersAsTheSingerTypesThem)
{
    showWindow(QSize(1366, 768));
    importTemplate(k(), 1, 1, {0.0, 2.0});
    showPanels();
    double dFrq = 440.0;
    TuningDlg tuning(w(), &dFrq);
    tuning.show();
    int nMinutes = 10;
    DocDurationDlg duration(w(), &nMinutes);
    duration.show();
    settle();
    saveScreenshot(&tuning, QStringLiteral("typed_numbers_tuning_%1").arg(GetParam()));
    const QChar decimal = isEnglish() ? QLatin1Char('.') : QLatin1Char(',');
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
        if (pTop == w() || pTop == &tuning || pTop == &duration || pTop->inherits("RecogSettWidget"))
            boxes.push_back(pBox);
    }
    settle();
    int nDecimalBoxes = 0, nNotes = 0;
    for (QAbstractSpinBox* pBox : boxes) {
        SCOPED_TRACE(qPrintable(pBox->parentWidget()->metaObject()->className() + QStringLiteral(" ") +
                                pBox->objectName() + " " + pBox->text()));
        auto* d = qobject_cast<QDoubleSpinBox*>(pBox);
        auto* s = qobject_cast<QSpinBox*>(pBox);
        const auto value = [&] { return d ? d->value() : double(s->value()); };
        const int nDecimals = d ? d->decimals() : 0;
        const double dMin = d ? d->minimum() : s->minimum(), dMax = d ? d->maximum() : s->maximum();
        const double dStep = std::pow(10.0, -nDecimals);
        if (nDecimals > 0) {
            ++nDecimalBoxes;
            EXPECT_TRUE(pBox->text().contains(decimal)) << "decimals as the language writes them";
        }
        struct CTyped
        {
            QString sText;
            bool bTaken;
            double dValue; // what a taken text gives
        };
        const double dIn = std::floor((dMin + (dMax - dMin) * 0.37) / dStep) * dStep;
        const double dIn2 = std::floor((dMin + (dMax - dMin) * 0.61) / dStep) * dStep;
        std::vector<CTyped> typed = {
            {numberText(dMax + 1, nDecimals, decimal), false, 0.0}, // out of range
        };
        if (nDecimals > 0) {
            typed.push_back({numberText(dIn, nDecimals, QLatin1Char('.')), true, dIn});
            typed.push_back({numberText(dIn2, nDecimals, QLatin1Char(',')), true, dIn2});
            typed.push_back({numberText(dIn, nDecimals, decimal) + "5", false, 0.0}); // a decimal too many
        } else {
            typed.push_back({numberText(dIn, 0, decimal) + ".5", false, 0.0});
            typed.push_back({numberText(dIn, 0, decimal) + ",5", false, 0.0});
        }
        for (const CTyped& t : typed) {
            SCOPED_TRACE(qPrintable("typed " + t.sText));
            hideNote();
            if (!pBox->window()->isVisible())
                pBox->window()->show(); // a dialog that a value taken closed
            focusBox(pBox);
            const double dBefore = value();
            QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pBox, t.sText);
            QString sWhole = t.sText;
            if (nDecimals > 0)
                sWhole.replace(QLatin1Char('.'), decimal).replace(QLatin1Char(','), decimal);
            EXPECT_EQ(sWhole.toStdString(), (d ? d->cleanText() : s->cleanText()).toStdString()) << "typed whole";
            const double dTyped = value(); // a box that applies as typed has applied the digits
            {
                // A dialog that took a value it should have refused may ask
                // before it shortens the take: answered, never left waiting.
                CModalDriver noBox(CModalDriver::dismiss(), 1000);
                QTest::keyClick(pBox, Qt::Key_Return);
                EXPECT_FALSE(noBox.handled()) << qPrintable(noBox.className());
            }
            if (t.bTaken) {
                EXPECT_DOUBLE_EQ(t.dValue, value());
                EXPECT_EQ("", noteText().toStdString());
                continue;
            }
            EXPECT_DOUBLE_EQ(pBox->keyboardTracking() ? dTyped : dBefore, value()) << "the value stays";
            EXPECT_TRUE(pBox->window()->isVisible()) << "a refused Return closes no dialog";
            if (pBox->isVisible()) {
                ++nNotes;
                const QString sNote = noteText();
                EXPECT_TRUE(sNote.contains(t.sText)) << sNote.toStdString();
                const char* szWhy = isEnglish() ? (nDecimals ? "numbers from" : "whole numbers from")
                                                : (nDecimals ? "nur Zahlen von" : "nur ganze Zahlen von");
                EXPECT_TRUE(sNote.contains(QString::fromUtf8(szWhy))) << sNote.toStdString();
            }
        }
    }
    // Smoothing, semitones, the tuning's frequency, the pre-roll.
    EXPECT_GE(nDecimalBoxes, 4);
    EXPECT_GE(nNotes, 8);
    std::printf("%zu boxes, %d with decimals, %d notes\n", boxes.size(), nDecimalBoxes, nNotes);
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

INSTANTIATE_TEST_SUITE_P(Languages, TypedNumbersTest, ::testing::Values("de", "en"));
