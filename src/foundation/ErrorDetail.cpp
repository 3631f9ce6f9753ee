/*
 * Wraps a library's words in a begin and an end mark so that they can travel inside an ordinary
 * string, and takes them out again. splitErrorDetails undoes the marking, and the inline and
 * rich-text forms both start from its result.
 */
#include "ErrorDetail.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Characters that no text of the program or of a library uses.
const QChar DETAIL_BEGIN(0x1E);
const QChar DETAIL_END(0x1F);

} // namespace

QString errorDetail(const QString& sDetail)
{
    QString s = sDetail.trimmed();
    if (s.isEmpty())
        return QString();
    // A detail is never nested: a marked detail inside it counts as its words.
    s.remove(DETAIL_BEGIN);
    s.remove(DETAIL_END);
    return DETAIL_BEGIN + s + DETAIL_END;
}

CErrorParts splitErrorDetails(const QString& sError)
{
    CErrorParts parts;
    QStringList details;
    int nPos = 0;
    // With [ and ] standing for the marks, "Failed.[x] Retry.[y]" gives the text "Failed. Retry."
    // and the details x and y on two lines.
    while (nPos < sError.size()) {
        const int nBegin = sError.indexOf(DETAIL_BEGIN, nPos);
        if (nBegin < 0) {
            parts.sText += sError.mid(nPos);
            break;
        }
        parts.sText += sError.mid(nPos, nBegin - nPos);
        int nEnd = sError.indexOf(DETAIL_END, nBegin + 1);
        if (nEnd < 0)
            nEnd = sError.size(); // cut off: the rest is the detail
        details << sError.mid(nBegin + 1, nEnd - nBegin - 1);
        nPos = nEnd + 1;
    }
    // An end mark that no begin mark precedes has landed in the text; it goes here.
    parts.sText.remove(DETAIL_END);
    parts.sText = parts.sText.trimmed();
    parts.sDetails = details.join(QLatin1Char('\n'));
    return parts;
}

QString errorTextInline(const QString& sError)
{
    const CErrorParts parts = splitErrorDetails(sError);
    if (parts.sDetails.isEmpty())
        return parts.sText;
    QString sDetails = parts.sDetails;
    sDetails.replace(QLatin1Char('\n'), QStringLiteral("; "));
    // One arg call fills both places, so a "%2" inside the error text is not taken for a place to
    // fill.
    return QCoreApplication::translate("ErrorDetail", "%1 (Details: %2)").arg(parts.sText, sDetails);
}

QString errorHtmlWith(const QString& sError, const QString& sMore)
{
    const CErrorParts parts = splitErrorDetails(sError);
    QString s = parts.sText + sMore;
    s.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // Several details come back as a single one that keeps its line breaks.
    return s + errorDetail(parts.sDetails);
}
