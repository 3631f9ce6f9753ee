#pragma once
// CQtVideoPlayer: the video dialog's player through Qt Multimedia's
// QMediaPlayer (video surface), showing its picture in a QVideoWidget.
// Part of the video plugin. GUI thread only.

#include "VideoPlayer.h"

#include <QMediaPlayer>

#include <memory>

class QVideoWidget;

class CQtVideoPlayer : public CVideoPlayer
{
public:
    // pVideoWidget: the picture's widget (null: no picture).
    explicit CQtVideoPlayer(QVideoWidget* pVideoWidget);
    ~CQtVideoPlayer() override;

    void setNotify(const CNotify& notify) override;
    void setFile(const QString& sFile) override;
    void play() override;
    void pause() override;
    void stop() override;
    void setPosition(qint64 nMs) override;
    qint64 position() const override;
    qint64 duration() const override;
    void setVolume(int nVolume) override;
    bool isPlaying() const override;
    bool isAtEnd() const override;
    bool hasError() const override;
    QString errorString() const override;
    QObject* mediaObject() const override;

private:
    CNotify m_notify;
    std::unique_ptr<QMediaPlayer> m_pPlayer;
};
