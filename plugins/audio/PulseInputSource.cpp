/*
 * Records from the PulseAudio server by running the client library's main loop from a Qt timer.
 * open() connects context and stream, waits until the stream is ready and starts the timer. At
 * each tick on_poll() first lets the library handle the server's messages, then checks both
 * states, then passes the waiting fragments through deliver(), which hands the sink whole frames
 * only. A failure while polling ends in reportLost(), which stops the timer but leaves the
 * library's objects to close().
 */
#include "PulseInputSource.h"

#include "LinkedPulse.h"
#include "SoundCapture.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

// Bounds the iterations of one poll: the server sends a few messages per
// fragment, never a stream without end.
const int MAX_DISPATCH = 64;

// Empty when there is no context or it holds no error.
QString contextError(const pa_context* pContext)
{
    const int n = pContext ? pa_context_errno(pContext) : PA_OK;
    return n == PA_OK ? QString() : QString::fromLocal8Bit(pa_strerror(n));
}

} // namespace

CPulseInputSource::CPulseInputSource() = default;

CPulseInputSource::~CPulseInputSource()
{
    close();
}

CAudioInputSource::EOpenResult CPulseInputSource::open(const QString& sDevice, int nChannels, int nRate,
                                                       int nFramesPerBuffer, CSoundCapture* pSink)
{
    // Also drops the cut frame of the previous stream, which would otherwise be put in front of
    // the new one's first bytes.
    close();
    m_bNoServer = false;
    m_bLost = false;
    m_sOpenErr.clear();
    m_pSink = pSink;
    const pa_sample_spec spec = pcm16Spec(nChannels, nRate);
    if (!pa_sample_spec_valid(&spec))
        return OPEN_FORMAT;
    // Bytes of one sample for all channels: stereo gives 2 * 2 = 4.
    m_nFrameBytes = int(pa_frame_size(&spec));
    m_pLoop = pa_mainloop_new();
    if (!m_pLoop)
        return OPEN_FAILED;
    if (!connectPulseContext(linkedPulse(), m_pLoop, "Sorvanta", m_pb, m_sOpenErr, m_bNoServer, PULSE_DEVICE_STEP_MS)) {
        // close() leaves m_sOpenErr and m_bNoServer as they are, so both can still be asked for
        // after the failure.
        close();
        return OPEN_FAILED;
    }
    m_pb.pStream = pa_stream_new(m_pb.pContext, "Sound-Eingabe", &spec, nullptr);
    // The server hands over a fragment of the wished device buffer at a time.
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(-1);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    // In bytes: 1024 stereo frames give 1024 * 4 = 4096. The lower bound of 1 asks for at least
    // one frame.
    attr.fragsize = uint32_t(std::max(1, nFramesPerBuffer) * m_nFrameBytes);
    const QByteArray device = sDevice.toUtf8();
    const bool bConnected =
        m_pb.pStream && pa_stream_connect_record(m_pb.pStream, sDevice.isEmpty() ? nullptr : device.constData(), &attr,
                                                 PA_STREAM_ADJUST_LATENCY) >= 0;
    // A failed connect must skip the wait, since the stream may be null and its state could not be
    // read.
    if (!bConnected ||
        !pulseIterateUntil(
            linkedPulse(), m_pLoop, [this] { return int(pa_stream_get_state(m_pb.pStream)); }, PA_STREAM_READY,
            [](int n) { return PA_STREAM_IS_GOOD(pa_stream_state_t(n)); }, PULSE_DEVICE_STEP_MS)) {
        // A name that the server does not know, or that cannot be one of its names.
        const int nErr = pa_context_errno(m_pb.pContext);
        // The error has to be read before close(), which gives up the context. An empty name asked
        // for the default source, so its failure is never a wrong name.
        const bool bNoSuchSource = !sDevice.isEmpty() && (nErr == PA_ERR_NOENTITY || nErr == PA_ERR_INVALID);
        m_sOpenErr = QStringLiteral("no record stream");
        const QString sWhy = contextError(m_pb.pContext);
        if (!sWhy.isEmpty())
            m_sOpenErr += QStringLiteral(": ") + sWhy;
        close();
        return bNoSuchSource ? OPEN_NO_SUCH_DEVICE : OPEN_FAILED;
    }
    // Counted in samples, not bytes, and a whole number of frames: 1024 stereo frames get the
    // minimum, 4096 * 2 = 8192 samples.
    m_vBuffer.resize(size_t(std::max(nFramesPerBuffer, 4096) * nChannels));
    // Polled a few times per buffer, as Qt's input is (QtAudioInputSource.cpp).
    const int nBufferMs = int(1000LL * nFramesPerBuffer / std::max(1, nRate));
    m_pPoll = new QTimer(this);
    m_pPoll->setTimerType(Qt::PreciseTimer);
    connect(m_pPoll, &QTimer::timeout, this, &CPulseInputSource::on_poll);
    // Half a buffer, kept within 5 to 25 ms: 1024 frames at 48000 Hz last 21 ms and are polled
    // every 10 ms; 4096 frames would give 42 and get 25.
    m_pPoll->start(std::min<int>(std::max<int>(nBufferMs / 2, MIN_POLL_MS), MAX_POLL_MS));
    return OPEN_OK;
}

