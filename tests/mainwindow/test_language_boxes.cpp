// The program's questions and error boxes in each GUI language: every case
// opens its box through the real window or dialog, and in English none of
// its texts may still be the German source text (LanguageGuiTest checks the
// texts that the drivers saw, and the context of every lookup).

#include "LanguageGuiTest.h"

#include "CourseVarrelDlg.h"
#include "DialogAnswers.h"
#include "DocDurationDlg.h"
#include "GlobalConst.h"
#include "ModalDriver.h"
#include "TransposeDlg.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <deque>
#include <functional>

namespace {

using H = CModalDriver::Handler;

// Adds nothing to its base; it exists so that these tests form a suite of their own, which the
// instantiation at the end can run once per language.
class LanguageBoxesTest : public LanguageGuiTest
{
};

} // namespace

TEST_P(LanguageBoxesTest, QuestionsAndErrorsSpeakTheLanguage)
{
    // Set before the window is built: each case below supplies exactly one answer, so a further
    // info dialog from the import would upset its count.
    QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    build();
    QTemporaryDir dir;
    const QString sText = dir.filePath("notes.txt");
    {
        // The inner block ends the file's life, which flushes and closes it before the import case
        // reads it.
        QFile f(sText);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not music\n");
    }
    // Declared before the dialog that holds its address, so it also outlives it.
    int nMinutes = 25;
    DocDurationDlg durDlg(w(), &nMinutes);
    CTransposeDlgConf transpConf;
    TransposeDlg transpDlg(w(), CMusicKey(), true, false, &transpConf);

    struct Case
    {
        const char* szName;
        std::deque<H> answers;
        std::function<void()> open;
    };
    // All cases share one window and run in this order, and their lambdas capture the locals above
    // by reference. A case that changes the window's state has to restore it for the next one.
    const std::vector<Case> cases = {
        {"save question",
         {CModalDriver::clickButton(QMessageBox::Cancel)},
         [&] {
             w()->setWindowModified(true);
             w()->askForSave();
             w()->setWindowModified(false);
         }},
        {"first-start video question",
         {CModalDriver::clickButton(QMessageBox::No)},
         [&] {
             // Without the stored setting the question counts as not yet asked. The slot is called
             // by name, so a renamed one still compiles and shows up only as an unused answer.
             QSettings().remove(GLOB_SETT_KEY_ASK_VIDEO);
             QMetaObject::invokeMethod(m_pGui.get(), "runAfterStart");
         }},
        {"failed open",
         {CModalDriver::clickButton(QMessageBox::Ok)},
         [&] { w()->openFile(dir.filePath("gone.sorvt")); }},
        {"failed import", {CModalDriver::clickButton(QMessageBox::Ok)}, [&] { w()->importSpec(sText, true); }},
        {"clearing the recording",
         {CModalDriver::clickButton(QMessageBox::Cancel)},
         [&] { QMetaObject::invokeMethod(w(), "on_editClearRec"); }},
        {"shorter recording", {CModalDriver::clickButton(QMessageBox::Cancel)}, [&] { durDlg.accept(); }},
        {"transposing the practice voice alone",
         {CModalDriver::clickButton(QMessageBox::Cancel)},
         [&] {
             // The entry is found by its data value 1, not by its position in the list. The dialog
             // itself is never shown; clicking its OK button is what brings up the question.
             auto* cbKey1 = transpDlg.findChild<QComboBox*>("cbKey1");
             cbKey1->setCurrentIndex(cbKey1->findData(1));
             transpDlg.findChild<QRadioButton*>("rbOnlyPractVoice")->setChecked(true);
             transpDlg.findChild<QDialogButtonBox*>("buBox")->button(QDialogButtonBox::Ok)->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Must exist before open(), because a modal box blocks that call until something answers
        // it.
        CDialogAnswers a(c.answers);
        c.open();
        EXPECT_TRUE(a.allUsed());
        EXPECT_EQ(0, a.unexpected());
        // Without a recorded title the language check would pass with nothing to look at.
        ASSERT_FALSE(a.titles().isEmpty());
        if (isEnglish()) {
            const QStringList german = germanSourceTexts(a.titles() + a.texts());
            EXPECT_TRUE(german.isEmpty()) << qPrintable(german.join('\n'));
        }
    }
}

// The About box from the help menu: the title through the context "Global",
// the authors' three lines, the credits of the score library's QuaZIP and
// zlib with the closing paragraph last, and both in the module table.
TEST_P(LanguageBoxesTest, AboutBoxCreditsTheLibrariesItShips)
{
    build();
    QString sTitle, sAuthors, sLegal, sModules;
    // The labels are read while the box is still open and copied into the outer strings; accept()
    // then lets the blocked trigger() below return.
    CModalDriver drv([&](QWidget* pW) {
        auto text = [pW](const char* sz) {
            auto* p = pW->findChild<QLabel*>(sz);
            return p ? p->text() : QString();
        };
        sTitle = text("lbTitle");
        sAuthors = text("lbDistrib");
        sLegal = text("lbLegalNotes");
        sModules = text("lbFileVers");
        static_cast<QDialog*>(pW)->accept();
    });
    w()->m_pActHelpAboutPrg->trigger();
    ASSERT_TRUE(drv.handled());
    EXPECT_EQ("InfoDlg", drv.className());
    EXPECT_TRUE(sTitle.contains("<b>Sorvanta " + k().getVersionStr(3) + "</b>")) << qPrintable(sTitle);
    const bool bEn = isEnglish();
    const QStringList authors = bEn ? QStringList{"(program)", "(miradon import)", "(sight-singing course)"}
                                    : QStringList{"(Programm)", "(miradon-Import)", "(Blatt-Sing-Kurs)"};
    // The labels are escaped because their parentheses are regex syntax. Between them, "[^<]+"
    // stands for a name of any length without markup, so the English text must run
    // "(program)<br>", a name, "(miradon import)<br>", a name, "(sight-singing course)".
    EXPECT_TRUE(sAuthors.contains(QRegularExpression(QRegularExpression::escape(authors[0]) + "<br>[^<]+" +
                                                     QRegularExpression::escape(authors[1]) + "<br>[^<]+" +
                                                     QRegularExpression::escape(authors[2]))))
        << qPrintable(sAuthors);
    for (const char* sz : {"<p>zlib: &copy; <a href=", "<p>QuaZIP: &copy; <a href=", "<p>RtMidi: &copy; <a href="})
        EXPECT_TRUE(sLegal.contains(sz)) << sz;
    EXPECT_TRUE(sLegal.endsWith(bEn ? "<p>See the manual (Acknowledgements) for details.</p>"
                                    : "<p>Siehe Handbuch (Danksagung) für Details.</p>"))
        << qPrintable(sLegal.right(120));
    EXPECT_TRUE(sModules.contains("<td>QuaZip</td>") && sModules.contains("<td>zlib</td>"));
    // The context check runs only if a watcher exists.
    if (m_pWatch) {
        EXPECT_TRUE(m_pWatch->lookedUp("Global", "Sorvanta"));
    }
}

// "Demoseiten" / "Sample pages" of the course dialog open the book's sample
// pages in the GUI language.
TEST_P(LanguageBoxesTest, CourseSamplePagesAreInTheLanguage)
{
    build();
    const QString sName = QFileInfo(QUrl(CourseVarrelDlg::demoPagesUrl()).toLocalFile()).fileName();
    // For "de" the expected name is Velmora_Demo_de.pdf.
    EXPECT_EQ(QStringLiteral("Velmora_Demo_%1.pdf").arg(GetParam()), sName);
    // The build puts them into the module folder's help.
    QFile f(QStringLiteral(SORVANTA_MODULE_DIR "/help/") + sName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The search runs over the raw bytes, so title and sentence must stand uncompressed in the
    // PDF.
    EXPECT_TRUE(pdf.contains(isEnglish() ? "/Title (Velmora - sample pages)" : "/Title (Velmora - Demoseiten)"));
    // Comparing two booleans checks both ways: the sentence must be present in English and absent
    // in German.
    EXPECT_EQ(isEnglish(), pdf.contains("(These sample pages show how the companion course is built.)"));
}

// A further language for which isEnglish() is false would be held to the German texts.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageBoxesTest, ::testing::Values("de", "en"));
