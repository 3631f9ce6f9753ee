// The course description and the progress cache of CCourse.

#include "Course.h"

#include "Archive.h"
#include "CourseManager.h"
#include "DamagedFile.h"
#include "Err.h"
#include "FileErrorText.h"

#include <QDataStream>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

CCourse::CCourse(CCourseManager* pManager, const QString& sXmlPath, const CCourseSpecialBehav& behav,
                 const QString& sResDir, const QString& sUserRoot, int nFileMagic, int nFileVersion)
    : m_sCacheFile("content.inf")
    , m_nCacheVersion(1)
    , m_sProjSuffix(".prj")
    , m_nFileMagic(nFileMagic)
    , m_nFileVersion(nFileVersion)
    , m_pManager(pManager)
    , m_specialBehav(behav)
    , m_sResDir(sResDir)
    , m_sUserRoot(sUserRoot)
{
    readDescription(sXmlPath);
    QDir().mkpath(m_sUserRoot); // a failure shows later in the user operations
}

// The XML is compiled into the program, so every fault is a fault of the build.
void CCourse::readDescription(const QString& sXmlPath)
{
    // Puts the exercises of all chapters into one list, in document order, and stores for each
    // chapter its first and last index there, both inclusive. Chapters with 3 and 2 exercises get
    // the ranges 0..2 and 3..4.
    QFile file(sXmlPath);
    if (!file.open(QIODevice::ReadOnly))
        ERR("CCourse::CCourse - Can't read XML file");
    QDomDocument doc;
    if (!doc.setContent(&file))
        ERR("CCourse::CCourse - Invalid XML file");

    // Only "chapter" children of the root and their "exercise" children count.
    for (QDomElement elChapter = doc.documentElement().firstChildElement("chapter"); !elChapter.isNull();
         elChapter = elChapter.nextSiblingElement("chapter")) {
        const int nChapter = static_cast<int>(m_vChapters.size());
        CCourseChapter chapter;
        chapter.m_sDesc = elChapter.attribute("desc");
        chapter.m_sInfo = elChapter.attribute("info");
        m_vChapters.push_back(chapter);

        const int nFirst = static_cast<int>(m_vExercises.size());
        for (QDomElement elEx = elChapter.firstChildElement("exercise"); !elEx.isNull();
             elEx = elEx.nextSiblingElement("exercise")) {
            CCourseExercise ex;
            ex.m_sName = elEx.attribute("name");
            if (ex.m_sName.isEmpty())
                ERR("CCourse::CCourse - exercise name is invalid");
            ex.m_sFile = elEx.attribute("file");
            // completeBaseName drops the folder and just the last suffix, so "a/b.c.xml" gives
            // "b.c". This name is the key of the stored progress and the stem of the user's
            // project file.
            ex.m_sBaseName = QFileInfo(ex.m_sFile).completeBaseName();
            if (ex.m_sBaseName.isEmpty())
                ERR("CCourse::CCourse - exercise file is invalid");
            ex.m_nChapter = nChapter;
            m_vExercises.push_back(ex);
        }
        const int nLast = static_cast<int>(m_vExercises.size()) - 1;
        if (nLast < nFirst)
            ERR("CCourse::CCourse - Chapter without any exercise");
        m_vChapterFirst.push_back(nFirst);
        m_vChapterLast.push_back(nLast);
    }
    if (m_vExercises.empty())
        ERR("CCourse::CCourse - There is no exercise");
}

void CCourse::getChapterExercises(int nChapter, int& nFirst, int& nLast) const
{
    if (nChapter < 0 || nChapter >= static_cast<int>(m_vChapters.size()))
        ERR("CCourse::getChapterExercises - Invalid chapter");
    nFirst = m_vChapterFirst[static_cast<size_t>(nChapter)];
    nLast = m_vChapterLast[static_cast<size_t>(nChapter)];
}

int CCourse::getChapterExCount(int nChapter) const
{
    int nFirst = 0, nLast = 0;
    getChapterExercises(nChapter, nFirst, nLast);
    return nLast - nFirst + 1;
}

// Searches by base name; the first match wins if two exercises share one. On a miss ex is reset,
// so no old values stay in the caller's object.
bool CCourse::getExercise(const QString& sBaseName, CCourseExercise& ex) const
{
    for (const CCourseExercise& e : m_vExercises) {
        if (e.m_sBaseName == sBaseName) {
            ex = e;
            return true;
        }
    }
    ex = CCourseExercise();
    return false;
}

