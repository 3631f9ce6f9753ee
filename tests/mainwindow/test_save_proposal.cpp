// Where the save dialogs start, with the real check of a writable folder
// (the file command tests set their own): a folder that can be written
// keeps the proposal; one that is missing (or, for a user other than root,
// read-only) moves it to the project folder under the same name. Where the
// tests run as root, the case runs once more as an ordinary user.
#include "AsOrdinaryUser.h"
#include "GuiTestSeams.h"
#include "SaveProposal.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

TEST(SaveProposal, RealFolderCheck)
{
    CTestSettings store;
    QTemporaryDir tmp;
    const QString sProjects = tmp.filePath("Projekte");
    const QString sWritable = tmp.filePath("Noten");
    const QString sReadOnly = tmp.filePath("Beispiele");
    ASSERT_TRUE(QDir().mkpath(sProjects) && QDir().mkpath(sWritable) && QDir().mkpath(sReadOnly));
    ASSERT_TRUE(QFile::setPermissions(sReadOnly, QFile::ReadOwner | QFile::ExeOwner));
    const bool bRoot = runsAsRoot(); // root writes every folder
    const QString sMoved = sProjects + "/Lied.sorvt";

    struct Case
    {
        QString sProposed, sRemembered, sExpected;
    };
    std::vector<Case> cases = {
        {sWritable + "/Lied.sorvt", QString(), sWritable + "/Lied.sorvt"}, // beside the open file
        {tmp.filePath("fehlt/Lied.sorvt"), QString(), sMoved},             // its folder is gone
        {"Lied.sorvt", sWritable, "Lied.sorvt"},                           // a name in the remembered folder
        {"Lied.sorvt", tmp.filePath("fehlt"), "Lied.sorvt"},               // a gone one counts as the projects'
        {sReadOnly + "/Lied.sorvt", QString(), bRoot ? sReadOnly + "/Lied.sorvt" : sMoved},
        {"Lied.sorvt", sReadOnly, bRoot ? QString("Lied.sorvt") : sMoved},
    };
    for (const Case& c : cases) {
        if (c.sRemembered.isEmpty())
            QSettings().remove("test/saveDir");
        else
            QSettings().setValue("test/saveDir", c.sRemembered);
        EXPECT_EQ(writableSaveProposal(c.sProposed, "test/saveDir", sProjects), c.sExpected)
            << c.sProposed.toStdString() << " / " << c.sRemembered.toStdString();
    }
    QFile::setPermissions(sReadOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (bRoot) {
        const std::string sFail = runThisCaseAsOrdinaryUser();
        EXPECT_TRUE(sFail.empty()) << sFail;
    }
}
