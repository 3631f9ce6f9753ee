// The kernel's fixed values, the settings store of this version and its
// migration from earlier builds, the languages and the version text.

#include "Kernel.h"

#include "ConfigSound.h"
#include "DamagedFile.h"
#include "Err.h"
#include "SettingsFormat.h"
#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace {

// The module folder's language files; read before a kernel exists.
QString languageDirName()
{
    return QStringLiteral("language");
}

QString distribFile()
{
    return languageDirName() + QStringLiteral("/distrib.ini");
}

std::vector<QString> suppDistribLanguages()
{
    return {QStringLiteral("de"), QStringLiteral("gb"), QStringLiteral("us"), QStringLiteral("un")};
}

} // namespace

// Fills the fixed values that the other settings methods build on; it must run before them.
void CKernel::initConstants()
{
    m_sLanguageDirName = languageDirName();
    m_sDistribFile = distribFile();

    m_vSuppGuiLanguages = {QStringLiteral("de"), QStringLiteral("en")};
    m_vSuppGuiLanguageNames = {QStringLiteral("Deutsch"), QStringLiteral("English")};
    m_vSuppDistribLanguages = suppDistribLanguages();

    m_nVersionMajor = 1;
    m_nVersionMinor = 1;
    m_nVersionBuild = 6;
    m_nVersionSubBuild = 0;
    m_sOrganisation = QStringLiteral("miradon-software");
    m_sOrganisationDomain = QStringLiteral("miradon-software.com");
    // Needs the version numbers set above: major version 1 gives "sorvanta.1", the name of the
    // settings store.
    m_sApplication = QStringLiteral("sorvanta.") + getVersionStr(1);
    m_sKeyFirstStart = QStringLiteral("kernel/firstStart");
    m_sKeyLanguage = QStringLiteral("kernel/language");
    m_sKeyConfig = QStringLiteral("kernel/config");
    m_sKeyRecogProfiles = QStringLiteral("kernel/recogProfiles");
    m_sKeyDisplayProfiles = QStringLiteral("kernel/displayProfiles");
    m_sKeyTickSecsMode = QStringLiteral("kernel/tickSecsMode");
    m_nConfigVersion = 2;
    m_nRecogProfilesVersion = 1;
    m_nDisplayProfilesVersion = 1;
    // fileOpen and isProjectFile compare a file's first four bytes with this value; changing it
    // would shut out every existing project.
    m_nFileMagic = 0x23057801;
    // Written into each saved project; fileOpen refuses files with a higher number.
    m_nFileVersion = 3;
    m_nCourseFileMagic = 0x23057802;
    m_nCourseFileVersion = 1;

    const QString sLocation = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (sLocation.isEmpty())
        ERR(QStringLiteral("CKernel::CKernel - Can't retrieve data-location-dir"));
    // mkpath creates missing parent folders too and also succeeds when the folder is already
    // there.
    m_sDataDir = sLocation + QStringLiteral("/miradon-software/Sorvanta");
    if (!QDir().mkpath(m_sDataDir))
        ERR(QStringLiteral("CKernel::CKernel - Can't create app-data-dir"));

    m_sWizardCalibrFile = QStringLiteral("sounds/SoundWizardWaveOutCalibr22050.bin");
    m_sCoursesDir = QStringLiteral("courses");
    m_sDesiredGuiLanguage.clear();
}

void CKernel::migrateSettings()
{
    // Stops a build whose minor version was raised until the list of older stores below has been
    // adapted to it.
    if (getVersionStr(2) != QLatin1String("1.1"))
        ERR(QStringLiteral("CKernel::CKernel - Must be adapted"));
    // A QSettings object made without arguments finds its store through these names, so they must
    // be set before the first one below.
    QCoreApplication::setOrganizationName(m_sOrganisation);
    QCoreApplication::setOrganizationDomain(m_sOrganisationDomain);
    QCoreApplication::setApplicationName(m_sApplication);

    // Earlier builds of this major version kept their own stores; the newest
    // one with real content is copied once, at the first start of this one.
    // Later starts copy nothing, so they need not read the older stores.
    if (!QSettings().value(m_sKeyFirstStart, true).toBool())
        return;
    const QString sMajor = getVersionStr(1);
    // Turns "sorvanta.1" into "sorvanta.1.1" and "sorvanta.1.0", newest first. replace() changes
    // every occurrence of the major number, so the rest of the application name must not contain
    // it.
    const QString sOlder[2] = {QString(m_sApplication).replace(sMajor, QStringLiteral("1.1")),
                               QString(m_sApplication).replace(sMajor, QStringLiteral("1.0"))};
    for (const QString& sApp : sOlder) {
        // The older stores are opened in the default format in force at this point, which
        // checkSettingsRead sets.
        QSettings old(QSettings::defaultFormat(), QSettings::UserScope, m_sOrganisation, sApp);
        // Without this, values from organisation-wide or system-wide stores would appear among the
        // keys and make an empty store look filled.
        old.setFallbacksEnabled(false);
        const QStringList keys = old.allKeys();
        // A store with no key or a single one does not count as real content; the next older one
        // is tried.
        if (keys.size() < 2)
            continue;
        QSettings settings;
        if (settings.value(m_sKeyFirstStart, true).toBool()) {
            for (const QString& sKey : keys) {
                // The firstStart key is copied like the others, so an older store that holds false
                // there also ends the first start of this one.
                if (sKey != QLatin1String("."))
                    settings.setValue(sKey, old.value(sKey));
            }
        }
        // Only one store is taken over, so values of 1.0 never mix with those of 1.1.
        break;
    }
}

