#pragma once
// CSoundCapture: records the sound input on a thread of its own. Every block
// from the device is converted to floats in -1 .. 1 (after the amplification,
// clipped), kept per channel in a 10-second ring and merged into a level that
// is signalled at a fixed interval. Other threads copy any window of the last
// 9 seconds out of the ring, addressed by absolute sample numbers counted
// from the start of the capture (sample 0 = the first sample received).
//
// Threads (threading.md): start, stop and getResult belong to the owner's
// thread (the GUI thread); the capture thread runs the device and its event
// loop; blocks arrive through storeBlock from one thread at a time (the
// source's); any thread may read positions and windows and set the
// amplification. The mutex is held only to copy: a block is converted, and
// its level computed and signalled, outside it. si_newData is emitted on the
// thread that stores blocks (queued to receivers elsewhere).
#include "AudioInputSource.h"

#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class CWavePool;

class CSoundCapture : public QThread, public CAudioBlockSink
{
    Q_OBJECT
public:
    // Seams for tests and benchmarks: where blocks come from and which clock
    // dates them. Set while not capturing.
    using SourceFactory = std::function<CAudioInputSource*()>;
    using TickFunc = double (*)();

    CSoundCapture();
    ~CSoundCapture() override;

    // Names of all audio input devices, in the system's order.
    static void getDeviceList(std::vector<QString>& vNames);

    // Opens the device (empty name: the system's default input) with 16-bit
    // PCM at nRate Hz, mono or stereo, a device buffer of dBufferSecs, and
    // starts capturing; bKeepAll keeps the whole recording (getResult);
    // dLevelSecs > 0: si_newData every that many seconds. A running capture is
    // stopped first. False with getLastError on failure; a named device that
    // does not exist fails without falling back to the default.
    bool startCapture(const QString& sDevice, bool bStereo, int nRate, double dBufferSecs, bool bKeepAll,
                      double dLevelSecs);
    void stop();

    bool isCapturing() const { return m_bCapturing; }
    // The device went away while capturing (si_inputLost): nothing more
    // arrives, what was received stays readable until stop. The reason, in
    // the system's words, is getLastError. Any thread.
    bool isInputLost() const { return m_bLost; }
    bool isStereo() const;
    int getSampleRate() const; // Hz while capturing, else 0
    QString getLastError() const;

    void setAmplification(double dAmplif);
    double getAmplification() const;

    // Estimated current input position (samples per channel): the last
    // block's start plus what the nominal rate yields since it arrived, never
    // beyond what was received. 0 when not capturing.
    qint64 getNumReadSamples() const;
    // Blocks stored since the capture started (any thread).
    quint64 getNumBlocks() const;
    // Waits until more than nBlocks blocks were stored, at most nMaxNs
    // nanoseconds; for a reader that would otherwise poll. Any thread but
    // the one that stores blocks.
    void waitForBlockAfter(quint64 nBlocks, qint64 nMaxNs) const;
    // Copies n samples per channel from absolute position nPos (< 0: the
    // newest n, nPos set to the position used) into the pools, which get n
    // samples and the capture's rate. pPool1 must be null in mono, given in
    // stereo. The window must lie within the last 9 s and not beyond
    // getNumReadSamples. False with getLastError otherwise.
    bool getCurrSamples(int n, CWavePool* pPool0, CWavePool* pPool1, qint64& nPos);
    // Clock time (getTickSecs) of sample 0; 0 before the first block. Each
    // block gives it as its arrival less the time of the samples received;
    // a block handed over late (a busy machine) gives a later one, so the
    // earliest of the blocks of the last 1.5 to 2 s counts. It may be 0 or
    // below once blocks arrive (input that began before the clock, a backlog
    // the device hands over at once): hasSampleTimeBase tells.
    double getSampleTimeBase() const;
    // True while capturing once the first block has arrived.
    bool hasSampleTimeBase() const;
    // After a stopped capture that kept everything: hands over both pools
    // (pPool1 null in mono); the caller owns them. Owner's thread.
    bool getResult(CWavePool*& pPool0, CWavePool*& pPool1);

