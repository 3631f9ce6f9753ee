#pragma once
// CHeldKeyRule: a key held down acts once wherever its command says so. An
// action or shortcut whose autoRepeat is off, and a button or check box
// that does not repeat, take a held key's first press only: a held Return
// starts one recording and a held Space starts or stops the play once.
//
// X repeats a held key as a release and a press of the same time stamp. Qt
// marks that press as a repeat only when it finds it already queued behind
// the release, and misses it now and then (a third of the repeats of a held
// Return on Xvfb): unmarked, each such repeat toggled the recording again.
// The rule takes such a press for a repeat by its time stamp as well.
//
// Watches the application's events while it lives; GUI thread.

#include <QObject>

class QKeyEvent;

class CHeldKeyRule : public QObject
{
    Q_OBJECT

public:
    explicit CHeldKeyRule(QObject* pParent);
    ~CHeldKeyRule() override;

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    // A repeat: marked by Qt, or the press of the key that the window system
    // released at the same moment.
    bool isRepeat(const QKeyEvent* pPress) const;

    quint32 m_nReleasedScanCode = 0; // the window system's key last released; 0: none
    ulong m_nReleaseTime = 0;        // and when, in the window system's ms
    bool m_bRepeat = false;          // the key press under way repeats a held key
};
