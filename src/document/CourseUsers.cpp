// The course users of CCourse: their folders, and the export and import of
// a user's progress.

#include "Course.h"

#include "Archive.h"
#include "BackgrWorkProt.h"
#include "CourseManager.h"
#include "FileTools.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <set>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString INVALID_USER_CHARS = QStringLiteral("\\/:*?\"<>|");

// Only a plain name written by an export may come back: it must name a file
// directly inside the new user's folder.
bool isPlainFileName(const QString& sName)
{
    return !sName.isEmpty() && sName != "." && sName != ".." && !sName.contains('/') && !sName.contains('\\') &&
           !sName.contains(QChar(0)) && !QDir::isAbsolutePath(sName);
}

} // namespace

bool CCourse::seemsValidUserName(const QString& sName)
{
    // A name beginning with a dot ("." and ".." among them) would be a
    // hidden folder: the user list would never show it, so it could be
    // neither chosen nor removed.
    // Half of a surrogate pair alone (not valid UTF-16) has no file name of
    // its own: it would become "?" on the disk.
    if (sName.isEmpty() || sName.startsWith('.') || !sName.isValidUtf16())
        return false;
    return std::none_of(sName.begin(), sName.end(), [](QChar c) { return INVALID_USER_CHARS.contains(c); });
}

