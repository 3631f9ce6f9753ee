#pragma once
// VideoCanvas: the black area of the video dialog; a QVideoWidget child
// covers it less a margin on every side. Its size hint is the video size
// the dialog chose for the screen. GUI thread only.

#include <QSize>
#include <QWidget>

class QVideoWidget;

class VideoCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit VideoCanvas(QWidget* pParent = nullptr);

    // Picture size in pixels; updates the geometry (the dialog's layout follows).
    void setVideoSize(const QSize& size);
    QSize videoSize() const { return m_videoSize; }
    QVideoWidget* getVideoWidget() const { return m_pVideoWidget; }

    QSize sizeHint() const override;        // video size plus twice the margin
    QSize minimumSizeHint() const override; // 150 x 100

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nMargin = 0;
    QSize m_videoSize{0, 0};
    QVideoWidget* m_pVideoWidget = nullptr; // child
};
