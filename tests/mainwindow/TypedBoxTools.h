// What the typed-values table compares around a number box: the state of
// its window that a refused value must leave as it was, and the controls
// that its note covers.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

#include <string>
#include <vector>

// One line per control of pWindow as the singer sees it: which show, the
// texts and values of boxes, the checks of buttons, the position of
// sliders, the current entry of combo boxes, and of lists and trees their
// current row, their scroll positions and their open branches.
inline std::vector<std::string> windowState(const QWidget* pWindow)
{
    std::vector<std::string> v;
    for (const QWidget* p : pWindow->findChildren<QWidget*>()) {
        if (!p->isVisible() || p->isWindow())
            continue;
        QString s = p->metaObject()->className() + QStringLiteral(" ") + p->objectName() + ": ";
        if (auto* pBox = qobject_cast<const QAbstractSpinBox*>(p))
            s += pBox->text();
        else if (auto* pEdit = qobject_cast<const QLineEdit*>(p);
                 pEdit && !p->parentWidget()->inherits("QAbstractSpinBox"))
            s += pEdit->text();
        else if (auto* pButton = qobject_cast<const QAbstractButton*>(p))
            s += pButton->text() + (pButton->isChecked() ? " on" : "");
        else if (auto* pSlider = qobject_cast<const QAbstractSlider*>(p))
            s += QString::number(pSlider->value());
        else if (auto* pCombo = qobject_cast<const QComboBox*>(p))
            s += QString::number(pCombo->count()) + " entries, " + pCombo->currentText();
        else if (auto* pView = qobject_cast<const QAbstractItemView*>(p)) {
            s += "row " + pView->currentIndex().data().toString() + ", scrolled " +
                 QString::number(pView->horizontalScrollBar()->value()) + "/" +
                 QString::number(pView->verticalScrollBar()->value());
            if (auto* pTree = qobject_cast<const QTreeView*>(p))
                for (int r = 0; pTree->model() && r < pTree->model()->rowCount(); ++r)
                    if (pTree->isExpanded(pTree->model()->index(r, 0)))
                        s += ", open: " + pTree->model()->index(r, 0).data().toString();
        } else if (auto* pLabel = qobject_cast<const QLabel*>(p))
            s += pLabel->text();
        else
            continue;
        v.push_back(s.toStdString());
    }
    return v;
}

// The controls of pBox's window other than pBox (and the panels it lies
// in) that pNote covers.
inline std::vector<std::string> controlsCovered(const QWidget* pNote, const QWidget* pBox)
{
    std::vector<std::string> v;
    for (const QWidget* p : pBox->window()->findChildren<QWidget*>()) {
        if (p == pBox || !p->isVisible() || p->isWindow() || p->focusPolicy() == Qt::NoFocus || pBox->isAncestorOf(p) ||
            p->isAncestorOf(pBox))
            continue;
        if (QRect(p->mapToGlobal(QPoint()), p->size()).intersects(pNote->geometry()))
            v.push_back((p->metaObject()->className() + QStringLiteral(" ") + p->objectName()).toStdString());
    }
    return v;
}

// The window and its note as the screen shows them, for a picture (the
// note is a window of its own, which a render of the window leaves out).
inline QImage windowWithNote(QWidget* pWindow, QWidget* pNote, const QImage& window, const QImage& note)
{
    const QRect rWindow(pWindow->mapToGlobal(QPoint()), window.size());
    const QRect all = rWindow.united(pNote->geometry());
    QImage img(all.size(), QImage::Format_ARGB32);
    img.fill(Qt::darkGray);
    QPainter p(&img);
    p.drawImage(rWindow.topLeft() - all.topLeft(), window);
    p.drawImage(pNote->geometry().topLeft() - all.topLeft(), note);
    return img;
}
