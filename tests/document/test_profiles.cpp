// The named display and recognition profiles, with their user profiles in a
// temporary settings store.

#include "DisplaySettManager.h"
#include "MusicArchiveTools.h"
#include "RecogSettManager.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A settings store of its own in a temporary folder for each test.
class Profiles : public ::testing::Test
{
protected:
    // QSettings objects made without arguments take their organisation, application and format
    // from process-wide state. The old values are saved before they are overwritten, and all of it
    // happens before a test body creates its first QSettings, since setPath does not affect
    // existing objects.
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_sOldOrg = QCoreApplication::organizationName();
        m_sOldApp = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName("sorvanta-profile-test");
        QCoreApplication::setApplicationName("profiles");
        m_oldFormat = QSettings::defaultFormat();
        // The INI format is needed for the redirection: on Windows and macOS, setPath has no
        // effect on the native format, so the values would land in the user's real settings.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_tmp.path());
    }
    // Puts the process-wide values back so that later tests in the same program do not inherit
    // them. The folder itself goes when m_tmp is destroyed, after this method.
    void TearDown() override
    {
        QSettings::setDefaultFormat(m_oldFormat);
        QCoreApplication::setOrganizationName(m_sOldOrg);
        QCoreApplication::setApplicationName(m_sOldApp);
    }

    // Writes raw bytes under a key behind the managers' backs, so a test can plant a value that no
    // save() would produce. The sync pushes it to the file before a manager opens its own
    // QSettings.
    static void storeValue(const char* szKey, const QByteArray& bytes)
    {
        QSettings settings;
        settings.setValue(szKey, bytes);
        settings.sync();
    }
    // A key that was never stored gives an empty array, not an error.
    static QByteArray storedValue(const char* szKey) { return QSettings().value(szKey).toByteArray(); }

    QTemporaryDir m_tmp;
    QString m_sOldOrg, m_sOldApp;
    QSettings::Format m_oldFormat = QSettings::NativeFormat;
};

// Starts from default settings and applies only what fn sets, so the tables and cases below read
// as differences from the defaults.
CDisplaySettings changed(const std::function<void(CDisplaySettings&)>& fn)
{
    CDisplaySettings s;
    fn(s);
    return s;
}

} // namespace

