/*
 * Trims, joins, numbers and classifies strings, and decodes bytes whose encoding is uncertain. The
 * trimmers and setStringVecFromList change their first argument in place. fromUtf8OrLatin1 relies
 * on testCodec, whose strict check decides whether the bytes are read as Latin-1 instead.
 */
#include "TextTools.h"

#include <QTextCodec>

#include <algorithm>

#include <cstring>

void trimRight(QString& s, const QString& sChars)
{
    int n = s.size();
    while (n > 0 && sChars.contains(s.at(n - 1)))
        --n;
    s.truncate(n);
}

void trimLeft(QString& s, const QString& sChars)
{
    int n = 0;
    while (n < s.size() && sChars.contains(s.at(n)))
        ++n;
    s.remove(0, n);
}

QString sepString(const std::vector<QString>& items, const QString& sSep, const QString& sBefore, const QString& sAfter)
{
    QString s;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            s += sSep;
        s += sBefore + items[i] + sAfter;
    }
    return s;
}

void setStringVecFromList(std::vector<QString>& v, const QStringList& list)
{
    v.assign(list.begin(), list.end());
}

QString calcUniqueStr(const QString& sBase, const std::vector<QString>& list, const QString& sPrefix,
                      const QString& sSuffix, int nStart, int nFirst, int nLast, bool bForceNumber)
{
    // An nFirst of -1 overrides whatever nLast the caller passed.
    if (nFirst == -1) {
        nFirst = 0;
        nLast = static_cast<int>(list.size()) - 1;
    }
    // Entries outside the list are never compared.
    nFirst = std::max(nFirst, 0);
    // For an empty list nLast becomes -1, so isFree compares nothing and accepts the first
    // candidate.
    nLast = std::min(nLast, static_cast<int>(list.size()) - 1);
    auto isFree = [&](const QString& s) {
        for (int i = nFirst; i <= nLast; ++i) {
            if (list[size_t(i)] == s)
                return false;
        }
        return true;
    };
    if (!bForceNumber && isFree(sBase))
        return sBase;
    // With "Take", prefix " (", suffix ")", nStart 2 and a list of "Take" and "Take (2)", both are
    // rejected and "Take (3)" is returned.
    for (int n = nStart;; ++n) {
        const QString s = sBase + sPrefix + QString::number(n) + sSuffix;
        if (isFree(s))
            return s;
    }
}

namespace {
bool isLetterOrDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u < 128)
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    return c.isLetterOrNumber();
}
} // namespace

bool isAllLetterOrNumber(const QString& s, const QString& sExtra)
{
    for (QChar c : s) {
        if (!isLetterOrDigit(c) && !sExtra.contains(c))
            return false;
    }
    return true;
}

// Not the negation of isAllLetterOrNumber: with an empty sExtra, "a-" is false for both. Here the
// characters of sExtra count as letters, so one of them makes the result false.
bool isAllNoLetterOrNumber(const QString& s, const QString& sExtra)
{
    for (QChar c : s) {
        if (isLetterOrDigit(c) || sExtra.contains(c))
            return false;
    }
    return true;
}

bool containsOneOf(const QString& s, const QString& sChars, Qt::CaseSensitivity cs)
{
    for (QChar c : sChars) {
        if (s.contains(c, cs))
            return true;
    }
    return false;
}

bool testCodec(const char* szCodecName, const unsigned char* pBytes, int nLen, QString* pText)
{
    // Cleared before the codec lookup, so that an unknown codec name also leaves the text empty.
    if (pText)
        pText->clear();
    QTextCodec* pCodec = QTextCodec::codecForName(szCodecName);
    if (!pCodec)
        return false;
    QTextCodec::ConverterState state;
    const QString s = pCodec->toUnicode(reinterpret_cast<const char*>(pBytes), nLen, &state);
    // A sequence cut off at the end is kept back by the converter, not
    // counted as invalid; it would silently drop characters.
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    if (pText)
        *pText = s;
    return true;
}

QString fromUtf8OrLatin1(const unsigned char* pBytes, int nLen)
{
    if (nLen < 0)
        nLen = static_cast<int>(std::strlen(reinterpret_cast<const char*>(pBytes)));
    QString s;
    if (testCodec("UTF-8", pBytes, nLen, &s))
        return s;
    // Latin-1 gives every byte a character, so this step cannot fail. A lone byte 0xE9 starts an
    // unfinished UTF-8 sequence, is refused above and becomes "é" here.
    return QString::fromLatin1(reinterpret_cast<const char*>(pBytes), nLen);
}