QString CCourse::courseId() const
{
    return m_pManager ? m_pManager->getCourse(this) : QString();
}

QString CCourse::getProjectFileName(const QString& sUser, const CCourseExercise& ex) const
{
    return userDir(sUser) + "/" + ex.m_sBaseName + m_sProjSuffix;
}

// ---- Progress cache ----

bool CCourse::updateCache(const QString& sUser)
{
    // The result tells whether the cache already belonged to sUser, not whether loading worked: a
    // change of user gives false even after a complete read.
    if (sUser == m_sCacheUser)
        return true;
    m_sCacheUser = sUser;
    if (m_sCacheUser.isEmpty())
        m_cacheState = CCourseState(); // no user, no progress (not the previous user's)
    else
        loadCache();
    return false;
}

void CCourse::forgetCache()
{
    // With the name cleared, the next updateCache for a real user sees a change and reads the file
    // again.
    m_sCacheUser.clear();
    m_cacheState = CCourseState();
}

void CCourse::loadCache()
{
    if (m_sCacheUser.isEmpty())
        return;
    // The early returns below leave this empty state. The block on saving is lifted because it
    // belonged to the file read before.
    m_cacheState = CCourseState();
    m_bCacheUnkept = false;
    const QString sPath = cachePath();
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            keepUnreadCache(sPath, fileErrorReason(file), false);
        return; // no file yet: no progress
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        keepUnreadCache(sPath, fileErrorReason(file), false);
        return;
    }
    file.close();
    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    int nVersion = 0, nStreamVersion = 0;
    serInt32(ar, nVersion);
    serInt32(ar, nStreamVersion);
    // A file too short for both numbers fails the status check; versions of zero or less count as
    // damage too.
    if (stream.status() != QDataStream::Ok || nVersion < 1 || nStreamVersion < QDataStream::Qt_1_0) {
        keepUnreadCache(sPath, tr("Die Datei ist beschädigt."), false);
        return;
    }
    // Equal or older versions are read on. A newer file is treated like an unreadable one: once a
    // copy is kept, an empty state replaces it.
    if (nVersion > m_nCacheVersion || nStreamVersion > QDataStream().version()) {
        keepUnreadCache(sPath, tr("Die Datei wurde mit einer neueren Programmversion geschrieben."), false);
        return;
    }
    // The encoding of strings and dates depends on the stream version, so it has to match the
    // writer's before the state is read.
    stream.setVersion(nStreamVersion);
    CCourseState state;
    const bool bWhole = state.loadSalvaging(ar);
    // What was salvaged must be in place before keepUnreadCache runs, which counts its entries for
    // the notice and writes it to disk.
    m_cacheState = state;
    if (!bWhole)
        keepUnreadCache(sPath, tr("Die Datei ist beschädigt."), true);
}

// Copies the file aside before anything overwrites it. If that fails, m_bCacheUnkept makes
// saveCache refuse until loadCache runs again, so the unread data stays on disk.
void CCourse::keepUnreadCache(const QString& sPath, const QString& sReason, bool bSalvaged)
{
    QString sCopyReason;
    const QString sCopy = keepDamagedCopy(sPath, sCopyReason);
    if (sCopy.isEmpty()) {
        m_bCacheUnkept = true;
        addNotice(tr("Der Übungsstand in '%1' kann nicht ganz gelesen werden:\n%2\n\nDie Datei kann nicht "
                     "aufbewahrt werden (%3). Sie wird daher nicht überschrieben, und neue Ergebnisse werden "
                     "nicht gespeichert.")
                      .arg(QDir::toNativeSeparators(sPath), sReason, sCopyReason));
        return;
    }
    addNotice((bSalvaged ? tr("Der Übungsstand in '%1' kann nicht ganz gelesen werden:\n%2\n\nDie Datei wurde "
                              "als '%3' aufbewahrt. Die Ergebnisse von %n Übung(en) ließen sich lesen und "
                              "bleiben erhalten.",
                              nullptr, int(m_cacheState.m_vExNames.size()))
                         : tr("Der Übungsstand in '%1' kann nicht gelesen werden:\n%2\n\nDie Datei wurde "
                              "als '%3' aufbewahrt."))
                  .arg(QDir::toNativeSeparators(sPath), sReason, QDir::toNativeSeparators(sCopy)));
    // What could be read replaces the damaged file now, so that the next
    // start reads it whole.
    saveCache();
}

