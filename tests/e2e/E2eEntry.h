#pragma once
// The singer's entry into a take: once the program starts recording (its
// state signal, answered on the thread that emits it), the take is handed
// to the microphone due at the moment the document's time 0 is heard: the
// program's own start of the recording on its clock plus the MIDI latency
// of the set-up. The microphone places it at exactly that moment of its
// stream, so neither the thread that reacts to the signal nor the feeder's
// thread moves the take, however late they run on a busy machine: the
// signal comes after the views have answered the start, and what of the
// take is past by then (the silence before its first tone) is left out.
//
// Any thread: made before the record button is pressed, kept until the take
// is sung.

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace e2e {

class CEntryOnRecord
{
public:
    // vTake: the voice from the document's time 0 on, at RATE.
    explicit CEntryOnRecord(std::vector<qint16> vTake);
    ~CEntryOnRecord();
    CEntryOnRecord(const CEntryOnRecord&) = delete;
    CEntryOnRecord& operator=(const CEntryOnRecord&) = delete;

    bool entered() const; // the program started recording and the take is given
    // Clock times (getTickSecs): the document's time 0 as the program
    // started the recording, when the state signal reached the singer, when
    // the take was due, and when its first sample lies in the microphone's
    // stream (the due time, to the sample).
    double programStart() const;
    double signalled() const;
    double due() const;
    double streamDue() const;
    // Samples of voice that were past when the take entered (0 when the
    // singer learnt of the start before the first tone was due).
    int voiceLost() const;
    // One line of these figures, for the log: where the take entered and
    // which thread held it up.
    QString describe() const;

private:
    struct CState;
    std::shared_ptr<CState> m_pState;
};

} // namespace e2e