void CCourse::getUserList(std::vector<QString>& vUsers)
{
    // Without QDir::Hidden the listing leaves out names that begin with a dot.
    const QStringList list = QDir(m_sUserRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    vUsers.assign(list.begin(), list.end());
    std::sort(vUsers.begin(), vUsers.end()); // by UTF-16 code units
    if (vUsers.empty()) {
        const QString sDefault = tr("Standard");
        QDir().mkpath(userDir(sDefault));
        vUsers.push_back(sDefault);
    }
}

bool CCourse::isOpenExUser(const QString& sUser) const
{
    return m_pManager && m_pManager->getOpenExCourse() == this && m_pManager->getOpenEx().m_sUser == sUser;
}

std::vector<QString> CCourse::listUserFiles(const QString& sDir)
{
    const QStringList list = QDir(sDir).entryList(QDir::Files, QDir::Name);
    return std::vector<QString>(list.begin(), list.end());
}

bool CCourse::deleteUserFolder(const QString& sDir)
{
    // By the names' bytes: Qt's listings leave out names that are not valid
    // UTF-8, and such a file would keep the folder.
    const QByteArray dirPath = QFile::encodeName(sDir);
    if (DIR* pDir = opendir(dirPath.constData())) {
        while (const dirent* pEntry = readdir(pDir)) {
            const QByteArray path = dirPath + '/' + pEntry->d_name;
            struct stat st;
            if (lstat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
                unlink(path.constData());
        }
        closedir(pDir);
    }
    return rmdir(dirPath.constData()) == 0;
}

bool CCourse::isListedUser(const QString& sUser) const
{
    return !sUser.isEmpty() && QDir(m_sUserRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot).contains(sUser);
}

bool CCourse::addUser(const QString& sName, QString& sErr)
{
    if (!seemsValidUserName(sName)) {
        sErr = tr("Fehler: Der Benutzername enthält ungültige Zeichen. Es können nur Zeichen "
                  "verwendet werden, die in Dateinamen erlaubt sind.");
        return false;
    }
    if (QDir(userDir(sName)).exists()) {
        sErr = tr("Fehler: Es existiert bereits ein Benutzer mit diesem Namen.");
        return false;
    }
    if (!QDir().mkpath(userDir(sName))) {
        sErr = tr("Fehler: Ein Benutzer mit diesem Namen konnte nicht angelegt werden. Es können nur "
                  "Zeichen verwendet werden, die in Dateinamen erlaubt sind.");
        return false;
    }
    return true;
}

bool CCourse::removeUser(const QString& sName, QString& sErr)
{
    // A folder of the list goes even where its name could not be given to a
    // new user; no other name leads out of the user root.
    const bool bListed = isListedUser(sName);
    if (!bListed && !seemsValidUserName(sName)) {
        sErr = tr("Fehler: Ungültiger Benutzername.");
        return false;
    }
    if (isOpenExUser(sName)) {
        sErr = tr("Fehler: Der Benutzer kann momentan nicht gelöscht werden, weil noch eine Übung "
                  "dieses Benutzers geöffnet ist.");
        return false;
    }
    if (!bListed) {
        sErr = tr("Fehler: Es existiert kein Benutzer mit diesem Namen.");
        return false;
    }
    const bool bRemoved = deleteUserFolder(userDir(sName));
    forgetCache();
    if (!bRemoved) {
        sErr = tr("Fehler: Der Benutzer konnte nicht vollständig gelöscht werden.");
        return false;
    }
    return true;
}

bool CCourse::renameUser(const QString& sOldName, const QString& sNewName, QString& sErr)
{
    if (!seemsValidUserName(sOldName)) {
        sErr = tr("Fehler: Ungültiger alter Benutzername.");
        return false;
    }
    if (!seemsValidUserName(sNewName)) {
        sErr = tr("Fehler: Der neue Benutzername enthält ungültige Zeichen. Es können nur Zeichen "
                  "verwendet werden, die in Dateinamen erlaubt sind.");
        return false;
    }
    if (isOpenExUser(sOldName)) {
        sErr = tr("Fehler: Der Benutzer kann momentan nicht umbenannt werden, weil noch eine Übung "
                  "dieses Benutzers geöffnet ist.");
        return false;
    }
    if (!QDir(userDir(sOldName)).exists()) {
        sErr = tr("Fehler: Es existiert kein Benutzer mit dem alten Namen.");
        return false;
    }
    if (QDir(userDir(sNewName)).exists()) {
        sErr = tr("Fehler: Es existiert bereits ein Benutzer mit diesem Namen.");
        return false;
    }
    if (!QDir(m_sUserRoot).rename(sOldName, sNewName)) {
        sErr = tr("Fehler: Der Benutzer konnte nicht umbenannt werden. Es können nur Zeichen "
                  "verwendet werden, die in Dateinamen erlaubt sind.");
        return false;
    }
    forgetCache();
    return true;
}

bool CCourse::getUserExportSize(const QString& sUser, int& nBytes, QString& sErr)
{
    if (!seemsValidUserName(sUser)) {
        sErr = tr("Fehler: Ungültiger Benutzername.");
        return false;
    }
    if (!QDir(userDir(sUser)).exists()) {
        sErr = tr("Fehler: Es existiert kein Benutzer mit diesem Namen.");
        return false;
    }
    const std::vector<QString> vFiles = listUserFiles(userDir(sUser));
    if (vFiles.empty()) {
        sErr = tr("Fehler: Für diesen Benutzer gibt es keinen Übungsinhalt, der sich exportieren ließe.");
        return false;
    }
    qint64 nSum = 0;
    for (const QString& sFile : vFiles)
        nSum += QFileInfo(userDir(sUser) + "/" + sFile).size();
    nBytes = static_cast<int>(std::min<qint64>(nSum, INT_MAX));
    return true;
}

bool CCourse::exportUser(const QString& sUser, const QString& sPath, QString& sErr, CBackgrWorkProt* pProt)
{
    int nBytes = 0;
    if (!getUserExportSize(sUser, nBytes, sErr))
        return false;
    const std::vector<QString> vFiles = listUserFiles(userDir(sUser));

    // The file appears at sPath only when it was written whole and synced;
    // a failed or cancelled export leaves no partial file behind.
    QSaveFile file(sPath);
    if (!file.open(QIODevice::WriteOnly)) {
        sErr = tr("Fehler beim Öffnen der Datei '%1'.").arg(sPath);
        return false;
    }
    QDataStream stream(&file);
    CArchive ar(&stream, true, true);
    serInt32O(ar, m_nFileMagic);
    serInt32O(ar, m_nFileVersion);
    stream.setVersion(12);
    serInt32O(ar, 12);
    serStringO(ar, courseId());
    serStringO(ar, sUser);
    serInt32O(ar, static_cast<int>(vFiles.size()));

    const int n = static_cast<int>(vFiles.size());
    for (int i = 0; i < n; ++i) {
        const QString& sName = vFiles[static_cast<size_t>(i)];
        serStringO(ar, sName);
        const QString sFilePath = userDir(sUser) + "/" + sName;
        std::vector<unsigned char> vBuf;
        if (!readFileToBuf(sFilePath, vBuf)) {
            sErr = tr("Fehler beim Lesen der Datei '%1'.").arg(sFilePath);
            file.cancelWriting();
            return false;
        }
        serializeVecBYTE(ar, vBuf);
        if (stream.status() != QDataStream::Ok) {
            sErr = tr("Fehler beim Schreiben der Exportdatei.");
            file.cancelWriting();
            return false;
        }
        if (pProt && !pProt->exchangeInfo(double(i + 1) / n)) {
            sErr.clear();
            file.cancelWriting();
            return false;
        }
    }
    if (stream.status() != QDataStream::Ok || !file.commit()) {
        sErr = tr("Fehler beim Schreiben der Exportdatei.");
        return false;
    }
    return true;
}

// Opens an export file and reads its header up to the file count, with the
// texts of every refusal; the stream then stands before the first file.
bool CCourse::readImportHeader(QFile& file, QDataStream& stream, QString& sUser, int& nFiles, QString& sErr)
{
    if (!file.open(QIODevice::ReadOnly)) {
        sErr = tr("Fehler beim Öffnen der Datei '%1'.").arg(file.fileName());
        return false;
    }
    stream.setDevice(&file);
    CArchive ar(&stream, false, true);
    int nMagic = 0, nVersion = 0, nStreamVersion = 0;
    serInt32(ar, nMagic);
    if (nMagic != m_nFileMagic || stream.status() != QDataStream::Ok) {
        sErr = tr("Fehler beim Öffnen der Datei '%1': Unbekanntes Dateiformat.").arg(file.fileName());
        return false;
    }
    serInt32(ar, nVersion);
    serInt32(ar, nStreamVersion);
    if (nVersion > m_nFileVersion || nStreamVersion > QDataStream().version()) {
        sErr = tr("Fehler: Die Importdatei kann nicht geladen werden, da sie mit einer neueren "
                  "Programmversion erstellt wurde. Besorgen Sie sich die aktuelle Programmversion, "
                  "um diese Datei zu importieren.");
        return false;
    }
    stream.setVersion(nStreamVersion);
    QString sId;
    serString(ar, sId);
    if (sId != courseId()) {
        sErr = tr("Fehler: Die Datei enthält den Übungsstand einer anderen Kursart.");
        return false;
    }
    serString(ar, sUser);
    nFiles = 0;
    serInt32(ar, nFiles);
    // A header cut short would otherwise give an empty user and success. An
    // export always holds the progress file, so no files at all is damage too.
    if (stream.status() != QDataStream::Ok || nFiles < 1) {
        sErr = tr("Fehler beim Lesen der Importdatei.");
        return false;
    }
    return true;
}

bool CCourse::getImportUser(const QString& sPath, QString& sUser, QString& sErr)
{
    QFile file(sPath);
    QDataStream stream;
    int nFiles = 0;
    return readImportHeader(file, stream, sUser, nFiles, sErr);
}

bool CCourse::importUser(const QString& sNewUser, const QString& sPath, QString& sErr, CBackgrWorkProt* pProt)
{
    QFile file(sPath);
    QDataStream stream;
    QString sStoredUser;
    int n = 0;
    if (!readImportHeader(file, stream, sStoredUser, n, sErr))
        return false;
    if (!addUser(sNewUser, sErr))
        return false;

    CArchive ar(&stream, false, true);
    // Every file takes at least its name's and its content's int32 counts.
    ar.canLoadCount(n, 8);

    std::set<QString> written;
    bool bOk = stream.status() == QDataStream::Ok;
    if (!bOk)
        sErr = tr("Fehler beim Lesen der Importdatei.");
    for (int i = 0; bOk && i < n; ++i) {
        QString sName;
        std::vector<unsigned char> vBuf;
        serString(ar, sName);
        serializeVecBYTE(ar, vBuf);
        // A name that could reach outside the user's folder, or name a file
        // twice, is damage like a short file.
        if (stream.status() != QDataStream::Ok || !isPlainFileName(sName) || !written.insert(sName).second) {
            sErr = tr("Fehler beim Lesen der Importdatei.");
            bOk = false;
        } else if (!writeFileFromBuf(userDir(sNewUser) + "/" + sName, vBuf)) {
            sErr = tr("Fehler beim Schreiben der Datei '%1'.").arg(userDir(sNewUser) + "/" + sName);
            bOk = false;
        } else if (pProt && !pProt->exchangeInfo(double(i + 1) / n)) {
            sErr.clear();
            bOk = false;
        }
    }
    if (!bOk) {
        // Not through removeUser: the new user must go even if an open
        // exercise happens to name it.
        deleteUserFolder(userDir(sNewUser));
    }
    // The folder's progress file changed behind the cache, which may hold
    // the name from before (asked for while no such user existed): read
    // afresh, so that the imported progress shows and is never saved over.
    forgetCache();
    return bOk;
}