// Returns "de" or "en" and hands out the finer distribution language on request: "us" in the file
// gives "us" there and "en" as the result.
QString CKernel::readGuiLanguage(const QString& sModuleDir, QString* psDistribLanguage)
{
    // The distribution file alone decides the GUI language of a run.
    const QString sDistrib = QDir(sModuleDir).filePath(distribFile());
    QString sLang;
    if (QFileInfo(sDistrib).isFile())
        sLang = QSettings(sDistrib, QSettings::IniFormat).value(QStringLiteral("language")).toString();
    const std::vector<QString> vSupp = suppDistribLanguages();
    // A missing file, a missing entry and an unknown code such as "fr" all end up as German.
    if (std::find(vSupp.begin(), vSupp.end(), sLang) == vSupp.end())
        sLang = QStringLiteral("de");
    if (psDistribLanguage)
        *psDistribLanguage = sLang;
    return sLang == QLatin1String("de") ? QStringLiteral("de") : QStringLiteral("en");
}

// Needs the module folder and the values of initConstants.
void CKernel::initLanguages()
{
    m_sGuiLanguage = readGuiLanguage(m_sModuleDir, &m_sDistribLanguage);

    // The user's stored wish is kept apart from the language of this run and does not change it; a
    // value other than "de" or "en" counts as no wish.
    const QString sDesired = QSettings().value(m_sKeyLanguage).toString();
    m_sDesiredGuiLanguage = sDesired == QLatin1String("de") || sDesired == QLatin1String("en") ? sDesired : QString();

    // Language-dependent files (the tutorial videos) come from the GUI
    // language's folder, else from the first that exists.
    const QDir module(m_sModuleDir);
    auto hasFolder = [&](const QString& s) { return module.exists(m_sLanguageDirName + QLatin1Char('/') + s); };
    // Stays in force when no language folder exists at all, so the path from getLanguageDir need
    // not exist.
    m_sLanguageDirLanguage = m_sGuiLanguage;
    if (!hasFolder(m_sGuiLanguage)) {
        for (const QString& s : m_vSuppGuiLanguages) {
            if (hasFolder(s)) {
                m_sLanguageDirLanguage = s;
                break;
            }
        }
    }
    m_bInternatTones = m_sGuiLanguage == QLatin1String("en");
}

// The language handed out is that of the folder, which can differ from the GUI language when
// initLanguages had to fall back.
QString CKernel::getLanguageDir(QString* psLanguage) const
{
    if (psLanguage)
        *psLanguage = m_sLanguageDirLanguage;
    return QDir(m_sModuleDir).filePath(m_sLanguageDirName + QLatin1Char('/') + m_sLanguageDirLanguage);
}

