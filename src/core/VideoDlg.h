#pragma once
// VideoDlg: the player of the tutorial videos. A choice of video, play and
// pause, a position slider and a volume control (stored at once under the
// given settings key) over a black canvas. The videos first..last play one
// after the other; the dialog fixes its size so that the picture, shrunk in
// tenths down to 0.3 of the video size, fits the screen. The close button,
// Esc and the close box pause the video, announce the geometry and reject.
// The player and its picture come from the video plugin (VideoPlugin.h);
// without it the dialog says why in the box of a player's error.
// GUI thread only.

#include "VideoPlayer.h"

#include <QDialog>
#include <QMediaPlayer>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <memory>

namespace Ui {
class VideoDlg;
}

class VideoDlg : public QDialog
{
    Q_OBJECT

public:
    // titles and files: one entry per video, same order (files as full
    // paths). Modal: a child of pParent; modeless: a window of its own whose
    // size still follows pParent's screen.
    VideoDlg(QWidget* pParent, bool bModal, const QStringList& titles, const QStringList& files, int nFirst, int nLast,
             const QSize& videoSize, const QString& sVolumeKey, bool bOtherLanguage, const QString& sWebLink);
    ~VideoDlg() override;

    // Shrinks the picture by tenths from 1.0 to 0.3 of the video size until
    // the dialog's frame fits into rcAvail, then fixes the dialog's size;
    // the factor chosen (0.3 even when that does not fit).
    double fitToScreen(const QRect& rcAvail);

    int currentIndex() const; // the video shown, an index into the lists
    Ui::VideoDlg* ui() const { return m_pUi.get(); }
    // The plugin's media player, null without the plugin; for tests, which
    // link Qt Multimedia (the dialog itself drives it as a CVideoPlayer).
    QMediaPlayer* player() const { return m_pPlayer ? static_cast<QMediaPlayer*>(m_pPlayer->mediaObject()) : nullptr; }

signals:
    void si_saveGeometry(QRect rect);

public slots:
    void reject() override;

private slots:
    void _on_cbVideo();
    void _on_buBack();
    void _on_buPlay(bool bChecked);
    void _on_slPos(int nPos);
    void _on_volVolume(int nVol);
    void _on_lbStartDirect();
    void _on_mediaDurationChanged(qlonglong nDur);
    void _on_mediaPosChanged(qlonglong nPos);
    void _on_mediaStateChanged();
    void _on_mediaError();
    void _on_noPlayer(); // the plugin's reason in the error box
    void _on_mediaStatusChanged();

private:
    void loadAndPlay(int nIndex);
    void showError(const QString& sReason);

    bool m_bModal = false;
    QStringList m_titles, m_files;
    int m_nFirst = 0, m_nLast = 0;
    QSize m_videoSize;
    QString m_sVolumeKey;
    std::unique_ptr<Ui::VideoDlg> m_pUi;
    std::unique_ptr<CVideoPlayer> m_pPlayer; // null without the plugin
    QString m_sPlayerError;                  // why there is none
};
