#pragma once
// App: the application object. It installs the message boxes that code
// without widgets asks for (WidgetBoxes.h), and keeps the path of the last file that the
// desktop handed over (QEvent::FileOpen) and announces each one; on Linux
// files arrive through the command line instead, so this stays quiet there.

#include <QApplication>
#include <QString>

class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);
    QString getLastFileOpen() const { return m_sLastFileOpen; }

signals:
    void si_fileOpen(const QString& sFile);

protected:
    bool event(QEvent* e) override;

private:
    QString m_sLastFileOpen;
};
