/*
 * Turns the error string of a Qt file into a reason in the program's language and writes whole
 * files that report such a reason. fileErrorReason looks the string up in two tables and falls
 * back to a general sentence with the string as its detail. writeWholeFile sends the bytes through
 * writeUpTo and asks writeFailureReason when they fall short, so its caller gets either a complete
 * file or a reason.
 */
#include "FileErrorText.h"

#include "ErrorDetail.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <cerrno>

namespace {

// The text is only marked for translation here; fileErrorReason translates it at each call, so a
// table built before the translators are installed does no harm.
struct CReason
{
    int nErrno;
    const char* szText;
};

// Qt builds a file's error text from errno (qt_error_string); the text
// tells which errno it was.
const CReason REASONS[] = {
    {ENOENT, QT_TRANSLATE_NOOP("FileErrorText", "Der Ordner oder die Datei existiert nicht.")},
    {EACCES, QT_TRANSLATE_NOOP("FileErrorText", "Zugriff verweigert.")},
    {EPERM, QT_TRANSLATE_NOOP("FileErrorText", "Zugriff verweigert.")},
    {ENOSPC, QT_TRANSLATE_NOOP("FileErrorText", "Auf dem Datenträger ist kein Platz mehr frei.")},
    {EDQUOT, QT_TRANSLATE_NOOP("FileErrorText", "Ihr Speicherkontingent ist erschöpft.")},
    {EFBIG, QT_TRANSLATE_NOOP("FileErrorText", "Die Datei ist zu groß.")},
    {EROFS, QT_TRANSLATE_NOOP("FileErrorText", "Der Datenträger ist schreibgeschützt.")},
    {EISDIR, QT_TRANSLATE_NOOP("FileErrorText", "Der Pfad ist ein Ordner.")},
    {ENOTDIR, QT_TRANSLATE_NOOP("FileErrorText", "Ein Teil des Pfads ist kein Ordner.")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("FileErrorText", "Der Dateiname ist zu lang.")},
    {EMFILE, QT_TRANSLATE_NOOP("FileErrorText", "Zu viele Dateien sind geöffnet.")},
    {EIO, QT_TRANSLATE_NOOP("FileErrorText", "Ein-/Ausgabefehler des Datenträgers.")},
};

// Texts that Qt gives untranslated where no errno is at hand.
const struct
{
    const char* szQt;
    const char* szText;
} QT_TEXTS[] = {
    {"file to open is a directory", QT_TRANSLATE_NOOP("FileErrorText", "Der Pfad ist ein Ordner.")},
    {"Unknown error", QT_TRANSLATE_NOOP("FileErrorText", "Unbekannter Fehler.")},
};

} // namespace

QString fileErrorReason(const QFileDevice& file)
{
    const QString sQt = file.errorString();
    for (const CReason& r : REASONS) {
        // The whole string must match: a known reason with other words around it passes both
        // tables and ends up as the detail.
        if (sQt == qt_error_string(r.nErrno))
            return QCoreApplication::translate("FileErrorText", r.szText);
    }
    for (const auto& t : QT_TEXTS) {
        if (sQt == QLatin1String(t.szQt))
            return QCoreApplication::translate("FileErrorText", t.szText);
    }
    // The system's own words (in the system's language, not the program's).
    return QCoreApplication::translate("FileErrorText", "Das System meldet einen Fehler.") + errorDetail(sQt);
}

QString writeFailureReason(QFileDevice& file)
{
    if (file.error() == QFileDevice::NoError) {
        // The one byte written is the literal's terminating zero. It serves only to make the
        // system state its error, so the file's content is no longer of use after this call.
        file.write("", 1);
        file.flush();
    }
    return fileErrorReason(file);
}

qint64 writeUpTo(QFileDevice& file, const QByteArray& bytes)
{
    qint64 nDone = 0;
    while (nDone < bytes.size()) {
        // If the system takes 600 of 1000 bytes, the next round offers the remaining 400 from
        // offset 600.
        const qint64 n = file.write(bytes.constData() + nDone, bytes.size() - nDone);
        // Stopping at 0 as well as at -1 keeps a device that takes nothing from looping forever.
        if (n <= 0)
            break;
        nDone += n;
    }
    return nDone;
}

bool writeWholeFile(const QString& sPath, const QByteArray& bytes, QString& sReason)
{
    // Unbuffered: a write that falls short shows at once, with its reason.
    QSaveFile file(sPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        sReason = fileErrorReason(file);
        return false;
    }
    const qint64 nDone = writeUpTo(file, bytes);
    if (nDone < bytes.size()) {
        // The reason has to be fetched before cancelWriting, which sets an error of its own on the
        // file.
        sReason = writeFailureReason(file);
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    if (!file.commit()) {
        sReason = fileErrorReason(file);
        return false;
    }
    return true;
}
