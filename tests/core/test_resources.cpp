// Every compiled-in picture that the program's sources name exists and
// loads: the full paths below ":/gui/" and ":/include/", and the tool bar
// and menu icons that the main window names relative to ":/gui/icons/".

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QSet<QString> namedResources()
{
    QSet<QString> paths;
    const QRegularExpression reFull(QStringLiteral(R"(:/(?:gui|include)/[A-Za-z0-9_./\-]+\.(?:png|svg|jpg))"));
    const QRegularExpression reAction(QStringLiteral(R"(newAction\([^;]*?,\s*"([A-Za-z0-9_/\-]+\.png)\")"));
    QDirIterator it(QStringLiteral(SORVANTA_SOURCE_DIR "/src"), {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = reFull.globalMatch(text); m.hasNext();)
            paths.insert(m.next().captured(0));
        for (auto m = reAction.globalMatch(text); m.hasNext();)
            paths.insert(QStringLiteral(":/gui/icons/") + m.next().captured(1));
    }
    // Named with a size or number in the code.
    for (int s : {16, 20, 24, 32, 48, 64, 128, 256})
        paths.insert(QStringLiteral(":/gui/icons/main/sorvanta%1.png").arg(s));
    return paths;
}

} // namespace

TEST(Resources, EveryPictureTheSourcesNameLoads)
{
    const QSet<QString> paths = namedResources();
    ASSERT_GT(paths.size(), 20);
    QStringList missing;
    for (const QString& s : paths)
        if (QImage(s).isNull())
            missing << s;
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " missing: " << missing.join(' ').toStdString();
}
