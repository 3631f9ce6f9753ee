#pragma once
// Drives the modal message boxes that a call opens: every box that becomes
// the active modal widget while the call runs is recorded (title and text)
// and answered with the given button, through a zero-interval timer that the
// box's own event loop runs. No timing luck: a box that never opens is
// simply not recorded.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

struct CSeenBox
{
    QString sTitle;
    QString sText;
};

inline std::vector<CSeenBox> answerModalBoxes(const std::function<void()>& call,
                                              QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    std::vector<CSeenBox> seen;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        if (!pBox || !pBox->isVisible())
            return;
        seen.push_back({pBox->windowTitle(), pBox->text()});
        if (QAbstractButton* pButton = pBox->button(answer))
            pButton->click();
        else
            pBox->reject();
    });
    timer.start();
    call();
    timer.stop();
    return seen;
}
