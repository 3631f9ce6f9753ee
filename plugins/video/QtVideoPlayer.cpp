/*
 * Wraps a QMediaPlayer and passes its signals on to a table of plain callbacks, so that the owner
 * needs no slots. The other methods forward to the player, which keeps all playback state.
 */
#include "QtVideoPlayer.h"

#include <QUrl>
#include <QVideoWidget>

CQtVideoPlayer::CQtVideoPlayer(QVideoWidget* pVideoWidget)
    : m_pPlayer(std::make_unique<QMediaPlayer>(nullptr, QMediaPlayer::VideoSurface))
{
    // Without a widget the player is left with no video output set here.
    if (pVideoWidget)
        m_pPlayer->setVideoOutput(pVideoWidget);
    QMediaPlayer* p = m_pPlayer.get();
    // Through the table of callbacks, which the owner may set later.
    QObject::connect(p, &QMediaPlayer::durationChanged, [this](qint64 n) {
        if (m_notify.durationChanged)
            m_notify.durationChanged(n);
    });
    QObject::connect(p, &QMediaPlayer::positionChanged, [this](qint64 n) {
        if (m_notify.positionChanged)
            m_notify.positionChanged(n);
    });
    QObject::connect(p, &QMediaPlayer::stateChanged, [this] {
        if (m_notify.stateChanged)
            m_notify.stateChanged();
    });
    // error names both a getter and a signal in QMediaPlayer, so the overload has to be picked.
    QObject::connect(p, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), [this] {
        if (m_notify.errorOccurred)
            m_notify.errorOccurred();
    });
    QObject::connect(p, &QMediaPlayer::mediaStatusChanged, [this] {
        if (m_notify.statusChanged)
            m_notify.statusChanged();
    });
}

// The player is destroyed after this body, so signals from its teardown find no connection.
CQtVideoPlayer::~CQtVideoPlayer()
{
    // No callback into an owner that is going.
    m_pPlayer->disconnect();
}

// Replaces the whole table; an entry left empty is skipped when its signal comes.
void CQtVideoPlayer::setNotify(const CNotify& notify)
{
    m_notify = notify;
}

void CQtVideoPlayer::setFile(const QString& sFile)
{
    m_pPlayer->setMedia(QUrl::fromLocalFile(sFile));
}

void CQtVideoPlayer::play()
{
    m_pPlayer->play();
}

void CQtVideoPlayer::pause()
{
    m_pPlayer->pause();
}

void CQtVideoPlayer::stop()
{
    m_pPlayer->stop();
}

void CQtVideoPlayer::setPosition(qint64 nMs)
{
    m_pPlayer->setPosition(nMs);
}

qint64 CQtVideoPlayer::position() const
{
    return m_pPlayer->position();
}

qint64 CQtVideoPlayer::duration() const
{
    return m_pPlayer->duration();
}

void CQtVideoPlayer::setVolume(int nVolume)
{
    m_pPlayer->setVolume(nVolume);
}

bool CQtVideoPlayer::isPlaying() const
{
    return m_pPlayer->state() == QMediaPlayer::PlayingState;
}

// Asks the media status, since the stopped state alone does not tell an end from a stop().
bool CQtVideoPlayer::isAtEnd() const
{
    return m_pPlayer->mediaStatus() == QMediaPlayer::EndOfMedia;
}

bool CQtVideoPlayer::hasError() const
{
    return m_pPlayer->error() != QMediaPlayer::NoError;
}

QString CQtVideoPlayer::errorString() const
{
    return m_pPlayer->errorString();
}

// The wrapper keeps ownership: the pointer is valid only as long as it lives and must not be
// deleted.
QObject* CQtVideoPlayer::mediaObject() const
{
    return m_pPlayer.get();
}
