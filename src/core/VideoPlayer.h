#pragma once
// CVideoPlayer: the narrow seam between the video dialog and a media player
// that shows its picture in a video widget. The real one lives in the video
// plugin (VideoPlugin.h) with Qt Multimedia, which the program loads only
// when the dialog opens. GUI thread only.

#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;

class CVideoPlayer
{
public:
    // What the player reports, each on the GUI thread as it happens.
    struct CNotify
    {
        std::function<void(qint64)> durationChanged; // ms
        std::function<void(qint64)> positionChanged; // ms
        std::function<void()> stateChanged;          // playing or not
        std::function<void()> errorOccurred;         // errorString tells
        std::function<void()> statusChanged;         // isAtEnd may have changed
    };

    virtual ~CVideoPlayer() = default;

    virtual void setNotify(const CNotify& notify) = 0;
    virtual void setFile(const QString& sFile) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 nMs) = 0;
    virtual qint64 position() const = 0;     // ms
    virtual qint64 duration() const = 0;     // ms
    virtual void setVolume(int nVolume) = 0; // 0..100
    virtual bool isPlaying() const = 0;
    virtual bool isAtEnd() const = 0; // the medium played to its end
    virtual bool hasError() const = 0;
    virtual QString errorString() const = 0;
    // The media player object itself (a QMediaPlayer), for tests.
    virtual QObject* mediaObject() const = 0;
};
