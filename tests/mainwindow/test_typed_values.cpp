// Every spin box with a unit or decimals, in the window, its docks, its
// pop-ups and its dialogs, takes a value typed over the selection whole:
// nothing is applied while the digits come (an applied digit came back as
// a refresh that rewrote the box and refused the next ones), and Return
// applies the typed value.
#include "GuiFixture.h"
#include "TuningDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>

#include <cmath>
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
