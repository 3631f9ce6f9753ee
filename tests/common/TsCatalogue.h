#pragma once
// The program's own English catalogues (translations/*.ts of the source
// tree) as Qt Linguist writes them, read message by message. Needs
// SORVANTA_SOURCE_DIR.

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <vector>

struct CTsMessage
{
    QString sContext, sSource, sComment, sTranslation;
    QString sTranslatorComment; // the translator's note, not part of the key
    bool bFinished = false;
    bool bNumerus = false;
    QString key() const { return sContext + '\x1f' + sSource + '\x1f' + sComment; }
    QString where() const { return sContext + ": \"" + sSource.left(70) + "\""; }
};

const char* const TS_CATALOGUES[] = {"sorvanta_en", "include_en"};

inline QString tsPath(const char* szCatalogue)
{
    return QStringLiteral(SORVANTA_SOURCE_DIR "/translations/") + szCatalogue + ".ts";
}

// Reads a Qt Linguist .ts file; an unreadable file gives no messages and an
// error (when pErr is given).
inline std::vector<CTsMessage> readTs(const QString& sPath, QString* pErr = nullptr)
{
    std::vector<CTsMessage> v;
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly)) {
        if (pErr)
            *pErr = "cannot open " + sPath;
        return v;
    }
    QXmlStreamReader xml(&f);
    QString sContext;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            sContext = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            CTsMessage m;
            m.sContext = sContext;
            m.bNumerus = xml.attributes().value("numerus") == QLatin1String("yes");
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    m.sSource = xml.readElementText();
                } else if (xml.name() == QLatin1String("comment")) {
                    m.sComment = xml.readElementText();
                } else if (xml.name() == QLatin1String("translatorcomment")) {
                    m.sTranslatorComment = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    m.bFinished = xml.attributes().value("type").isEmpty();
                    m.sTranslation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else {
                    xml.skipCurrentElement();
                }
            }
            v.push_back(m);
        }
    }
    if (xml.hasError() && pErr)
        *pErr = sPath + ": " + xml.errorString();
    return v;
}
