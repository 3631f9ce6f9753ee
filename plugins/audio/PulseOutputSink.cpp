/*
 * Plays PCM on the PulseAudio server, with the library's main loop advanced only inside the
 * caller's own calls. After open() has the stream running, isStopped(), getBytesFree() and write()
 * all go through pump(), which handles the server's messages and checks the states. They share
 * m_bFailed: once set, it makes pump() refuse until close() clears it.
 */
#include "PulseOutputSink.h"

#include "LinkedPulse.h"

#include <algorithm>
#include <climits>

namespace {

// Bounds the iterations of one pump: the server sends a few messages per
// period, never a stream without end.
const int MAX_DISPATCH = 64;

} // namespace

CPulseOutputSink::~CPulseOutputSink()
{
    close();
}

CAudioOutputSink::EOpenResult CPulseOutputSink::open(const QString& sDevice, int nChannels, int nRate, int nBufferBytes)
{
    close();
    m_bNoServer = false;
    const pa_sample_spec spec = pcm16Spec(nChannels, nRate);
    if (!pa_sample_spec_valid(&spec))
        return OPEN_FORMAT;
    m_pLoop = pa_mainloop_new();
    if (!m_pLoop)
        return OPEN_FAILED;
    // The buffer asked for; the server starts playing once it is full.
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    // A size of 0 or less leaves the choice to the server.
    attr.tlength = nBufferBytes > 0 ? uint32_t(nBufferBytes) : uint32_t(-1);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    const QByteArray device = sDevice.toUtf8();
    QString sErr;
    bool bNoServer = false;
    if (!openPulsePlayback(linkedPulse(), m_pLoop, "Sorvanta", "Sound-Ausgabe", spec, attr, PA_STREAM_NOFLAGS,
                           sDevice.isEmpty() ? nullptr : device.constData(), m_pb, sErr, bNoServer,
                           PULSE_DEVICE_STEP_MS)) {
        close();
        m_bNoServer = bNoServer;
        return OPEN_FAILED;
    }
    m_nFrameBytes = int(pa_frame_size(&spec));
    // The server may grant another length than the one asked for, so its answer counts from here
    // on.
    const pa_buffer_attr* pGot = pa_stream_get_buffer_attr(m_pb.pStream);
    m_nBufferBytes = pGot ? int(std::min<uint32_t>(pGot->tlength, INT_MAX)) : 0;
    // Cut to whole frames: 1002 bytes in 4-byte frames become 1000.
    m_nBufferBytes -= m_nBufferBytes % m_nFrameBytes;
    // 20 ms at 48000 Hz stereo are 192000 * 0.02 = 3840 bytes.
    m_nPeriodBytes = int(pa_usec_to_bytes(PERIOD_MS * PA_USEC_PER_MSEC, &spec));
    m_bFailed = m_nBufferBytes <= 0;
    if (m_bFailed) {
        close();
        return OPEN_FAILED;
    }
    return OPEN_OK;
}

void CPulseOutputSink::close()
{
    closePulsePlayback(linkedPulse(), m_pb);
    if (m_pLoop)
        pa_mainloop_free(m_pLoop);
    m_pLoop = nullptr;
    m_nBufferBytes = 0;
    m_nPeriodBytes = 0;
    m_bFailed = false;
}

// Const because the queries call it, hence the mutable m_bFailed.
bool CPulseOutputSink::pump() const
{
    if (!m_pb.pStream || m_bFailed)
        return false;
    for (int i = 0; i < MAX_DISPATCH; ++i) {
        const int n = pa_mainloop_iterate(m_pLoop, 0, nullptr);
        if (n < 0) {
            m_bFailed = true;
            return false;
        }
        if (n == 0)
            break;
    }
    m_bFailed =
        pa_stream_get_state(m_pb.pStream) != PA_STREAM_READY || pa_context_get_state(m_pb.pContext) != PA_CONTEXT_READY;
    return !m_bFailed;
}

bool CPulseOutputSink::isStopped() const
{
    return !pump();
}

int CPulseOutputSink::getBufferSize() const
{
    return m_nBufferBytes;
}

int CPulseOutputSink::getBytesFree() const
{
    if (!pump())
        return 0;
    const size_t n = pa_stream_writable_size(m_pb.pStream);
    // The library's error value, which must not pass for a huge free space.
    if (n == size_t(-1)) {
        m_bFailed = true;
        return 0;
    }
    // The server can request more than the buffer length, for instance after an underrun; the cap
    // keeps the result within getBufferSize().
    const int nFree = int(std::min<size_t>(n, size_t(m_nBufferBytes)));
    return nFree - nFree % m_nFrameBytes;
}

int CPulseOutputSink::getPeriodSize() const
{
    return m_nPeriodBytes;
}

// Takes what fits in whole frames and returns that count, which may be 0; the caller keeps the
// rest. Of 4098 bytes offered with 8192 free, 4096 are taken in 4-byte frames.
qint64 CPulseOutputSink::write(const char* pData, qint64 nBytes)
{
    const qint64 nFree = getBytesFree();
    qint64 n = std::min(nBytes, nFree);
    // The frame size is 0 until a first open succeeds, and the remainder needs a divisor.
    n -= n % std::max(1, m_nFrameBytes);
    if (n <= 0)
        return 0;
    // The stream may have failed since: the write then fails, and that is all.
    if (pa_stream_write(m_pb.pStream, pData, size_t(n), nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        m_bFailed = true;
        return 0;
    }
    return n;
}