TEST_F(Profiles, TenBuiltInDisplayProfiles)
{
    CDisplaySettManager m;
    // The position in this table is the expected profile index, so the order of the entries is
    // part of what is tested.
    const struct
    {
        const char* szName;
        CDisplaySettings settings;
    } builtIn[] = {
        {"Klaviatur", changed([](CDisplaySettings& s) {
             s.backgrClavOctSep = 30;
             s.score = false;
         })},
        {"Noten", changed([](CDisplaySettings& s) { s.backgrClav = false; })},
        {"Klaviatur und Noten", CDisplaySettings()},
        {"Klaviatur; Blink-Noten", changed([](CDisplaySettings& s) {
             s.scoreLineIntens = 70;
             s.scoreNoteIntens = 0;
             s.scoreSyncIntens = false;
         })},
        {"Klaviatur; blasse Noten", changed([](CDisplaySettings& s) {
             s.scoreLineIntens = 70;
             s.scoreNoteIntens = 10;
             s.scoreSyncIntens = false;
         })},
        {"Noten; blasse Klaviatur", changed([](CDisplaySettings& s) { s.backgrClavIntens = 10; })},
        {"Noten bunt", changed([](CDisplaySettings& s) {
             s.backgrClavIntens = 10;
             s.scoreRating = 1;
         })},
        {"Noten; blasse Halbtöne", changed([](CDisplaySettings& s) {
             s.backgrClavIntens = 10;
             s.discrPitchIntens = 0;
             s.scoreRating = 1;
         })},
        {"Noten ohne Kurve", changed([](CDisplaySettings& s) {
             s.backgrClavIntens = 10;
             s.songCurve = false;
             s.discrPitch = false;
             s.scoreRating = 1;
         })},
        {"Blatt-Sing-Kurs", changed([](CDisplaySettings& s) {
             s.backgrClav = false;
             s.backgrClavIntens = 10;
             s.discrPitch = false;
             s.scoreRating = 1;
         })},
    };
    ASSERT_EQ(m.getNumProfiles(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(m.getProfileName(i), QString::fromUtf8(builtIn[i].szName)) << i;
        CDisplaySettings s;
        m.getProfile(i, s);
        EXPECT_TRUE(s == builtIn[i].settings) << i;
        // The lookup by content must lead back to the same index. Were two profiles equal, the
        // later one would be reported under the earlier index.
        EXPECT_EQ(m.findProfile(s), i); // every built-in profile is distinct
    }
    // Untouched default settings are the third entry, "Klaviatur und Noten", hence index 2. A
    // single differing field is enough for no match, as the next check shows with the lyrics size.
    EXPECT_EQ(m.findProfile(CDisplaySettings()), 2);
    EXPECT_EQ(m.findProfile(changed([](CDisplaySettings& s) { s.lyricsSize = 0; })), -1);
    // "Noten" exists as built-in profile 1, but the search by name covers user profiles only and
    // so gives -1.
    EXPECT_EQ(m.findUserProfile("Noten"), -1);
}

TEST_F(Profiles, TwoBuiltInRecognitionProfilesAndTheDefault)
{
    CRecogSettManager m;
    ASSERT_EQ(m.getNumProfiles(), 2);
    EXPECT_EQ(m.getProfileName(0), "Gesang");
    EXPECT_EQ(m.getProfileName(1), "Instrument");
    CRecogSettings singing, instrument, def;
    m.getProfile(0, singing);
    m.getProfile(1, instrument);
    m.getDefaultProfile(def);
    EXPECT_EQ(singing.m_nRecogPitchLow, 36);
    EXPECT_EQ(singing.m_nRecogPitchHigh, 89);
    EXPECT_EQ(singing.m_nDisplPitchLow, 21);
    EXPECT_EQ(singing.m_dDiscrPitchWin, 0.15);
    EXPECT_EQ(singing.m_dSmoothWin, 0.15);
    EXPECT_TRUE(singing.m_bSoftTol);
    EXPECT_EQ(instrument.m_nRecogPitchLow, 21);
    EXPECT_EQ(instrument.m_nRecogPitchHigh, 108);
    EXPECT_EQ(instrument.m_dDiscrPitchWin, 0.05);
    EXPECT_EQ(instrument.m_dSmoothWin, 0.1);
    EXPECT_FALSE(instrument.m_bSoftTol);
    // Until setDefaultProfile is called, the default profile equals the singing one. It is not the
    // same as a default-constructed CRecogSettings, which matches neither built-in profile and so
    // gives -1 below.
    EXPECT_TRUE(def == singing);
    EXPECT_EQ(m.findProfile(CRecogSettings()), -1);
    EXPECT_EQ(m.findProfile(instrument), 1);
    EXPECT_EQ(m.findUserProfile("Gesang"), -1);
}

// User profiles are numbered from the built-in count upwards: from 10 for display and from 2 for
// recognition. Indices are positions, not lasting identifiers, because a deletion moves the later
// profiles down.
TEST_F(Profiles, UserProfilesFollowTheBuiltInOnes)
{
    CDisplaySettManager m;
    const CDisplaySettings a = changed([](CDisplaySettings& s) { s.lyricsIntens = 10; });
    const CDisplaySettings b = changed([](CDisplaySettings& s) { s.lyricsIntens = 20; });
    // A user profile may carry the name of a built-in one. It is appended as number 10, and
    // built-in profile 1 keeps its name and place.
    EXPECT_EQ(m.addProfile("Noten", a), 10);
    EXPECT_EQ(m.getProfileName(1), "Noten");
    EXPECT_EQ(m.findUserProfile("Noten"), 10);
    // Names are compared with regard to case.
    EXPECT_EQ(m.findUserProfile("noten"), -1);
    EXPECT_EQ(m.addProfile("Zweites", b), 11);
    EXPECT_EQ(m.addProfile("Noten", b), 10); // replaced in place
    CDisplaySettings s;
    m.getProfile(10, s);
    EXPECT_TRUE(s == b);
    // Profiles 10 and 11 both hold b by now, and the search by content reports the first of them.
    EXPECT_EQ(m.findProfile(b), 10);
    // Of twelve profiles eleven remain, and "Zweites" moves from index 11 to 10.
    m.delProfile(10);
    EXPECT_EQ(m.getNumProfiles(), 11);
    EXPECT_EQ(m.getProfileName(10), "Zweites");

    CRecogSettManager r;
    CRecogSettings x;
    x.m_nDisplPitchLow = 48;
    EXPECT_EQ(r.addProfile("Bass", x), 2);
    EXPECT_EQ(r.findProfile(x), 2);
    EXPECT_EQ(r.findUserProfile("Bass"), 2);
    r.delProfile(2);
    EXPECT_EQ(r.getNumProfiles(), 2);
}

TEST_F(Profiles, UserProfilesRoundTripThroughTheSettingsStore)
{
    CDisplaySettManager m;
    m.setSettingsKey("kernel/displayProfiles", 1);
    m.addProfile("Eins", changed([](CDisplaySettings& s) { s.metr = false; }));
    m.addProfile("Zwei", changed([](CDisplaySettings& s) { s.lyricsVoice = 2; }));
    m.save();

    // Stored form: version, count, then name and record of each user profile.
    const QByteArray bytes = storedValue("kernel/displayProfiles");
    CDisplaySettings s;
    m.getProfile(10, s);
    const QByteArray sRecord = storeRecord(s);
    // Both numbers are little-endian 32-bit integers: version 1, as given to setSettingsKey, and a
    // count of 2 that leaves out the ten built-in profiles.
    EXPECT_EQ(toHex(bytes.left(8)), "01 00 00 00 02 00 00 00");
    // A name is stored as its length in bytes followed by UTF-16 code units: "Eins" has 4
    // characters, so the length is 8 and the whole field takes 12 bytes. The first record
    // therefore starts at 4 + 4 + 12 = 20.
    EXPECT_EQ(toHex(bytes.mid(8, 12)), "08 00 00 00 45 00 69 00 6e 00 73 00");
    EXPECT_EQ(bytes.mid(20, sRecord.size()), sRecord);

    CDisplaySettManager n;
    // This profile must vanish on loading, which replaces the user profiles instead of adding to
    // them: 12 are expected afterwards, not 13.
    n.addProfile("Alt", CDisplaySettings());
    n.setSettingsKey("kernel/displayProfiles", 1);
    n.load();
    ASSERT_EQ(n.getNumProfiles(), 12);
    for (int i = 0; i < 12; ++i) {
        CDisplaySettings x, y;
        m.getProfile(i, x);
        n.getProfile(i, y);
        EXPECT_EQ(n.getProfileName(i), m.getProfileName(i));
        EXPECT_TRUE(x == y) << i;
    }

    CRecogSettManager r;
    r.setSettingsKey("kernel/recogProfiles", 1);
    CRecogSettings def;
    // The instrument profile serves as the new default because it differs from the initial one,
    // the singing profile. A default that was not loaded would therefore show up in the comparison
    // with def2.
    r.getProfile(1, def);
    r.setDefaultProfile(def);
    CRecogSettings user;
    user.m_nRecogPitchHigh = 70;
    r.addProfile("Tief", user);
    r.save();
    CRecogSettManager r2;
    r2.setSettingsKey("kernel/recogProfiles", 1);
    r2.load();
    CRecogSettings def2, user2;
    r2.getDefaultProfile(def2);
    EXPECT_TRUE(def2 == def);
    ASSERT_EQ(r2.getNumProfiles(), 3);
    EXPECT_EQ(r2.getProfileName(2), "Tief");
    r2.getProfile(2, user2);
    EXPECT_TRUE(user2 == user);
}

TEST_F(Profiles, MissingNewerOrDamagedValuesLeaveTheBuiltInsOnly)
{
    CRecogSettings def;
    // The value 30 marks the stored default. The built-in default has 21 here, so the field tells
    // later whether the stored one was taken over.
    def.m_nDisplPitchLow = 30;
    // Builds a stored value by hand: version, default profile, count, then a single user profile
    // named "A". The count is written as given, so it can contradict the one profile that follows.
    auto value = [&def](int nVersion, int nCount) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        serInt32O(ar, nVersion);
        def.serialize(ar);
        serInt32O(ar, nCount);
        serStringO(ar, "A");
        def.serialize(ar);
        return bytes;
    };
    const struct
    {
        const char* szCase;
        QByteArray bytes;
        int nProfiles;
    } cases[] = {
        {"whole", value(1, 1), 3},
        {"newer format", value(2, 1), 2},
        {"count beyond the value", value(1, 1000), 2},
        {"negative count", value(1, -1), 2},
        {"truncated", value(1, 1).left(60), 2},
        {"no bytes", QByteArray(), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        storeValue("kernel/recogProfiles", c.bytes);
        CRecogSettManager r;
        // Added before loading, so that a refused value is seen to clear the user profiles too:
        // the count must be 2, not 3.
        r.addProfile("Vorher", CRecogSettings());
        r.setSettingsKey("kernel/recogProfiles", 1);
        r.load();
        EXPECT_EQ(r.getNumProfiles(), c.nProfiles);
        CRecogSettings loaded;
        r.getDefaultProfile(loaded);
        // Loading takes the whole value or nothing. With a count of 1000 the default profile ahead
        // of it is intact, yet it must not be used, and the field stays at 21.
        EXPECT_EQ(loaded.m_nDisplPitchLow, c.nProfiles == 3 ? 30 : 21);
    }

    // A display value of a newer format; no value at all.
    CDisplaySettManager m;
    m.setSettingsKey("kernel/displayProfiles", 1);
    m.addProfile("Eins", CDisplaySettings());
    m.save();
    QByteArray bytes = storedValue("kernel/displayProfiles");
    // The version is little-endian, so changing its first byte turns version 1 into 2, which is
    // newer than the version given to setSettingsKey.
    bytes[0] = 2;
    storeValue("kernel/displayProfiles", bytes);
    m.load();
    EXPECT_EQ(m.getNumProfiles(), 10);
    m.addProfile("Eins", CDisplaySettings());
    // A key with nothing stored under it also drops the user profiles, here the "Eins" added just
    // before.
    m.setSettingsKey("kernel/unknown", 1);
    m.load();
    EXPECT_EQ(m.getNumProfiles(), 10);

    // Without a key nothing is stored or loaded.
    CDisplaySettManager k;
    k.addProfile("Eins", CDisplaySettings());
    k.load();
    k.save();
    // Unlike a load with a key but no value, a load without a key leaves the added profile in
    // place: 10 + 1 = 11.
    EXPECT_EQ(k.getNumProfiles(), 11);
}

// EXPECT_DEATH runs its statement in a child process, so the managers here stay unchanged from one
// check to the next.
TEST(ProfilesDeath, CallerFaultsAreFatal)
{
    CDisplaySettManager m;
    CRecogSettManager r;
    CDisplaySettings d;
    CRecogSettings s;
    // Index 9 is the last built-in profile, which cannot be deleted. Index 10 would be the first
    // user profile, but none has been added.
    EXPECT_DEATH(m.delProfile(9), "CDisplaySettManager::delProfile - Invalid index");
    EXPECT_DEATH(m.delProfile(10), "CDisplaySettManager::delProfile - Invalid index");
    EXPECT_DEATH(r.delProfile(1), "CRecogSettManager::delProfile - Invalid index");
    EXPECT_DEATH(m.getProfileName(10), "CDisplaySettManager::getProfileName - Invalid index");
    EXPECT_DEATH(m.getProfile(-1, d), "CDisplaySettManager::getProfile - Invalid index");
    EXPECT_DEATH(r.getProfileName(2), "CRecogSettManager::getProfileName - Invalid index");
    EXPECT_DEATH(r.getProfile(2, s), "CRecogSettManager::getProfile - Invalid index");
    EXPECT_DEATH(m.addProfile("", d), "CDisplaySettManager::addProfile - Invalid name");
    EXPECT_DEATH(r.addProfile("", s), "CRecogSettManager::addProfile - Invalid name");
}
