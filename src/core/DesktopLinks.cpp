/*
 * Takes link handling away from the labels: QLabel emits linkActivated only while
 * openExternalLinks is off, so the flag is cleared before connecting.
 */
#include "DesktopLinks.h"

#include "DesktopOpen.h"

#include <QLabel>

void openLabelLinksWithDesktop(QWidget* pRoot)
{
    for (QLabel* pLabel : pRoot->findChildren<QLabel*>()) {
        if (!pLabel->openExternalLinks())
            continue;
        pLabel->setOpenExternalLinks(false);
        QObject::connect(pLabel, &QLabel::linkActivated, pLabel,
                         [pLabel](const QString& sLink) { openWithDesktop(pLabel->window(), QUrl(sLink)); });
    }
}
