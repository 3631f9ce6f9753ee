#pragma once
// Text helpers: trimming, joining, unique names, character classes and
// UTF-8 against Latin-1. Stateless; callable from every thread.

#include <QString>
#include <QStringList>

#include <vector>

// Removes trailing (leading) characters that occur in sChars.
void trimRight(QString& s, const QString& sChars);
void trimLeft(QString& s, const QString& sChars);
// sBefore + item + sAfter for each item, joined by sSep; empty for no items.
QString sepString(const std::vector<QString>& items, const QString& sSep, const QString& sBefore,
                  const QString& sAfter);
void setStringVecFromList(std::vector<QString>& v, const QStringList& list);
// The first of sBase (unless bForceNumber), sBase + sPrefix + N + sSuffix for
// N = nStart, nStart + 1, ... that equals no entry list[nFirst .. nLast]
// (case-sensitive). nFirst -1: the whole list; nLast < nFirst: no entry.
QString calcUniqueStr(const QString& sBase, const std::vector<QString>& list, const QString& sPrefix,
                      const QString& sSuffix, int nStart, int nFirst, int nLast, bool bForceNumber);

// Letters and digits: ASCII 0-9, A-Z, a-z and above code 127 what Qt counts
// as a letter or number. Both are true for an empty text.
bool isAllLetterOrNumber(const QString& s, const QString& sExtra);
bool isAllNoLetterOrNumber(const QString& s, const QString& sExtra);
bool containsOneOf(const QString& s, const QString& sChars, Qt::CaseSensitivity cs);

// Whether the bytes decode completely and without error in the named
// character set; pText (optional) receives the text only then, else "".
bool testCodec(const char* szCodecName, const unsigned char* pBytes, int nLen, QString* pText);
// UTF-8 when the bytes are valid UTF-8, else Latin-1; nLen < 0: up to the
// terminating zero.
QString fromUtf8OrLatin1(const unsigned char* pBytes, int nLen);