// False means that the progress was not stored, and a notice then says why. Having no user counts
// as success, since there is nothing to write.
bool CCourse::saveCache()
{
    if (m_sCacheUser.isEmpty())
        return true;
    const QString sPath = cachePath();
    if (m_bCacheUnkept) {
        addNotice(tr("Der Übungsstand kann nicht in '%1' gespeichert werden:\n%2")
                      .arg(QDir::toNativeSeparators(sPath),
                           tr("Die Datei ist beschädigt und kann nicht aufbewahrt werden.")));
        return false;
    }
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        serInt32O(ar, m_nCacheVersion);
        // The version set here and the number written next must agree, because loadCache switches
        // its stream to the stored number before it decodes the state.
        stream.setVersion(12);
        serInt32O(ar, 12);
        m_cacheState.serialize(ar);
    }
    // The old file stays until the new one is complete. The user's folder
    // is made where it is missing, as a first save of progress needs it.
    QDir().mkpath(userDir(m_sCacheUser));
    QString sReason;
    if (writeWholeFile(sPath, bytes, sReason))
        return true;
    addNotice(
        tr("Der Übungsstand kann nicht in '%1' gespeichert werden:\n%2").arg(QDir::toNativeSeparators(sPath), sReason));
    return false;
}

void CCourse::addNotice(const QString& s)
{
    if (!m_sNotice.isEmpty())
        m_sNotice += QStringLiteral("\n\n");
    m_sNotice += s;
}

QString CCourse::takeNotice()
{
    // Swapping with an empty string hands the text over and clears the member, so a notice is
    // fetched just once.
    QString s;
    s.swap(m_sNotice);
    return s;
}

void CCourse::getCourseState(const QString& sUser, CCourseState& state)
{
    updateCache(sUser);
    state = m_cacheState;
}

void CCourse::getExerciseState(const QString& sUser, const QString& sExBaseName, CCourseExState& state)
{
    updateCache(sUser);
    // Names and states are parallel vectors, so the index found in one is used in the other. An
    // exercise without an entry yields the default state.
    const std::vector<QString>& vNames = m_cacheState.m_vExNames;
    for (size_t i = 0; i < vNames.size(); ++i) {
        if (vNames[i] == sExBaseName) {
            state = m_cacheState.m_vExStates[i];
            return;
        }
    }
    state = CCourseExState();
}

bool CCourse::setExerciseState(const QString& sUser, const QString& sExBaseName, const CCourseExState& state)
{
    updateCache(sUser);
    // Taken after updateCache, so that it holds sUser's progress and not that of the user cached
    // before.
    const CCourseState before = m_cacheState;
    std::vector<QString>& vNames = m_cacheState.m_vExNames;
    std::vector<CCourseExState>& vStates = m_cacheState.m_vExStates;
    // For a missing name nIndex stops at the old size, which is the place push_back fills: with 3
    // entries it is 3, and vStates[3] is the new one.
    size_t nIndex = 0;
    while (nIndex < vNames.size() && vNames[nIndex] != sExBaseName)
        ++nIndex;
    const bool bFound = nIndex < vNames.size();

    // An exercise that is not started has its name and state erased at the same index, which keeps
    // the two vectors parallel; without an entry nothing changes.
    if (state.m_bStarted) {
        if (!bFound) {
            vNames.push_back(sExBaseName);
            vStates.push_back(CCourseExState());
        }
        CCourseExState& entry = vStates[nIndex];
        entry.m_bStarted = true;
        entry.m_dtLastSave = state.m_dtLastSave;
        entry.m_rating = state.m_rating;
    } else if (bFound) {
        vNames.erase(vNames.begin() + static_cast<std::ptrdiff_t>(nIndex));
        vStates.erase(vStates.begin() + static_cast<std::ptrdiff_t>(nIndex));
    }
    if (!saveCache()) {
        // The progress shown stays the one stored, and the project file
        // stays while the stored progress names it.
        m_cacheState = before;
        return false;
    }
    if (!state.m_bStarted) {
        // The file name comes from the description, so for an exercise not listed there the
        // progress entry goes but no file is deleted.
        CCourseExercise ex;
        if (getExercise(sExBaseName, ex))
            QFile::remove(getProjectFileName(sUser, ex));
    }
    return true;
}