    // Takes one block of nFrames interleaved 16-bit frames from the source;
    // called by one thread at a time.
    void storeBlock(const qint16* pSamples, int nFrames) override;
    // The device went away: keeps the reason and signals si_inputLost.
    void inputLost(const QString& sDetail) override;

    void setSourceFactory(SourceFactory factory) { m_sourceFactory = std::move(factory); }
    void setClock(TickFunc pClock) { m_pClock = pClock; }

    int getRingSize() const { return m_nRingSize; }
    int getReadBackLimit() const { return m_nReadBackLimit; }

signals:
    // RMS level of channel 0 and 1 over the last level interval (1: 0 in mono).
    void si_newData(double dVolRMS0, double dVolRMS1);
    // The device went away while capturing (isInputLost); emitted once per
    // start on the thread that stores blocks, queued to the owner, who stops
    // the capture.
    void si_inputLost();

protected:
    void run() override;

private:
    // The whole take is kept in chunks of this many samples per channel, so
    // that a block only ever adds to it and nothing is copied whole.
    enum { TAKE_CHUNK = 1 << 16 };

    void setLastError(const QString& s);
    void clearTake();
    qint64 numReadSamples() const;                 // with the mutex held
    void noteTimeBase(double dBase, double dTime); // a block's base, arrived at dTime; with the mutex held
    // The writer's parts of storeBlock: the converted block into
    // m_vvBlock, spare take chunks, the level of the block.
    void convertBlock(const qint16* pSamples, int nFrames);
    void prepareTakeChunks(int nFrames);
    void addBlockLevel(int nFrames);

    std::atomic<bool> m_bCapturing{false};
    std::atomic<bool> m_bLost{false};
    std::atomic<double> m_dAmplif{1.0};
    std::atomic<int> m_nStartStatus{0}; // -1 opening, 1 running, 0 failed
    QSemaphore m_startDone;             // released by the capture thread once the device is open or failed
    QString m_sDevice;
    int m_nChannels = 1;
    int m_nRate = 1;
    double m_dLevelSecs = 0.0;
    int m_nFramesPerBuffer = 1;
    int m_nRingSize = 0;
    int m_nReadBackLimit = 0;
    CAudioInputSource* m_pSource = nullptr; // created and deleted on the capture thread

    // Guarded by m_mutex: the ring, the counters, the take and the last error.
    mutable QMutex m_mutex;
    std::vector<std::vector<float>> m_vvRing;
    qint64 m_nLastBlockStart = 0;
    qint64 m_nReceived = 0;
    quint64 m_nBlocks = 0;                // blocks stored
    mutable QWaitCondition m_blockStored; // woken by every block
    double m_dLastBlockTime = 0.0;
    // The earliest time base of the blocks that arrived in each of the last
    // half seconds (slot = arrival / BASE_SLOT_SECS).
    enum { BASE_SLOTS = 4 };
    static constexpr double BASE_SLOT_SECS = 0.5;
    static constexpr qint64 NO_SLOT = std::numeric_limits<qint64>::min();
    qint64 m_nBaseSlot[BASE_SLOTS] = {NO_SLOT, NO_SLOT, NO_SLOT, NO_SLOT};
    double m_dBaseSlotMin[BASE_SLOTS] = {};
    bool m_bKeepAll = false;                          // the take is kept (until getResult takes it)
    std::vector<std::unique_ptr<float[]>> m_vTake[2]; // per channel, TAKE_CHUNK samples each
    qint64 m_nTakeLen = 0;
    QString m_sLastError;

    // The writer's own (storeBlock, one block at a time; reset before the
    // capture thread starts): the converted block, chunks made before
    // locking, the take length so far and the level accumulators.
    std::vector<float> m_vvBlock[2];
    std::vector<std::unique_ptr<float[]>> m_vSpareChunks;
    qint64 m_nTakeWritten = 0;
    double m_dLevelAcc[2] = {0.0, 0.0};
    int m_nLevelCount = 0;
    double m_dLastLevelTime = 0.0;

    SourceFactory m_sourceFactory;
    TickFunc m_pClock;
};
