// A message the program shows by itself (UnaskedWindow.h): one box per
// message while it is open, however often its cause comes again, and a new
// one once the user has closed it. A different message is a box of its own.
#include "UnaskedWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

int openBoxes(const QWidget& parent)
{
    int n = 0;
    for (QMessageBox* p : parent.findChildren<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly))
        n += p->isVisible() ? 1 : 0;
    return n;
}

} // namespace

TEST(UnaskedMessage, TheSameMessageAgainShowsNoSecondBox)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    const QString sTitle = QStringLiteral("Fehler bei Sound");
    const QString sText = QStringLiteral("Die Aufnahme kann nicht starten.");
    QPointer<QMessageBox> pFirst = showUnaskedMessage(&window, QMessageBox::Critical, sTitle, sText);
    ASSERT_TRUE(pFirst);
    EXPECT_TRUE(isUnasked(pFirst));

    // Return at home pressed again and again with the device still dead.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(showUnaskedMessage(&window, QMessageBox::Critical, sTitle, sText), pFirst.data());
    EXPECT_EQ(openBoxes(window), 1);

    // What differs is another message.
    const struct
    {
        QMessageBox::Icon eIcon;
        QString sTitle;
        QString sText;
    } others[] = {
        {QMessageBox::Critical, sTitle, QStringLiteral("Die Wiedergabe kann nicht starten.")},
        {QMessageBox::Critical, QStringLiteral("Video"), sText},
        {QMessageBox::Warning, sTitle, sText},
    };
    for (const auto& o : others)
        EXPECT_NE(showUnaskedMessage(&window, o.eIcon, o.sTitle, o.sText), pFirst.data()) << o.sText.toStdString();
    EXPECT_EQ(openBoxes(window), 4);

    // Closed by the user, the message shows anew the next time.
    pFirst->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pFirst.isNull());
    QMessageBox* pAgain = showUnaskedMessage(&window, QMessageBox::Critical, sTitle, sText);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_TRUE(pAgain->isVisible());
    EXPECT_EQ(openBoxes(window), 4);
}

TEST(UnaskedMessage, WithoutParentTheSameMessageIsOneBoxToo)
{
    const QString sText = QStringLiteral("Kein Fenster darunter.");
    QPointer<QMessageBox> pFirst = showUnaskedMessage(nullptr, QMessageBox::Information, QStringLiteral("T"), sText);
    EXPECT_EQ(showUnaskedMessage(nullptr, QMessageBox::Information, QStringLiteral("T"), sText), pFirst.data());
    pFirst->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pFirst.isNull());
}

// The answer to the user's act: with a window of the program active, the box
// takes the activation (Return answers the box, not the window below), and
// the same answer again activates the open box; with no window of the
// program active (the user turned to another program), it shows unasked.
TEST(UnaskedMessage, AnAnswerTakesTheActivationOnlyFromTheProgramItself)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString sText = QStringLiteral("Fehler beim Öffnen des Ausgabegeräts.");
    QPointer<QMessageBox> pBox = showAnswerMessage(&window, QMessageBox::Critical, QStringLiteral("S"), sText);
    ASSERT_TRUE(pBox);
    EXPECT_FALSE(isUnasked(pBox));
    EXPECT_TRUE(QTest::qWaitForWindowActive(pBox));
    EXPECT_FALSE(pBox->isModal());

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(showAnswerMessage(&window, QMessageBox::Critical, QStringLiteral("S"), sText), pBox.data());
    EXPECT_TRUE(QTest::qWaitForWindowActive(pBox));
    EXPECT_EQ(openBoxes(window), 1);
    pBox->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Another program active: no window of this one is.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QPointer<QMessageBox> pLate = showAnswerMessage(&window, QMessageBox::Critical, QStringLiteral("S"), sText);
    ASSERT_TRUE(pLate);
    EXPECT_TRUE(isUnasked(pLate));
    EXPECT_TRUE(pLate->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    pLate->close();
}
