#pragma once
// Test seams that every widget test may set, each as a guard that restores
// the real thing when it goes out of scope: the program clock, the modifier
// keys read outside events, and a private settings store.

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// Replaces the program clock (getTickSecs) for the whole process while it
// lives; the time stands still until the test sets or advances it. One at a
// time. Beware: waitGUI spins until the clock moves.
class CFakeClock
{
public:
    explicit CFakeClock(double dStartSecs = 1000.0);
    ~CFakeClock();
    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    void set(double dSecs);
    void advance(double dSecs);
    double now() const;
};

// Sets what queryKeyboardModifiersX answers (the hold pedal, the drag
// modes); NoModifier until set. The offscreen platform has no keyboard
// state, and QTest key events do not reach that query.
class CFakeModifiers
{
public:
    explicit CFakeModifiers(Qt::KeyboardModifiers mods = Qt::NoModifier);
    ~CFakeModifiers();
    CFakeModifiers(const CFakeModifiers&) = delete;
    CFakeModifiers& operator=(const CFakeModifiers&) = delete;

    void set(Qt::KeyboardModifiers mods);
};

// A private settings store for one test: the default format becomes
// IniFormat and its user and system paths a fresh temporary folder, so a
// default-constructed QSettings reads and writes only there. Afterwards the
// paths point to an empty process-wide folder, never to the user's store.
class CTestSettings
{
public:
    CTestSettings();
    ~CTestSettings();
    CTestSettings(const CTestSettings&) = delete;
    CTestSettings& operator=(const CTestSettings&) = delete;

    QString folder() const { return m_dir.path(); }
    // The file that a default QSettings uses now.
    QString fileName() const;

private:
    QTemporaryDir m_dir;
};
