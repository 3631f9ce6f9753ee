#pragma once
// Message boxes whose text may carry details (ErrorDetail.h): the box shows
// the program's own text, and the library's words behind its details
// button. GUI thread.

#include <QMessageBox>

class QString;
class QWidget;

// Puts sText into the box: its text without the details as the box's text,
// the details as its detailed text (none: no details button).
void setBoxText(QMessageBox* pBox, const QString& sText);

// As QMessageBox::critical and its kin: modal over pParent, returns the
// button clicked; with sText's details apart.
QMessageBox::StandardButton showTextBox(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle,
                                        const QString& sText, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton eDefault = QMessageBox::NoButton);
