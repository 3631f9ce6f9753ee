/*
 * Turns a score file into MusicXML text, either by passing plain bytes through or by unpacking the
 * root file of a zip container. A path goes through readScoreXml to extractScoreXml, which looks
 * at the first bytes and hands a zip to extractFromZip. There the container description is read
 * first, then the root file it names, both through readMember. Failures travel back as ErrorCode
 * values.
 */
#include "TnContainer.h"

#include "TnErrors.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>

namespace tn {

namespace {

bool isZip(const QByteArray& bytes)
{
    return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

// One member of the open archive, at most MAX_SCORE_BYTES unpacked.
int readMember(QuaZip& zip, const QString& sName, QByteArray& out)
{
    // An exact match of the name wins; the second lookup ignores case, so "meta-inf/Container.xml"
    // is found too.
    if (!zip.setCurrentFile(sName, QuaZip::csSensitive) && !zip.setCurrentFile(sName, QuaZip::csInsensitive))
        return ERR_NO_ROOT;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return ERR_ZIP;
    out.clear();
    char buf[65536];
    for (;;) {
        const qint64 n = file.read(buf, sizeof(buf));
        if (n < 0) {
            file.close();
            return ERR_ZIP;
        }
        if (n == 0)
            break;
        // Counted on the bytes really unpacked and before they are appended, so out stays within
        // the limit whatever size the archive declares.
        if (out.size() + n > MAX_SCORE_BYTES) {
            file.close();
            return ERR_TOO_LARGE;
        }
        out.append(buf, int(n));
    }
    // The zip library compares the checksum when a fully read member is closed, so the error state
    // is asked for once before close() and again after it.
    const bool bCrcOk = file.getZipError() == UNZ_OK;
    file.close();
    return (bCrcOk && file.getZipError() == UNZ_OK) ? OK : ERR_ZIP;
}

// The first MusicXML root file named by META-INF/container.xml (a root file
// with another media type, such as a PDF, is passed over).
int findRootFile(const QByteArray& container, QString& sRoot)
{
    QXmlStreamReader xml(container);
    QString sFirst;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("rootfile")) {
            const QString sPath = xml.attributes().value(QStringLiteral("full-path")).toString();
            const QString sType = xml.attributes().value(QStringLiteral("media-type")).toString();
            if (sPath.isEmpty())
                continue;
            if (sType.isEmpty() || sType.contains(QLatin1String("musicxml"))) {
                sRoot = sPath;
                return OK;
            }
            if (sFirst.isEmpty())
                sFirst = sPath;
        }
    }
    // The loop also ends on a parse error, so that case is told apart here. A usable entry met
    // before the error has already been returned.
    if (xml.hasError())
        return ERR_XML;
    // Fallback when the entries carry other media types: the first path counts if it ends in
    // "xml", so "score.xml" passes and "score.pdf" gives ERR_NO_ROOT.
    if (sFirst.isEmpty() || !sFirst.endsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return ERR_NO_ROOT;
    sRoot = sFirst;
    return OK;
}

int extractFromZip(const QByteArray& bytes, QByteArray& xml)
{
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return ERR_ZIP;
    QByteArray container;
    int nErr = readMember(zip, QStringLiteral("META-INF/container.xml"), container);
    QString sRoot;
    if (nErr == OK) {
        nErr = findRootFile(container, sRoot);
    } else if (nErr == ERR_NO_ROOT) {
        // No container description: a single MusicXML file at the top level
        // is taken as the root file.
        const QStringList names = zip.getFileNameList();
        for (const QString& s : names) {
            if (!s.contains(QLatin1Char('/')) && (s.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
                                                  s.endsWith(QLatin1String(".musicxml"), Qt::CaseInsensitive))) {
                // Two candidates leave no way to choose between them, so the archive counts as
                // having no root.
                if (!sRoot.isEmpty())
                    return ERR_NO_ROOT;
                sRoot = s;
            }
        }
        nErr = sRoot.isEmpty() ? ERR_NO_ROOT : OK;
    }
    if (nErr == OK)
        nErr = readMember(zip, sRoot, xml);
    zip.close();
    return nErr;
}

} // namespace

int extractScoreXml(const QByteArray& fileBytes, QByteArray& xml)
{
    xml.clear();
    if (fileBytes.size() > MAX_SCORE_BYTES)
        return ERR_TOO_LARGE;
    if (isZip(fileBytes))
        return extractFromZip(fileBytes, xml);
    xml = fileBytes;
    return OK;
}

int readScoreXml(const QString& sPath, QByteArray& xml)
{
    xml.clear();
    QFile file(sPath);
    if (sPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return ERR_FILE_READ;
    // Tested before readAll(), so an oversized file is refused without being brought into memory.
    if (file.size() > MAX_SCORE_BYTES)
        return ERR_TOO_LARGE;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ERR_FILE_READ;
    return extractScoreXml(bytes, xml);
}

} // namespace tn
