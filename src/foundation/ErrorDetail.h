#pragma once
// Error texts for the user that carry the words of a library or of the
// system as a detail. The user reads the program's own text, in the GUI
// language, saying what failed and what to do; the library's words (English
// whatever the language, e.g. "Connection refused") are for whoever looks
// further: behind a box's details button (ErrorBox.h), or after the text on
// a line that cannot hold details.
//
// A detail travels inside the error text (getLastError), between two marks,
// so that the texts can still be prefixed, joined and passed on; whatever
// shows the text takes the details out again.

#include <QString>

// sDetail marked as a detail, to append to a text of the program's own;
// empty for an empty detail.
QString errorDetail(const QString& sDetail);

struct CErrorParts
{
    QString sText;    // without its details
    QString sDetails; // one line per detail, in their order; empty if none
};

// The text and its details apart.
CErrorParts splitErrorDetails(const QString& sError);

// For a status line or the log: the text, then its details on one line
// ("text (Details: detail; detail)").
QString errorTextInline(const QString& sError);

// For a box in rich text: sError's text followed by sMore (a hint in rich
// text), their line breaks as <br>, and sError's details kept as they are.
QString errorHtmlWith(const QString& sError, const QString& sMore);
