// The About box: its module table with versions, the copy of the table,
// the authors on the Info page, the page switch and the "Mehr" menu.

#include "FluidApi.h"
#include "GuiTest.h"
#include "InfoDlg.h"
#include "KernelTestTools.h"
#include "ui_InfoDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<InfoDlg> makeDlg(const QStringList& names, const QStringList& versions,
                                 const QString& sHistory = QString(),
                                 const QString& sAuthors = QStringLiteral("Anna (Programm)"))
{
    return std::make_unique<InfoDlg>(nullptr, "Sorvanta", QPixmap(":/gui/icons/main/sorvanta96-transp.png"),
                                     "Sorvanta 1.1 - 06", sAuthors, "<p>Noten</p>", names, versions, sHistory);
}

} // namespace

TEST(InfoDlg, CopyGivesTabSeparatedRowsAndTheColouredTable)
{
    auto dlg = makeDlg({"a", "b"}, {"1", "2"});
    EXPECT_EQ(dlg->windowTitle(), "Über Sorvanta");
    QApplication::clipboard()->clear();
    dlg->ui()->buCopyFileVers->click();
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->text(), "a\t1\nb\t2\n");
    const QString html = pData->html();
    const int nLight = html.indexOf("<tr bgcolor=\"#d7e6f0\"><td>a</td><td>1</td></tr>");
    const int nDark = html.indexOf("<tr bgcolor=\"#a0c8e6\"><td>b</td><td>2</td></tr>");
    EXPECT_GE(nLight, 0) << html.toStdString();
    EXPECT_GT(nDark, nLight) << html.toStdString();

    auto empty = makeDlg({}, {});
    EXPECT_TRUE(empty->ui()->lbFileVers->text().isEmpty());
    EXPECT_TRUE(empty->fileVersText().isEmpty());
}

TEST(InfoDlg, AuthorsLinesAndTitle)
{
    auto dlg = makeDlg({}, {}, QString(), "Anna (Programm)\nBert (Kurs)");
    EXPECT_TRUE(dlg->ui()->lbDistrib->text().contains("Anna (Programm)<br>Bert (Kurs)"));
    EXPECT_FALSE(dlg->ui()->lbDistrib->text().contains("_AUTHORS_"));
    EXPECT_TRUE(dlg->ui()->lbTitle->text().contains("<b>Sorvanta 1.1 - 06</b>"));
}

TEST(InfoDlg, PagesSwitchInTheirOrderAndTheMenuEntryFollows)
{
    auto dlg = makeDlg({"a"}, {"1"}, "/no/History_de.rtf");
    Ui::InfoDlg* ui = dlg->ui();
    EXPECT_EQ(ui->wiStack->currentWidget(), ui->pageDistrib);
    EXPECT_EQ(ui->buSwitchPage->text(), "&Rechtliche Hinweise");
    ui->buSwitchPage->click();
    EXPECT_EQ(ui->wiStack->currentWidget(), ui->pageLegalNotes);
    EXPECT_EQ(ui->buSwitchPage->text(), "&Info");
    ui->buSwitchPage->click();
    EXPECT_EQ(ui->wiStack->currentWidget(), ui->pageDistrib);

    dlg->actFileVers()->trigger();
    EXPECT_EQ(ui->wiStack->currentWidget(), ui->pageFileVers);
    EXPECT_FALSE(dlg->actFileVers()->isEnabled());
    EXPECT_EQ(ui->buSwitchPage->text(), "&Info");
    ui->buSwitchPage->click();
    EXPECT_EQ(ui->wiStack->currentWidget(), ui->pageDistrib);
    EXPECT_TRUE(dlg->actFileVers()->isEnabled());
    ui->buSwitchPage->click();
    EXPECT_EQ(ui->wiStack->currentWidget(), ui->pageLegalNotes);
    EXPECT_EQ(dlg->getPageName(ui->pageFileVers), "&Dateiversionen");
    EXPECT_EQ(dlg->getPageName(ui->line), QString());
}

namespace {

// The libraries that a file links (ldd), as their resolved paths.
QStringList linkedLibraries(const QString& sFile)
{
    QProcess p;
    p.start(QStringLiteral("ldd"), {sFile});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    QStringList l;
    for (const QString& sLine : QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n')) {
        const int i = sLine.indexOf(QLatin1String("=> /"));
        if (i >= 0)
            l << QFileInfo(sLine.mid(i + 3).section(' ', 0, 0)).canonicalFilePath();
    }
    return l;
}

} // namespace