void CPulseInputSource::close()
{
    delete m_pPoll;
    m_pPoll = nullptr;
    closePulsePlayback(linkedPulse(), m_pb);
    // The context was connected on this loop, so the loop goes only after m_pb is closed.
    if (m_pLoop)
        pa_mainloop_free(m_pLoop);
    m_pLoop = nullptr;
    m_vPartial.clear();
}

void CPulseInputSource::on_poll()
{
    if (!m_pb.pStream || m_bLost)
        return;
    for (int i = 0; i < MAX_DISPATCH; ++i) {
        // Does not block; 0 means that nothing was left to dispatch.
        const int n = pa_mainloop_iterate(m_pLoop, 0, nullptr);
        if (n < 0) {
            reportLost(QStringLiteral("the main loop failed"));
            return;
        }
        if (n == 0)
            break;
    }
    // Checked after the dispatch, which is what brings the states up to date.
    if (pa_context_get_state(m_pb.pContext) != PA_CONTEXT_READY ||
        pa_stream_get_state(m_pb.pStream) != PA_STREAM_READY) {
        const QString sWhy = contextError(m_pb.pContext);
        reportLost(sWhy.isEmpty() ? QStringLiteral("the record stream ended") : sWhy);
        return;
    }
    for (int i = 0; i < MAX_DISPATCH && pa_stream_readable_size(m_pb.pStream) > 0; ++i) {
        const void* pData = nullptr;
        size_t nBytes = 0;
        if (pa_stream_peek(m_pb.pStream, &pData, &nBytes) < 0) {
            reportLost(contextError(m_pb.pContext));
            return;
        }
        // Nothing to read, so there is no fragment to drop either.
        if (nBytes == 0)
            break;
        if (pData)
            deliver(static_cast<const char*>(pData), nBytes);
        else // a hole in the stream: as long a silence keeps the time
            deliver(std::vector<char>(nBytes, 0).data(), nBytes);
        // Only now may the fragment go, as pData points into it. A hole is dropped too, or the
        // next peek would return it again.
        pa_stream_drop(m_pb.pStream);
    }
}

// Carries a cut frame over to the next call. With 4-byte frames, a fragment of 10 bytes stores 2
// frames and keeps 2 bytes; 6 more bytes then make another 2 frames.
void CPulseInputSource::deliver(const char* pData, size_t nBytes)
{
    while (nBytes > 0) {
        // Whole frames into the buffer, the cut frame of the last fragment first.
        const size_t nCap = m_vBuffer.size() * sizeof(qint16);
        char* pOut = reinterpret_cast<char*>(m_vBuffer.data());
        size_t nOut = m_vPartial.size();
        if (nOut > 0) // an empty vector's data() may be null, which memcpy must not get
            std::memcpy(pOut, m_vPartial.data(), nOut);
        m_vPartial.clear();
        // Always above 0, since the carried bytes are fewer than one frame and the buffer holds
        // many.
        const size_t nTake = std::min(nBytes, nCap - nOut);
        std::memcpy(pOut + nOut, pData, nTake);
        nOut += nTake;
        pData += nTake;
        nBytes -= nTake;
        const size_t nRest = nOut % size_t(m_nFrameBytes);
        m_vPartial.assign(pOut + nOut - nRest, pOut + nOut);
        const int nFrames = int(nOut / size_t(m_nFrameBytes));
        // A fragment too short to complete a frame stays in m_vPartial, and the sink is not
        // called.
        if (nFrames > 0)
            m_pSink->storeBlock(m_vBuffer.data(), nFrames);
    }
}

void CPulseInputSource::reportLost(const QString& sDetail)
{
    if (m_bLost)
        return;
    // Set before the sink is told, so a second report ends at the check above.
    m_bLost = true;
    if (m_pPoll)
        m_pPoll->stop();
    m_pSink->inputLost(sDetail);
}
