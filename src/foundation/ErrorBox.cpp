/*
 * Shows error texts in message boxes and splits off the marked details before any text reaches the
 * box; showTextBox opens it with an empty text and lets setBoxText fill it.
 */
#include "ErrorBox.h"

#include "ErrorDetail.h"

#include <QString>

void setBoxText(QMessageBox* pBox, const QString& sText)
{
    const CErrorParts parts = splitErrorDetails(sText);
    pBox->setText(parts.sText);
    pBox->setDetailedText(parts.sDetails);
}

QMessageBox::StandardButton showTextBox(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle,
                                        const QString& sText, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton eDefault)
{
    QMessageBox box(eIcon, sTitle, QString(), buttons, pParent);
    setBoxText(&box, sText);
    if (eDefault != QMessageBox::NoButton)
        box.setDefaultButton(eDefault);
    // A box that ends with -1 counts as Cancel, even if buttons offers no Cancel.
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}
