#pragma once
// Shared by the fuzz targets of the stored records: the application object
// that fonts, pictures and resources need, and a verdict that libFuzzer
// reports as a crash with its input.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fuzztools {

// A new folder in the temporary folder that is removed when this process
// ends, however it ends: libFuzzer leaves through _exit after a finding, a
// timeout or a signal, where no destructor runs. A small guardian process,
// started here, waits until this process is gone (the end of a pipe of
// which only this process holds the writing end) and then removes the
// folder. Empty when no folder could be made.
inline QString makeTempDir(const char* szPrefix)
{
    QByteArray path = QFile::encodeName(QDir::tempPath() + "/" + szPrefix + "-XXXXXX");
    if (!mkdtemp(path.data()))
        return QString();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        rmdir(path.constData());
        return QString();
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        rmdir(path.constData());
        return QString();
    }
    if (pid == 0) {
        // The guardian: only calls that are safe after a fork until the exec.
        // Ctrl-C at the terminal reaches it too; it must outlive the fuzzer.
        signal(SIGINT, SIG_IGN);
        signal(SIGTERM, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) != 0) {
        }
        execlp("rm", "rm", "-rf", "--", path.constData(), static_cast<char*>(nullptr));
        _exit(1);
    }
    // The guardian is not waited for: it lives as long as this process, and
    // init takes it over after that.
    close(fds[0]);
    return QFile::decodeName(path);
}

// A GUI application without widgets, as the libraries under test link
// none: a fatal error of our own code (ERR) goes to the error output. The
// platform stays offscreen, and the application lives for the whole run.
inline void initApplication(int* pArgc, char*** pArgv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's runtime folder: one of our own, removed at the end, instead of
    // one that Qt would leave in the temporary folder.
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString sRuntime = makeTempDir("fuzz_runtime");
        if (!sRuntime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sRuntime));
    }
    static QGuiApplication* s_pApp = new QGuiApplication(*pArgc, *pArgv);
    (void)s_pApp;
}

// A broken promise of a reader: the input is kept as a crash.
[[noreturn]] inline void fail(const char* szWhat)
{
    std::fprintf(stderr, "fuzz: %s\n", szWhat);
    std::abort();
}

} // namespace fuzztools
