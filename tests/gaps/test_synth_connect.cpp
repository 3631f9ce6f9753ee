// The software synthesizer's stream and its sound server: a server that has
// stopped answering is told from one that does not run at all, and a
// synthesizer whose server does not answer fails with that reason instead of
// playing through another driver that the user never learns of.
#include "FluidPulseOut.h"
#include "FluidSynthOut.h"
#include "PrivatePulse.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// The stream connects to the server its environment names.
class CServerEnv
{
public:
    explicit CServerEnv(const QString& sServer)
        : m_old(qgetenv("PULSE_SERVER"))
        , m_bHad(qEnvironmentVariableIsSet("PULSE_SERVER"))
    {
        qputenv("PULSE_SERVER", sServer.toUtf8());
    }
    ~CServerEnv()
    {
        if (m_bHad)
            qputenv("PULSE_SERVER", m_old);
        else
            qunsetenv("PULSE_SERVER");
    }

private:
    QByteArray m_old;
    bool m_bHad;
};

// Stops the server's process for the scope: it keeps its socket, so a
// connection is accepted and then never answered.
class CStoppedServer
{
public:
    explicit CStoppedServer(qint64 nPid)
        : m_nPid(pid_t(nPid))
    {
        ::kill(m_nPid, SIGSTOP);
    }
    ~CStoppedServer() { ::kill(m_nPid, SIGCONT); }

private:
    pid_t m_nPid;
};

} // namespace

TEST(SynthConnect, TheStreamTellsAMissingServerFromOneThatDoesNotAnswer)
{
    CPrivatePulse pulse;
    QString sWhy;
    if (!pulse.start(sWhy))
        GTEST_SKIP() << "no PulseAudio server could start: " << sWhy.toStdString();
    CFluidSynthOut synth;
    ASSERT_TRUE(synth.openOffline(CFluidPulseOut::RATE, false)) << synth.getLastError().toStdString();

    struct Case
    {
        const char* sWhat;
        bool bMissing; // the socket names no server
        bool bStopped; // the server runs but does not answer
        bool bOpens;
        bool bNoServer;
        double dMinSecs, dMaxSecs;
    };
    // A stopped server is given its few seconds (5 s without a step); a
    // missing one fails before those could have passed. An answering one
    // connects however long a busy machine takes; only a hang reaches
    // HANG_SECS. How fast it connects scripts/measure-latency.sh measures.
    const double HANG_SECS = 120.0;
    const Case cases[] = {{"answering", false, false, true, false, 0.0, HANG_SECS},
                          {"missing", true, false, false, true, 0.0, 4.0},
                          {"stopped", false, true, false, false, 4.0, HANG_SECS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sWhat);
        CServerEnv env("unix:" + (c.bMissing ? pulse.dir() + "/rt/none" : pulse.socket()));
        std::unique_ptr<CStoppedServer> pStop(c.bStopped ? new CStoppedServer(pulse.pid()) : nullptr);
        CFluidPulseOut out;
        QString sErr;
        QElapsedTimer t;
        t.start();
        const bool bOpen = out.start(synth.getSynth(), sErr);
        const double dSecs = t.elapsed() / 1000.0;
        out.stop();
        std::printf("%s server: the stream %s after %.3f s\n", c.sWhat, bOpen ? "connected" : "failed", dSecs);
        EXPECT_EQ(bOpen, c.bOpens) << sErr.toStdString();
        if (!bOpen) {
            EXPECT_EQ(out.isNoServer(), c.bNoServer) << sErr.toStdString();
        }
        EXPECT_GE(dSecs, c.dMinSecs);
        EXPECT_LE(dSecs, c.dMaxSecs);
    }
}

TEST(SynthConnect, ASynthesizerWhoseServerDoesNotAnswerFailsWithoutAnotherDriver)
{
    CPrivatePulse pulse;
    QString sWhy;
    if (!pulse.start(sWhy))
        GTEST_SKIP() << "no PulseAudio server could start: " << sWhy.toStdString();
    CServerEnv env("unix:" + pulse.socket());
    CFluidSynthOut synth;
    {
        CStoppedServer stop(pulse.pid());
        EXPECT_FALSE(synth.open(false));
    }
    EXPECT_FALSE(synth.isLive());
    const QString sErr = synth.getLastError();
    EXPECT_TRUE(sErr.contains("(PulseAudio)")) << sErr.toStdString();
    EXPECT_TRUE(sErr.contains("does not answer")) << sErr.toStdString();
    EXPECT_FALSE(sErr.contains("alsa", Qt::CaseInsensitive)) << sErr.toStdString();

    // Once the server answers again, the synthesizer plays through it.
    ASSERT_TRUE(synth.open(false)) << synth.getLastError().toStdString();
    EXPECT_TRUE(synth.isLive());
}