// The table names the program, the score library, and every library that
// the program or the score library really links, each with its version;
// no row names a library that neither links.
TEST(InfoDlg, ModuleTableNamesEveryLibraryWithItsVersion)
{
    CPrivateStore store;
    CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR)); // not set up: no score library
    QStringList names, versions;
    names << "stale";
    kernel.getPrgModules(names, versions);
    ASSERT_EQ(names.size(), versions.size());
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names[0], "test_core");
    EXPECT_EQ(versions[0], "1.1.6.0");
    EXPECT_EQ(names[1], "tonaris");
    EXPECT_EQ(versions[1], QString());
    EXPECT_EQ(names[2], "Qt Runtime");
    EXPECT_EQ(versions[2], qVersion());

    if (QStandardPaths::findExecutable(QStringLiteral("ldd")).isEmpty())
        GTEST_SKIP() << "ldd is not installed";
    // This test program links the kernel as the program does; the score
    // library is loaded at run time and links its own. FluidSynth is loaded
    // at run time too (this program also links it, for the example tests).
    const QStringList linked = linkedLibraries(QCoreApplication::applicationFilePath()) +
                               linkedLibraries(QStringLiteral(SORVANTA_MODULE_DIR "/libtonaris.so"));
    ASSERT_FALSE(linked.isEmpty());
    struct Lib
    {
        const char* szRow;
        const char* szFilePattern; // file name of the library, its version captured when it has one
        bool bFileVersion;         // the file name carries the library's own version
    };
    const Lib aLibs[] = {
        {"Qt Runtime", "^libQt5Core\\.so\\.(\\d+\\.\\d+\\.\\d+)$", true},
        {"RtMidi", "^librtmidi\\.so", false},
        {"QuaZip", "^libquazip\\d*-qt5\\.so\\.(\\d+\\.\\d+(?:\\.\\d+)?)$", true},
        {"zlib", "^libz\\.so\\.(\\d+\\.\\d+\\.\\d+)$", true},
    };
    QStringList expected = {names[0], names[1]};
    for (const Lib& lib : aLibs) {
        SCOPED_TRACE(lib.szRow);
        const QRegularExpression re(QString::fromLatin1(lib.szFilePattern));
        QString sFileVersion;
        bool bLinked = false;
        for (const QString& sPath : linked) {
            const auto m = re.match(QFileInfo(sPath).fileName());
            if (m.hasMatch()) {
                bLinked = true;
                sFileVersion = m.captured(1);
            }
        }
        const int i = names.indexOf(QString::fromLatin1(lib.szRow));
        EXPECT_EQ(bLinked, i >= 0) << "linked: " << bLinked;
        if (!bLinked || i < 0)
            continue;
        expected << names[i];
        EXPECT_TRUE(versions[i].contains(QRegularExpression("^\\d+\\.\\d+"))) << versions[i].toStdString();
        if (lib.bFileVersion) {
            EXPECT_TRUE(sFileVersion.startsWith(versions[i]))
                << sFileVersion.toStdString() << " / " << versions[i].toStdString();
        }
    }
    // The synthesizer's row shows the version of the library loaded for it.
    const int iFluid = names.indexOf(QStringLiteral("FluidSynth"));
    ASSERT_GE(iFluid, 0);
    const CFluidApi* pApi = fluidApi();
    ASSERT_NE(pApi, nullptr);
    EXPECT_EQ(versions[iFluid], QString::fromLatin1(pApi->fluid_version_str()));
    EXPECT_TRUE(versions[iFluid].contains(QRegularExpression("^\\d+\\.\\d+"))) << versions[iFluid].toStdString();
    expected << names[iFluid];
    // QuaZip and zlib come with the score library, which links both.
    EXPECT_TRUE(names.contains("QuaZip"));
    EXPECT_TRUE(names.contains("zlib"));
    EXPECT_EQ(expected.size(), names.size()) << names.join(", ").toStdString();

    auto dlg = makeDlg(names, versions, "/x/History_de.rtf");
    dlg->actFileVers()->trigger();
    if (screenshotsEnabled()) {
        saveScreenshot(renderWidget(dlg.get(), QSize(662, 442)), "infodlg_fileversions");
        dlg->ui()->buSwitchPage->click();
        saveScreenshot(renderWidget(dlg.get(), QSize(662, 442)), "infodlg_info");
        dlg->ui()->buSwitchPage->click();
        saveScreenshot(renderWidget(dlg.get(), QSize(662, 442)), "infodlg_legal");
    }
}

TEST(InfoDlg, VersionHistoryLiesInTheModuleFolderInBothLanguages)
{
    for (const char* lang : {"de", "en"}) {
        QFile f(QStringLiteral(SORVANTA_MODULE_DIR "/History_%1.rtf").arg(lang));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << lang;
        EXPECT_TRUE(f.readAll().startsWith("{\\rtf1")) << lang;
    }
}
