// The program's run from main to the exit code: application object, kernel,
// translations, window icon, splash screen, the coordinator with the main
// window, the first work of the event loop, and the shut-down in reverse
// order. Also the sound set-up that the first start runs.

#include "Gui.h"

#include "App.h"
#include "Clock.h"
#include "ConfigSound.h"
#include "ErrorBox.h"
#include "ErrorDetail.h"
#include "FirstPaint.h"
#include "GlobalConst.h"
#include "LazyIcon.h"
#include "MainWindow.h"
#include "ModuleDir.h"
#include "RecogSettManager.h"
#include "RecogSettings.h"
#include "SoundWizardDlg.h"
#include "UnaskedWindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QSplashScreen>
#include <QTimer>
#include <QTranslator>
#include <QVector>

#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A compiled-in picture, or a plain one drawn here while the picture set
// does not hold it yet.
QPixmap iconPixmap(int s)
{
    QPixmap pm(QStringLiteral(":/gui/icons/main/sorvanta%1.png").arg(s));
    if (!pm.isNull())
        return pm;
    pm = QPixmap(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, QColor(70, 120, 200));
    g.setColorAt(1, QColor(30, 60, 140));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.2, s * 0.2);
    // A rising pitch curve over two staff lines.
    p.setPen(QPen(QColor(255, 255, 255, 120), std::max(1.0, s / 32.0)));
    p.drawLine(QPointF(s * 0.15, s * 0.45), QPointF(s * 0.85, s * 0.45));
    p.drawLine(QPointF(s * 0.15, s * 0.65), QPointF(s * 0.85, s * 0.65));
    QPainterPath path(QPointF(s * 0.15, s * 0.78));
    path.cubicTo(QPointF(s * 0.4, s * 0.78), QPointF(s * 0.5, s * 0.25), QPointF(s * 0.85, s * 0.25));
    p.setPen(QPen(QColor(255, 220, 80), std::max(1.5, s / 10.0), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return pm;
}

// The splash picture drawn here while the picture set does not hold it.
QPixmap drawnSplashPixmap()
{
    QPixmap pm(480, 270);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 270);
    g.setColorAt(0, QColor(245, 248, 255));
    g.setColorAt(1, QColor(200, 215, 240));
    p.fillRect(pm.rect(), g);
    p.drawPixmap(40, 71, iconPixmap(128));
    QFont f = p.font();
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 60, 140));
    p.drawText(QRect(190, 80, 280, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sorvanta"));
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(192, 140, 280, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("CGui", "Vom-Blatt-Singen üben"));
    return pm;
}

const int WINDOW_ICON_SIZES[] = {16, 20, 24, 32, 48, 64, 128, 256};

QString windowIconFile(int s)
{
    return QStringLiteral(":/gui/icons/main/sorvanta%1.png").arg(s);
}

// Read as PNG without asking every image plugin whether it knows the file
// (the first such question loads them all). Any thread.
QImage readSplashImage()
{
    QImageReader reader(QStringLiteral(":/gui/images/splashScreen.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Handed over to the pixmap without a copy: the pixmap takes the image's
// memory, in the screen's format where that is only a new name for the
// same pixels.
QPixmap splashPixmapOf(QImage&& img)
{
    if (img.isNull())
        return drawnSplashPixmap();
    return QPixmap::fromImage(std::move(img));
}

// Work of the start that needs no GUI thread, done on a thread of its own
// while the GUI thread builds the kernel: the splash picture's decode, then
// the loading of the image-format plugins, which the first picture read
// with format detection would otherwise do on the GUI thread. Made after
// the application object, so that Qt knows its main thread and plugin
// folders; joined at its destruction.
class CStartWorker
{
public:
    CStartWorker()
        : m_splash(m_splashPromise.get_future())
        , m_thread([this]() { run(); })
    {}
    ~CStartWorker() { m_thread.join(); }
    CStartWorker(const CStartWorker&) = delete;
    CStartWorker& operator=(const CStartWorker&) = delete;

    // Waits for the decode if it is not done yet; once only.
    QImage takeSplashImage() { return m_splash.get(); }

private:
    void run()
    {
        m_splashPromise.set_value(readSplashImage());
        QImageReader::supportedImageFormats(); // loads every image-format plugin
    }

    std::promise<QImage> m_splashPromise;
    std::future<QImage> m_splash;
    std::thread m_thread; // last: runs on the members above
};

} // namespace

QPixmap CGui::splashPixmap()
{
    return splashPixmapOf(readSplashImage());
}

QIcon CGui::windowIcon()
{
    QVector<QPair<QString, QSize>> vFiles;
    bool bAll = true;
    for (int s : WINDOW_ICON_SIZES) {
        bAll = bAll && QFile::exists(windowIconFile(s));
        vFiles.push_back({windowIconFile(s), QSize(s, s)});
    }
    if (bAll)
        return lazyIcon(vFiles); // each size is read when it is first asked for
    QIcon icon;
    for (int s : WINDOW_ICON_SIZES) {
        if (QFile::exists(windowIconFile(s)))
            icon.addFile(windowIconFile(s), QSize(s, s), QIcon::Normal, QIcon::Off);
        else
            icon.addPixmap(iconPixmap(s), QIcon::Normal, QIcon::Off);
    }
    return icon;
}

QStringList CGui::catalogueNames(const QString& sLanguage)
{
    QStringList l;
    if (sLanguage != QLatin1String("en"))
        for (const char* sz : {"qtbase", "qtscript", "qtquick1", "qtmultimedia", "qtxmlpatterns"})
            l << QString::fromLatin1(sz) + "_" + sLanguage;
    if (sLanguage != QLatin1String("de"))
        for (const char* sz : {"sorvanta", "include"})
            l << QString::fromLatin1(sz) + "_" + sLanguage;
    return l;
}

int CGui::runPrg(int argc, char** argv)
{
    App app(argc, argv);
    int nResult = 0;
    {
        CStartWorker worker;
        // The translations come before the kernel: its construction already
        // composes texts for the user (the settings store's faults).
        const QString sLanguage = CKernel::readGuiLanguage(getModuleDirPath());
        const QString sTrDir = getModuleDir().filePath(QStringLiteral("translations"));
        // Installed translators are removed again by their destruction.
        std::vector<std::unique_ptr<QTranslator>> translators;
        for (const QString& sName : catalogueNames(sLanguage)) {
            translators.emplace_back(new QTranslator);
            translators.back()->load(sName, sTrDir); // a missing catalogue stays empty
            app.installTranslator(translators.back().get());
        }
        CKernel kernel;

        app.setWindowIcon(windowIcon());

        QSplashScreen splash(splashPixmapOf(worker.takeSplashImage()));
        splash.show();
        app.processEvents();
        const double dStart = getTickSecs();

        kernel.init(false); // the sound devices once the window has painted

        {
            CGui gui;
            gui.createWidgets();
            // Tests and start-up timing drop the splash's minimum with
            // -noSplashWait (beside -moduleDir=, no file name).
            const double dMin = QCoreApplication::arguments().contains(QStringLiteral("-noSplashWait")) ? 0.0 : 1.0;
            while (getTickSecs() < dStart + dMin) {
                msleep(10);
                QCoreApplication::processEvents();
            }
            gui.mainWindow()->show();
            gui.mainWindow()->initAfterShow();
            splash.finish(gui.mainWindow());
            callAfterFirstPaint(gui.mainWindow(), 1000, [&gui, &kernel]() {
                if (!kernel.startDevices() && kernel.getConfigSound()->m_bConfigured) {
                    const QString sErr = errorHtmlWith(
                        kernel.getLastError(),
                        tr("\n\nWählen Sie <b>Extras -> Sound-Einrichtung</b>, um den Fehler zu beheben."));
                    // A second after the window showed, the user may be in
                    // another program already: the box waits for a click.
                    showUnaskedMessage(gui.mainWindow(), QMessageBox::Critical, tr("Fehler bei Sound"), sErr);
                }
                QTimer::singleShot(1, &gui, &CGui::runAfterStart);
            });
            nResult = app.exec();
        }
    }
    return nResult;
}

void CGui::runAfterStart()
{
    // The settings store's faults found at the start come first: the
    // questions below would else look like a first start.
    const QString sNotice = g_pKernel->takeSettingsNotice();
    if (!sNotice.isEmpty())
        showTextBox(m_pMainWindow, QMessageBox::Warning, tr("Einstellungen"), sNotice);
    QSettings settings;
    if (settings.value(GLOB_SETT_KEY_ASK_VIDEO, true).toBool()) {
        // Looked up on its own, so that lupdate files it under this class.
        const QString sQuestion =
            tr("<p>Möchten Sie jetzt das <b>Video</b> zur Einführung ansehen?</p><p>Sie können dieses auch später im "
               "Menü <b>Hilfe</b> aufrufen.</p>");
        const auto nAnswer = QMessageBox::question(m_pMainWindow, QCoreApplication::translate("Global", "Sorvanta"),
                                                   sQuestion, QMessageBox::Yes | QMessageBox::No);
        if (nAnswer == QMessageBox::Yes)
            showVideoDlg(true, 0, 1);
        settings.setValue(GLOB_SETT_KEY_ASK_VIDEO, false);
    }
    if (!g_pKernel->getConfigSound()->m_bConfigured && !showSoundWizard(true)) {
        m_pMainWindow->closeWithoutAsk();
        return;
    }
    QStringList files = QCoreApplication::arguments();
    App* pApp = qobject_cast<App*>(QCoreApplication::instance());
    files << (pApp ? pApp->getLastFileOpen() : QString());
    m_pMainWindow->openExternFile(files);
    if (pApp)
        connect(pApp, &App::si_fileOpen, this, &CGui::on_fileOpen);
}

void CGui::on_fileOpen(const QString& sFile)
{
    if (m_pMainWindow)
        m_pMainWindow->openExternFile(QStringList{sFile});
}

bool CGui::showSoundWizard(bool bFirstStart)
{
    CKernel* k = g_pKernel;
    CSoundWizard* pWizard = k->prepareSoundWizard();
    if (!pWizard)
        return true; // a sound layer without devices has nothing to set up
    CConfigSound* pConfig = k->getConfigSound();
    double dThreshold = pConfig->m_dWaveInThreshold;
    CRecogSettings profile;
    k->getRecogSettManag()->getDefaultProfile(profile);
    bool bCalibrate = pConfig->m_bCalibrated;
    bool bAccepted = false;
    {
        // Gone before the engine is: the dialog reads it as long as it lives.
        SoundWizardDlg dlg(m_pMainWindow, pWizard, k->getRecogSettManag(), bFirstStart, &dThreshold, &profile,
                           &bCalibrate);
        bAccepted = dlg.exec() == QDialog::Accepted;
    }
    QString sErr;
    const bool bStarted = k->unprepareSoundWizard(pWizard, bAccepted, bCalibrate, dThreshold, sErr);
    if (bAccepted) {
        k->getRecogSettManag()->setDefaultProfile(profile);
        k->getRecogSettManag()->save();
        if (bFirstStart)
            k->changeDocRecogSett(profile);
    }
    if (!bStarted && !(bFirstStart && !bAccepted)) {
        showTextBox(m_pMainWindow, QMessageBox::Critical, tr("Fehler bei Sound"),
                    errorHtmlWith(sErr, tr("\n\nRufen Sie die Sound-Einrichtung unter <b>Extras -> "
                                           "Sound-Einrichtung</b> erneut auf, um den Fehler zu beheben.")));
    }
    return bAccepted;
}
