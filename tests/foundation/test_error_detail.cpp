// An error text with a library's words as its details: the details come
// apart from the text wherever the text was prefixed or joined on its way,
// and a box shows them behind its details button, never in its text.

#include "ErrorBox.h"
#include "ErrorDetail.h"
#include "FileErrorText.h"
#include "ModalDriver.h"
#include "UnaskedWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

TEST(ErrorDetail, TextAndDetailsComeApart)
{
    const QString sLib = errorDetail("pa_context_connect(): Connection refused");
    struct Case
    {
        const char* szName;
        QString sError, sText, sDetails;
    } const cases[] = {
        {"no details", "Kann Datei nicht öffnen.", "Kann Datei nicht öffnen.", ""},
        {"a detail", "Kann Audio-Ausgabe nicht starten." + sLib, "Kann Audio-Ausgabe nicht starten.",
         "pa_context_connect(): Connection refused"},
        {"prefixed and followed by a hint", "Fehler beim Öffnen: Kann nicht starten." + sLib + "\n\nWählen Sie …",
         "Fehler beim Öffnen: Kann nicht starten.\n\nWählen Sie …", "pa_context_connect(): Connection refused"},
        {"two details in their order", "A." + errorDetail("pulseaudio: x") + errorDetail("alsa: y"), "A.",
         "pulseaudio: x\nalsa: y"},
        {"an empty detail adds nothing", "A." + errorDetail("  "), "A.", ""},
        {"a detail inside a detail is its words", "A." + errorDetail("outer " + errorDetail("inner")), "A.",
         "outer inner"},
        {"a detail cut off at its end", "A." + errorDetail("cut").chopped(1), "A.", "cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const CErrorParts parts = splitErrorDetails(c.sError);
        EXPECT_EQ(parts.sText.toStdString(), c.sText.toStdString());
        EXPECT_EQ(parts.sDetails.toStdString(), c.sDetails.toStdString());
    }
    EXPECT_EQ(errorTextInline("A." + errorDetail("x\ny")), "A. (Details: x; y)");
    EXPECT_EQ(errorTextInline("A."), "A.");
    // A hint in rich text: the text's line breaks become <br>, the details' stay.
    EXPECT_EQ(splitErrorDetails(errorHtmlWith("A.\nB." + errorDetail("x\ny"), "\n<b>C</b>")).sText,
              "A.<br>B.<br><b>C</b>");
    EXPECT_EQ(splitErrorDetails(errorHtmlWith("A." + errorDetail("x\ny"), "")).sDetails, "x\ny");
}

// The modal box and the one the program shows by itself.
TEST(ErrorDetail, BoxesShowTheDetailsBehindTheirButton)
{
    const QString sError = "Kann Audio-Ausgabe nicht starten." + errorDetail("alsa: no such device");
    {
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
        EXPECT_EQ(showTextBox(nullptr, QMessageBox::Critical, "Fehler bei Sound", sError), QMessageBox::Ok);
        ASSERT_TRUE(drv.handled());
        EXPECT_EQ(drv.text(), "Kann Audio-Ausgabe nicht starten.");
        EXPECT_EQ(drv.detailedText(), "alsa: no such device");
    }
    QPointer<QMessageBox> pBox = showUnaskedMessage(nullptr, QMessageBox::Critical, "Fehler bei Sound", sError);
    ASSERT_TRUE(pBox);
    EXPECT_EQ(pBox->text(), "Kann Audio-Ausgabe nicht starten.");
    EXPECT_EQ(pBox->detailedText(), "alsa: no such device");
    pBox->close();
    // Without details there is no details button.
    QMessageBox plain;
    setBoxText(&plain, "Kann Datei nicht öffnen.");
    EXPECT_TRUE(plain.detailedText().isEmpty());
}

namespace {

class FileReasonTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        if (QString(GetParam()) == QLatin1String("en")) {
            m_pEnglish.reset(new QTranslator);
            ASSERT_TRUE(m_pEnglish->load("include_en", QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
            QCoreApplication::installTranslator(m_pEnglish.get());
        }
    }
    std::unique_ptr<QTranslator> m_pEnglish;
};

} // namespace

// A reason the program has no words of its own for (here a loop of links)
// is a failure the system reports, in the GUI language, with the system's
// words as the detail.
TEST_P(FileReasonTest, TheSystemsOwnWordsAreADetail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sLoop = dir.filePath("schleife");
    ASSERT_TRUE(QFile::link(sLoop, sLoop));
    QFile file(sLoop);
    ASSERT_FALSE(file.open(QIODevice::ReadOnly));
    const CErrorParts parts = splitErrorDetails(fileErrorReason(file));
    const QString sText = QCoreApplication::translate("FileErrorText", "Das System meldet einen Fehler.");
    EXPECT_EQ(parts.sText.toStdString(), sText.toStdString());
    if (m_pEnglish) {
        EXPECT_NE(sText, "Das System meldet einen Fehler.") << "no English";
    }
    EXPECT_EQ(parts.sDetails.toStdString(), qt_error_string(ELOOP).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Languages, FileReasonTest, ::testing::Values("de", "en"));
