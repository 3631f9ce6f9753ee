// The message boxes of code without widgets (UserBox.h): no handler means
// no box and no claim of one; the widget library's handler shows the box of
// each kind over the widget asked for, or over the active window. (ERR's
// box: test_clock.cpp's death tests, with the handler installed.)
#include "ModalDriver.h"
#include "UserBox.h"
#include "WidgetBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The test main installs the widget boxes; each test starts and ends so.
class UserBoxTest : public ::testing::Test
{
protected:
    void TearDown() override { installWidgetBoxes(); }
};

} // namespace

TEST_F(UserBoxTest, WithoutHandlerNoBoxIsClaimed)
{
    setUserBoxHandler(nullptr);
    CModalDriver drv(CModalDriver::dismiss());
    EXPECT_FALSE(showUserBox(EUserBox::Warning, nullptr, "Titel", "Text"));
    EXPECT_FALSE(drv.handled());
}

TEST_F(UserBoxTest, WidgetBoxesShowEachKindOverItsParent)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    const struct
    {
        EUserBox eKind;
        QMessageBox::Icon icon;
        bool bParent;
    } cases[] = {{EUserBox::Information, QMessageBox::Information, true},
                 {EUserBox::Warning, QMessageBox::Warning, true},
                 {EUserBox::Critical, QMessageBox::Critical, false}};
    for (const auto& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* pBoxParent = nullptr;
        CModalDriver drv([&](QWidget* pBox) {
            if (auto* pMsg = qobject_cast<QMessageBox*>(pBox)) {
                icon = pMsg->icon();
                pBoxParent = pMsg->parentWidget();
            }
            CModalDriver::clickButton(QMessageBox::Ok)(pBox);
        });
        // Null asks for the active window as the parent (a closed box
        // leaves none active on the offscreen platform).
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(showUserBox(c.eKind, c.bParent ? &window : nullptr, "Titel", "Der Text"));
        EXPECT_TRUE(drv.handled());
        EXPECT_FALSE(drv.failed());
        EXPECT_EQ(drv.windowTitle(), "Titel");
        EXPECT_EQ(drv.text(), "Der Text");
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(pBoxParent, &window);
    }
}
