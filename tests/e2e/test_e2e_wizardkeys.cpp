// The first start's sound set-up passed with the Return key alone: pressed
// where the keyboard focus is, it goes on from every page and finishes on
// "Fertig", without a question to quit; the program then runs with the
// sound set up.

#include "E2eChild.h"
#include "E2eParent.h"
#include "HangLimit.h"

#include "ConfigSound.h"
#include "Kernel.h"

#include <QPointer>
#include <QTimer>
#include <QWizard>
#include <QWizardPage>

using namespace e2e;

namespace {

const char* const SCENARIO = "wizard_return";

QStringList g_pages; // the pages on which Return was pressed
bool g_bAccepted = false;

QString describe(const QWidget* p)
{
    return p ? QString("%1 '%2'").arg(p->metaObject()->className(), p->objectName()) : QStringLiteral("nothing");
}

// The whole walk, on the first page the driver sees: Return until the
// wizard closes. A question to quit that Return brings is answered No (by a
// timer of the walk's own: the start's driver is busy in this call), and the
// page stays, which ends the walk.
const bool s_bChoice = addWizardChoice(SCENARIO, [](QWizard* pWiz) {
    if (!g_pages.isEmpty())
        return;
    QPointer<QWizard> p(pWiz);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, []() {
        if (QMessageBox* pBox = activeMessageBox()) {
            note("question: " + pBox->text().left(80));
            clickButton(pBox->button(QMessageBox::No));
        }
    });
    answer.start(100);
    const bool bFocus = waitFor([p]() { return !p || p->isAncestorOf(QApplication::focusWidget()); }, HANG_LIMIT_MS);
    check(bFocus, "the set-up has the keyboard focus: " + describe(QApplication::focusWidget()));
    if (!bFocus)
        return;
    for (int i = 0; i < 13 && p && p->isVisible(); ++i) {
        const QWizardPage* pPage = p->currentPage();
        QWidget* pFocus = QApplication::focusWidget();
        g_pages << pPage->objectName();
        if (!p->button(QWizard::NextButton)->isVisible())
            screenshot("wizard_return_last_page", p);
        QTest::keyClick(pFocus, Qt::Key_Return);
        if (p && p->isVisible() && p->currentPage() == pPage) {
            check(false, QString("Return on %1 goes on from %2").arg(describe(pFocus), pPage->objectName()));
            return;
        }
        waitFor([]() { return false; }, 100);
    }
    g_bAccepted = p && !p->isVisible() && p->result() == QDialog::Accepted;
});

const bool s_bScenario = addScenario(SCENARIO, []() {
    const QStringList expected = {"pageWelcomeStart", "pageGen",     "pageWaveOut",   "pageMidiOut",
                                  "pageWaveIn0",      "pageWaveIn1", "pageRecogSett", "pageWelcomeEnd"};
    check(g_pages == expected, "Return was pressed once on each page: " + g_pages.join(", "));
    check(g_bAccepted, "Return on the last page finishes the set-up");
    check(g_pKernel->getConfigSound()->m_bConfigured, "the sound counts as set up");
    screenshot("wizard_return_after");
});

} // namespace

TEST_F(CE2eTest, FirstSetUpWithTheReturnKeyAlone)
{
    const CChildRun r = run(SCENARIO);
    expectPassed(r);
    EXPECT_TRUE(r.m_bConfigStored) << "\"kernel/config\" is not in the settings store";
}