QString CKernel::getVersionStr(int nDetail) const
{
    if (nDetail <= 1)
        return QString::number(m_nVersionMajor);
    if (nDetail == 2)
        return QStringLiteral("%1.%2").arg(m_nVersionMajor).arg(m_nVersionMinor);
    if (nDetail == 3)
        return QStringLiteral("%1.%2 - %3")
            .arg(m_nVersionMajor)
            .arg(m_nVersionMinor)
            .arg(m_nVersionBuild, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1.%2.%3.%4")
        .arg(m_nVersionMajor)
        .arg(m_nVersionMinor)
        .arg(m_nVersionBuild)
        .arg(m_nVersionSubBuild);
}

// Sets up access to the settings store and checks its file. A damaged file does not stop the
// start: it leaves a notice for takeSettingsNotice.
void CKernel::checkSettingsRead()
{
    // The application's name decides the store's file, its format how it
    // is written.
    QCoreApplication::setOrganizationName(m_sOrganisation);
    QCoreApplication::setOrganizationDomain(m_sOrganisationDomain);
    QCoreApplication::setApplicationName(m_sApplication);
    // Must come before the first QSettings object without arguments, which takes its format from
    // here.
    QSettings::setDefaultFormat(settingsStoreFormat());
    QString sReason;
    const ESettingsFileState state = checkSettingsFile(m_sKeyFirstStart, sReason);
    if (state == ESettingsFileState::OK)
        return;
    // QSettings has read what it could; the next change writes only that.
    const QString sFile = QDir::toNativeSeparators(QSettings().fileName());
    QString sCopyReason;
    // The copy has to be made before anything is written, because a write would replace the part
    // that could not be read.
    const QString sCopy = keepDamagedCopy(QSettings().fileName(), sCopyReason);
    if (sCopy.isEmpty()) {
        m_sSettingsNotice = tr("Die Einstellungen in '%1' können nicht ganz gelesen werden:\n%2\n\nDie Datei kann "
                               "nicht aufbewahrt werden (%3). Was sich lesen ließ, wird verwendet; alle übrigen "
                               "Einstellungen haben wieder ihre Grundwerte.")
                                .arg(sFile, sReason, sCopyReason);
        return;
    }
    m_sSettingsNotice = tr("Die Einstellungen in '%1' können nicht ganz gelesen werden:\n%2\n\nDie Datei wurde "
                           "als '%3' aufbewahrt. Was sich lesen ließ, wird verwendet; alle übrigen Einstellungen "
                           "haben wieder ihre Grundwerte.")
                            .arg(sFile, sReason, QDir::toNativeSeparators(sCopy));
}

// Tests early whether settings can be stored, so that the user learns of it before making changes.
void CKernel::checkSettingsWrite()
{
    QSettings settings;
    settings.sync();
    QString sReason = settingsWriteFailure();
    // The status is the second source: it catches a failed access for which no reason was found.
    if (sReason.isEmpty() && settings.status() == QSettings::AccessError)
        sReason = tr("Unbekannter Fehler.");
    if (sReason.isEmpty())
        return;
    // Keeps storeSettings from reporting the same failure again at the end.
    m_bSettingsWriteTold = true;
    // A notice from checkSettingsRead may still be waiting; the new text is added after a blank
    // line instead of replacing it.
    if (!m_sSettingsNotice.isEmpty())
        m_sSettingsNotice += QStringLiteral("\n\n");
    m_sSettingsNotice += tr("Die Einstellungen können nicht in '%1' gespeichert werden:\n%2\n\nÄnderungen der "
                            "Einstellungen gehen am Ende des Programms verloren.")
                             .arg(QDir::toNativeSeparators(settings.fileName()), sReason);
}

// Hands the notice out once; the swap leaves the member empty, so a second call returns nothing to
// show.
QString CKernel::takeSettingsNotice()
{
    QString s;
    s.swap(m_sSettingsNotice);
    return s;
}

// Only sets the values; storeSettings makes sure they reach the file. The sound configuration must
// exist.
void CKernel::writeSettings()
{
    QSettings settings;
    settings.setValue(m_sKeyLanguage, m_sDesiredGuiLanguage);
    settings.setValue(m_sKeyConfig, m_pConfigSound->toSettingsValue());
}

// Returns false only for a failure not yet told, with the text in m_sLastError. True can therefore
// also mean that the user already knows of the failed write.
bool CKernel::storeSettings()
{
    // Without the recognition settings manager nothing new is set, and only pending changes are
    // synced.
    if (m_pRecogSettManag)
        writeSettings();
    QSettings settings;
    // QSettings objects of one store share their data within the process, so this sync also writes
    // what writeSettings set through its own object.
    settings.sync();
    // The store writes whole or not at all, and tells a failed write
    // (SettingsFormat.h).
    const bool bWritten = settings.status() != QSettings::AccessError;
    if (bWritten || m_bSettingsWriteTold)
        return true;
    m_bSettingsWriteTold = true;
    // The write failed: a larger try finds the reason where the file was cut.
    QString sReason = settingsWriteFailure(1 << 20);
    if (sReason.isEmpty())
        sReason = tr("Unbekannter Fehler.");
    m_sLastError = tr("Die Einstellungen können nicht in '%1' gespeichert werden:\n%2\n\nDie Änderungen der "
                      "Einstellungen in diesem Programmlauf gehen verloren.")
                       .arg(QDir::toNativeSeparators(settings.fileName()), sReason);
    return false;
}
