#pragma once
// CCourse: one built-in course. Its description half holds the chapters and
// exercises read from the compiled-in course XML and the behaviour record
// applied while one of its exercises is open. Its user half keeps the course
// users as folders below the user root, each with one project file per
// started exercise (base name + ".prj") and the progress file "content.inf";
// it caches one user's progress, and exports a user's folder into one file
// and imports it as a new user. Owned by CCourseManager; GUI thread only.
//
// The operations that can fail return false and set their error argument to
// a translated German text (context "CCourse"); a cancelled export or import
// returns false with an empty text.

#include "CourseExercise.h"
#include "CourseSpecialBehav.h"
#include "CourseState.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

class CBackgrWorkProt;
class CCourseManager;
class QDataStream;
class QFile;

class CCourse
{
    Q_DECLARE_TR_FUNCTIONS(CCourse)

public:
    // Reads the course XML at sXmlPath; any fault of it is fatal (ERR).
    // sResDir is the resource folder of the templates, sUserRoot the folder
    // with one sub-folder per user (created when missing). nFileMagic and
    // nFileVersion mark the progress export file.
    CCourse(CCourseManager* pManager, const QString& sXmlPath, const CCourseSpecialBehav& behav, const QString& sResDir,
            const QString& sUserRoot, int nFileMagic, int nFileVersion);
    CCourse(const CCourse&) = delete;
    CCourse& operator=(const CCourse&) = delete;

    // ---- Description ----
    CCourseManager* getManager() const { return m_pManager; }
    void getChapters(std::vector<CCourseChapter>& vChapters) const { vChapters = m_vChapters; }
    void getExercises(std::vector<CCourseExercise>& vExercises) const { vExercises = m_vExercises; }
    // The indices in the exercise list of a chapter's first and last exercise;
    // nChapter must lie in 0 .. number of chapters - 1.
    void getChapterExercises(int nChapter, int& nFirst, int& nLast) const;
    int getChapterExCount(int nChapter) const;
    // The first exercise of that base name (exact); else a new record and false.
    bool getExercise(const QString& sBaseName, CCourseExercise& ex) const;
    CCourseSpecialBehav getSpecialBehav() const { return m_specialBehav; }
    // The exercise's template score in the resources.
    QString getSpecFileName(const CCourseExercise& ex) const { return m_sResDir + "/" + ex.m_sFile; }

    // ---- Users ----
    // The user's project file of the exercise.
    QString getProjectFileName(const QString& sUser, const CCourseExercise& ex) const;
    // The non-hidden user folders sorted by name; never empty: a course
    // without users gets the default user "Standard".
    void getUserList(std::vector<QString>& vUsers);
    // Not empty, none of \ / : * ? " < > |, not beginning with "." (a hidden
    // folder, which the user list leaves out), and no half of a surrogate
    // pair alone (no file name could hold it).
    static bool seemsValidUserName(const QString& sName);
    bool addUser(const QString& sName, QString& sErr);
    // Removes a user of the list, also one whose name no new user may take
    // (an older version wrote "?" for a character it could not store).
    bool removeUser(const QString& sName, QString& sErr);
    bool renameUser(const QString& sOldName, const QString& sNewName, QString& sErr);

    // ---- Progress export and import (file: magic, version, stream version
    // 12, course id, user name, file count, then name and bytes per file) ----
    // Total size of the files an export would hold, in bytes.
    bool getUserExportSize(const QString& sUser, int& nBytes, QString& sErr);
    // Writes the export file; true only when it reached the disk whole.
    // pProt (may be null) gets the share of files written and may cancel.
    bool exportUser(const QString& sUser, const QString& sPath, QString& sErr, CBackgrWorkProt* pProt);
    // Checks an export file's header and gives the stored user name.
    bool getImportUser(const QString& sPath, QString& sUser, QString& sErr);
    // Creates sNewUser from an export file; on any failure the new user is
    // removed again. Only plain file names are written, into the new folder.
    bool importUser(const QString& sNewUser, const QString& sPath, QString& sErr, CBackgrWorkProt* pProt);

    // ---- Progress (cached for one user at a time) ----
    void getCourseState(const QString& sUser, CCourseState& state);
    // A new record (not started) for an exercise without an entry.
    void getExerciseState(const QString& sUser, const QString& sExBaseName, CCourseExState& state);
    // Started: records the state (appended for a new exercise). Not started:
    // removes the entry and deletes the exercise's project file. Stored at
    // once; false when the progress file could not be written (takeNotice).
    bool setExerciseState(const QString& sUser, const QString& sExBaseName, const CCourseExState& state);
    // Switches the cache to sUser; true when it was the cached user already.
    bool updateCache(const QString& sUser);
    // Write and read the cached user's "content.inf". The file is written
    // whole or not at all; false when it was not. A missing file reads as no
    // progress. A file that cannot be read whole is kept aside first
    // (DamagedFile.h), what could be read of it is used and written back; a
    // file that could not be kept aside is never overwritten.
    bool saveCache();
    void loadCache();
    // The message about the last progress file that could not be read or
    // written whole, naming the file, the reason and where a damaged file
    // was kept; empty when there is none. The call clears it.
    QString takeNotice();

private:
    void readDescription(const QString& sXmlPath);
    QString courseId() const; // the id under which the manager holds this course
    QString userDir(const QString& sUser) const { return m_sUserRoot + "/" + sUser; }
    bool isOpenExUser(const QString& sUser) const; // an exercise of this course and user is open
    void forgetCache();
    // A progress file read in part or not at all: kept aside, told, and
    // what was read (bSalvaged) written in its place.
    void keepUnreadCache(const QString& sPath, const QString& sReason, bool bSalvaged);
    void addNotice(const QString& s); // after the notices not yet taken
    // The regular, non-hidden files of a user's folder, by name.
    static std::vector<QString> listUserFiles(const QString& sDir);
    // Deletes every file of the folder (hidden ones too, and those whose
    // names are not valid text), then the folder.
    static bool deleteUserFolder(const QString& sDir);
    bool isListedUser(const QString& sUser) const; // getUserList shows it
    bool readImportHeader(QFile& file, QDataStream& stream, QString& sUser, int& nFiles, QString& sErr);
    QString cachePath() const { return userDir(m_sCacheUser) + "/" + m_sCacheFile; }

private:
    QString m_sCacheFile;  // "content.inf"
    int m_nCacheVersion;   // 1
    QString m_sProjSuffix; // ".prj"
    int m_nFileMagic;      // first int32 of the export file
    int m_nFileVersion;    // newest export format this program reads
    CCourseManager* m_pManager;
    std::vector<CCourseChapter> m_vChapters;
    std::vector<CCourseExercise> m_vExercises;
    std::vector<int> m_vChapterFirst;
    std::vector<int> m_vChapterLast;
    CCourseSpecialBehav m_specialBehav;
    QString m_sResDir;
    QString m_sUserRoot;
    QString m_sCacheUser; // whose progress is cached; empty: none
    CCourseState m_cacheState;
    bool m_bCacheUnkept = false; // the cached user's file is damaged and could not be copied aside
    QString m_sNotice;           // see takeNotice
};
