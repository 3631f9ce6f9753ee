#pragma once
// VideoCanvas: the black area of the video dialog; a video widget child
// (the video plugin's, none without it) covers it less a margin on every
// side. Its size hint is the video size the dialog chose for the screen.
// GUI thread only.

#include <QSize>
#include <QString>
#include <QWidget>

class VideoCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit VideoCanvas(QWidget* pParent = nullptr);

    // Picture size in pixels; updates the geometry (the dialog's layout follows).
    void setVideoSize(const QSize& size);
    QSize videoSize() const { return m_videoSize; }
    QWidget* getVideoWidget() const { return m_pVideoWidget; } // null without the plugin
    QString getVideoError() const { return m_sVideoError; }    // why there is none

    QSize sizeHint() const override;        // video size plus twice the margin
    QSize minimumSizeHint() const override; // 150 x 100

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nMargin = 0;
    QSize m_videoSize{0, 0};
    QWidget* m_pVideoWidget = nullptr; // child
    QString m_sVideoError;
};
