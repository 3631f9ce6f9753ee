#pragma once
// A stand-in for Qt Assistant: a folder with an executable "assistant" that
// writes its start (process id, arguments, LANG) and every line of its
// standard input into "log" beside it. Window tests point the help viewer at
// it, so that no real viewer is started by a test that only asks for a page.

#include "HangLimit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

struct CFakeAssistant
{
    QTemporaryDir dir;

    CFakeAssistant()
    {
        QFile f(dir.filePath("assistant"));
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write("#!/bin/sh\n"
                "log=\"$(dirname \"$0\")/log\"\n"
                "echo \"start $$ LANG=${LANG-unset} $*\" >> \"$log\"\n"
                "while IFS= read -r line; do echo \"$line\" >> \"$log\"; done\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString log() const { return dir.filePath("log"); }
    // The log's lines once it holds at least n of them (or a hang's limit passed); with
    // bCommandsOnly the start lines are left out.
    QStringList waitLines(int n, bool bCommandsOnly = false) const
    {
        QElapsedTimer t;
        t.start();
        QStringList lines;
        do {
            lines.clear();
            QFile f(log());
            if (f.open(QIODevice::ReadOnly))
                for (const QString& s : QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts))
                    if (!bCommandsOnly || !s.startsWith(QLatin1String("start ")))
                        lines << s;
            if (lines.size() >= n)
                break;
            QTest::qWait(20);
        } while (t.elapsed() < HANG_LIMIT_MS);
        return lines;
    }
};
