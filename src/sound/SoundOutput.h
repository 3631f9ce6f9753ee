#pragma once
// CSoundOutput: the program's path to an audio output device. A thread of
// its own opens the device (16-bit PCM, push mode) and, about every 10 ms,
// turns what its clients mixed into a ring of float samples into device
// periods. Clients (producers of sound) write blocks ahead of the play
// position at their own write cursors; blocks of several clients add up.
// The play cursor counts the frames the device has played, estimated from
// its fill level and the program clock.
//
// Units: positions and cursors count frames at the output's sample rate
// (a frame is one sample per channel); samples are floats, full scale +-1.
//
// Threads: the GUI thread calls init, openAndStart, stopAndClose and adds
// clients; producer threads write blocks and ask for the cursors; the
// output thread runs the output step. One recursive mutex guards the
// clients, the volumes, the cursors and the ring; the output step holds it
// only while it reads the cursors and converts the due periods, never
// while it talks to the device. The running mark and the open result are
// atomics polled by the controlling thread.

#include <QRecursiveMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class CAudioOutputSink;

class CSoundOutput : public QThread
{
    Q_OBJECT

public:
    // Seam for tests and benchmarks: where the device comes from (default:
    // the audio plugin). Set while the output is idle; called on the output thread.
    using SinkFactory = std::function<CAudioOutputSink*()>;

    CSoundOutput();           // default device, stereo, 44100 Hz, ring 10 s, buffer 0.2 s
    ~CSoundOutput() override; // stopAndClose, then waits for the thread

    // Returns to idle first; then device (empty: the system's default),
    // channels, rate (>= 1 Hz), ring length max(1, RND(rate * ringSecs))
    // frames and device buffer max(1, min(ring, RND(rate * bufferSecs)))
    // frames. Removes every client, zeroes the cursors and the ring.
    void init(const QString& sDevice, bool bStereo, int nRate, double dRingSecs, double dBufferSecs);
    // Starts the thread and waits until the device opened (true) or failed
    // (false, getLastError tells why). A running output returns true at once.
    // On the GUI thread the wait handles events other than the user's
    // input, so the window keeps painting.
    bool openAndStart();
    // Ends the thread (the device is closed when it returns) and removes
    // every client; the cursors keep their values.
    void stopAndClose();
    QString getLastError();
    // The device stopped while the output ran (its server ended or was held
    // up past the device's buffer): the thread has closed it and ended, and
    // si_outputLost was emitted once. The next openAndStart opens it anew.
    bool isOutputLost() const { return m_bLost.load(); }

    // Names of all audio output devices, in the system's order.
    static void getDeviceList(std::vector<QString>& vNames);

    int getSampleRate(); // Hz
    double getLatTime(); // s, the device buffer length

    // ---- Clients ----
    // A new client: id 1 when there is none, else the largest id + 1;
    // disabled, volume 1, write cursor at the device write cursor.
    int addClient();
    void removeClient(int nId);               // unknown ids change nothing
    int getClientInd(int nId);                // position among the clients, or -1
    void enableClient(int nId, bool bEnable); // enabled clients drive the output
    void setGlobalVolume(float f);            // factor; <= 0 and NaN give 0
    void setClientVolume(int nId, float f);

    int64_t getPlayCursor();
    int64_t getWriteCursor(int nId); // unknown id: the device write cursor
    // The client has less than one device buffer ahead of the play cursor
    // (false for an unknown id).
    bool isTimeForNewData(int nId);
    // Adds one block at the client's write cursor and advances it; in mono
    // two different blocks are averaged, the same vector given twice counts
    // once. Both null or of different lengths: fatal.
    void writeBufferData(int nId, const std::vector<float>* pLeft, const std::vector<float>* pRight);

    void setSinkFactory(SinkFactory factory) { m_sinkFactory = std::move(factory); }

signals:
    // See isOutputLost; emitted on the output thread.
    void si_outputLost();

protected:
    void run() override;

    // The parts of the thread's run, callable on one other thread by tests
    // while no output thread runs: open the device, one output step at clock
    // time dNow (s), close the device.
    bool openSink();
    void outputStep(double dNow);
    void closeSink();

protected slots:
    void timerFunc(); // one output step, then 10 ms rest

private:
    int bytesPerFrame() const { return m_bStereo ? 4 : 2; }
    // Writes what a short device write left over; false while some remains.
    bool flushPending();

    QString m_sDevice;
    bool m_bStereo = true;
    int m_nRate = 44100;
    int m_nRingLen = 1;
    int m_nBufLen = 1;

    int m_nNumClients = 0;
    std::vector<int> m_vClientIds;
    std::vector<unsigned char> m_vClientEnabled;
    std::vector<float> m_vClientVol;
    std::vector<int64_t> m_vClientWriteCursor;

    float m_fGlobalVol = 1.0f;
    int64_t m_nPlayCursor = 0;
    int64_t m_nDevWriteCursor = 0;
    int64_t m_nLastMeasuredPos = -1;
    double m_dLastMeasuredTick = 0.0;
    std::vector<std::vector<float>> m_vRing; // [channel][ring position]

    std::atomic<int> m_nRunning{0};    // 1 from openAndStart until the thread ends
    std::atomic<int> m_nOpenResult{0}; // -1 opening, 0 failed, 1 open
    std::atomic<bool> m_bLost{false};
    QRecursiveMutex m_mutex;
    QString m_sLastError;

    // Output thread only.
    SinkFactory m_sinkFactory;
    CAudioOutputSink* m_pSink = nullptr;
    std::vector<qint16> m_vConv;  // interleaved periods of one step
    std::vector<char> m_vPending; // bytes a short write left over
    size_t m_nPendingPos = 0;
};
