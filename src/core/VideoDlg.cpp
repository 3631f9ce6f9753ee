#include "VideoDlg.h"

#include "ui_VideoDlg.h"

#include "BackgrWorkProtDlg.h"
#include "DesktopLinks.h"
#include "DesktopOpen.h"
#include "ErrorDetail.h"
#include "NumTools.h"
#include "UnaskedWindow.h"
#include "VideoPlugin.h"

#include <QComboBox>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// The least width at which the list shows each of its entries whole, clear
// of its arrow, as the style lays the list out. The list's own size hint
// measures the entries' ink, which falls a few pixels short of the text as
// drawn, and some styles leave less room beside the arrow than they add.
int wholeEntriesWidth(const QComboBox* cb)
{
    const QFontMetrics fm = cb->fontMetrics();
    int nText = 0;
    for (int i = 0; i < cb->count(); ++i)
        nText = std::max(nText, fm.horizontalAdvance(cb->itemText(i)));
    const int nNeed = nText + 2; // the label keeps a pixel free on either side
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.editable = cb->isEditable();
    opt.frame = cb->hasFrame();
    const QSize hint = cb->sizeHint();
    const int nWidth = std::max(
        hint.width(), cb->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(nNeed, fm.height()), cb).width());
    opt.rect = QRect(0, 0, nWidth, hint.height());
    const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
    return nWidth + std::max(0, nNeed - field.width());
}

} // namespace

VideoDlg::VideoDlg(QWidget* pParent, bool bModal, const QStringList& titles, const QStringList& files, int nFirst,
                   int nLast, const QSize& videoSize, const QString& sVolumeKey, bool bOtherLanguage,
                   const QString& sWebLink)
    : QDialog(bModal ? pParent : nullptr,
              bModal ? Qt::WindowFlags() : Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_bModal(bModal)
    , m_titles(titles)
    , m_files(files)
    , m_videoSize(videoSize)
    , m_sVolumeKey(sVolumeKey)
    , m_pUi(std::make_unique<Ui::VideoDlg>())
{
    // The lists are ours, the indexes come from callers: keep both in range.
    const int nCount = int(std::min(m_titles.size(), m_files.size()));
    m_nFirst = qBound(0, nFirst, qMax(0, nCount - 1));
    m_nLast = qBound(m_nFirst, nLast, qMax(0, nCount - 1));
    bool bOk = false;
    int nVolume = QSettings().value(m_sVolumeKey, 75).toInt(&bOk);
    nVolume = bOk ? qBound(0, nVolume, 100) : 75;

    m_pUi->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/gui/icons/video256.png")));
    removeHelpField(this);

    const QString sChoose = tr("Wählen Sie das gewünschte Video");
    m_pUi->lbVideo->setToolTip(sChoose);
    m_pUi->cbVideo->setToolTip(sChoose);
    m_pUi->buBack->setToolTip(tr("Zurück"));
    m_pUi->buPlay->setToolTip(tr("Play / Pause"));
    m_pUi->slPos->setToolTip(tr("Abspielposition"));
    m_pUi->volVolume->setToolTip(tr("Lautstärke"));

    for (int i = 0; i < nCount; ++i)
        m_pUi->cbVideo->addItem(m_titles[i], i);
    m_pUi->cbVideo->setCurrentIndex(m_pUi->cbVideo->findData(m_nFirst));
    // The whole title of every video: the slider beside it gives way first.
    m_pUi->cbVideo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pUi->cbVideo->setMinimumWidth(wholeEntriesWidth(m_pUi->cbVideo));

    m_pUi->slPos->setRange(0, 0);
    m_pUi->slPos->setMinimumWidth(40);
    m_pUi->hLayout1->setStretchFactor(m_pUi->slPos, 5);
    m_pUi->volVolume->setRange(0, 100);
    m_pUi->volVolume->setNumAreas(4);
    m_pUi->volVolume->setMaximumWidth(m_pUi->volVolume->sizeHint().width());
    m_pUi->volVolume->setValue(nVolume);
    m_pUi->buClose->setText(m_bModal ? tr("Weiter") : tr("Schließen"));

    m_pUi->lbInternet->setText(m_pUi->lbInternet->text().replace(QLatin1String("_LINK_"), sWebLink));
    m_pUi->lbInternet->setOpenExternalLinks(true);
    openLabelLinksWithDesktop(this);
    m_pUi->wiProblems->setVisible(bOtherLanguage);

    QScreen* pScreen = pParent ? pParent->screen() : nullptr;
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    fitToScreen(pScreen ? pScreen->availableGeometry() : QRect());

    m_sPlayerError = m_pUi->wiCanvas->getVideoError();
    if (m_sPlayerError.isEmpty())
        m_pPlayer.reset(newVideoPlayer(m_pUi->wiCanvas->getVideoWidget(), m_sPlayerError));
    if (m_pPlayer) {
        CVideoPlayer::CNotify notify;
        notify.durationChanged = [this](qint64 n) { _on_mediaDurationChanged(n); };
        notify.positionChanged = [this](qint64 n) { _on_mediaPosChanged(n); };
        notify.stateChanged = [this] { _on_mediaStateChanged(); };
        notify.errorOccurred = [this] { _on_mediaError(); };
        notify.statusChanged = [this] { _on_mediaStatusChanged(); };
        m_pPlayer->setNotify(notify);
        m_pPlayer->setVolume(nVolume);
    } else {
        // Once the dialog runs, as a player's error would come.
        QTimer::singleShot(0, this, &VideoDlg::_on_noPlayer);
    }
    connect(m_pUi->cbVideo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VideoDlg::_on_cbVideo);
    connect(m_pUi->buBack, &QPushButton::clicked, this, &VideoDlg::_on_buBack);
    connect(m_pUi->buPlay, &QPushButton::toggled, this, &VideoDlg::_on_buPlay);
    connect(m_pUi->slPos, &QSlider::sliderMoved, this, &VideoDlg::_on_slPos);
    connect(m_pUi->volVolume, &QSlider::valueChanged, this, &VideoDlg::_on_volVolume);
    connect(m_pUi->lbStartDirect, &QLabel::linkActivated, this, &VideoDlg::_on_lbStartDirect);

    loadAndPlay(m_nFirst);
}

VideoDlg::~VideoDlg()
{
    m_pPlayer.reset(); // before the form and its video widget
    m_pUi.reset();
}

double VideoDlg::fitToScreen(const QRect& rcAvail)
{
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    double dFactor = 1.0;
    for (int i = 10; i >= 3; --i) {
        dFactor = i / 10.0;
        m_pUi->wiCanvas->setVideoSize(QSize(RND(m_videoSize.width() * dFactor), RND(m_videoSize.height() * dFactor)));
        layout()->invalidate();
        layout()->activate();
        resize(sizeHint());
        // Before the first show the frame is the dialog itself.
        const QSize frame = frameGeometry().size().expandedTo(size());
        if (frame.width() <= rcAvail.width() && frame.height() <= rcAvail.height())
            break;
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    return dFactor;
}

int VideoDlg::currentIndex() const
{
    return m_pUi->cbVideo->currentData().toInt();
}

void VideoDlg::loadAndPlay(int nIndex)
{
    if (!m_pPlayer || nIndex < 0 || nIndex >= m_files.size())
        return;
    m_pPlayer->setFile(m_files[nIndex]);
    m_pPlayer->play();
}

void VideoDlg::_on_cbVideo()
{
    loadAndPlay(currentIndex());
}

void VideoDlg::_on_buBack()
{
    if (m_pPlayer)
        m_pPlayer->setPosition(0);
}

void VideoDlg::_on_buPlay(bool bChecked)
{
    // The button shows the player's state, set in _on_mediaStateChanged.
    {
        QSignalBlocker block(m_pUi->buPlay);
        m_pUi->buPlay->setChecked(!bChecked);
    }
    if (!m_pPlayer)
        return;
    if (bChecked) {
        // After the end the player may report its position a little short
        // of the duration; its status says it ended.
        if (m_pPlayer->position() >= m_pPlayer->duration() || m_pPlayer->isAtEnd())
            m_pPlayer->setPosition(0);
        m_pPlayer->play();
    } else {
        m_pPlayer->pause();
    }
}

void VideoDlg::_on_slPos(int nPos)
{
    if (m_pPlayer)
        m_pPlayer->setPosition(nPos);
}

void VideoDlg::_on_volVolume(int nVol)
{
    if (m_pPlayer)
        m_pPlayer->setVolume(nVol);
    QSettings().setValue(m_sVolumeKey, nVol);
}

void VideoDlg::_on_lbStartDirect()
{
    if (m_pPlayer)
        m_pPlayer->pause();
    const int nIndex = currentIndex();
    if (nIndex >= 0 && nIndex < m_files.size())
        openWithDesktop(this, QUrl::fromLocalFile(m_files[nIndex]));
}

void VideoDlg::_on_mediaDurationChanged(qlonglong nDur)
{
    m_pUi->slPos->setRange(0, int(qBound<qlonglong>(0, nDur, INT_MAX)));
}

void VideoDlg::_on_mediaPosChanged(qlonglong nPos)
{
    m_pUi->slPos->setValue(int(qBound<qlonglong>(0, nPos, INT_MAX)));
}

void VideoDlg::_on_mediaStateChanged()
{
    QSignalBlocker block(m_pUi->buPlay);
    m_pUi->buPlay->setChecked(m_pPlayer && m_pPlayer->isPlaying());
}

void VideoDlg::_on_mediaError()
{
    if (!m_pPlayer || !m_pPlayer->hasError())
        return;
    m_pPlayer->stop();
    showError(m_pPlayer->errorString());
}

void VideoDlg::_on_noPlayer()
{
    showError(m_sPlayerError);
}

void VideoDlg::showError(const QString& sReason)
{
    // The player's event, not the user's asking: the box waits for a click.
    showUnaskedMessage(this, QMessageBox::Critical, tr("Video"),
                       tr("Das Video kann nicht gezeigt werden.") + errorDetail(sReason));
}

void VideoDlg::_on_mediaStatusChanged()
{
    if (!m_pPlayer || !m_pPlayer->isAtEnd())
        return;
    // GStreamer has stopped by itself at the end; pausing a stopped pipeline
    // seeks it and fails with a stream error.
    if (m_pPlayer->isPlaying())
        m_pPlayer->pause();
    const int nIndex = currentIndex();
    if (nIndex >= m_nFirst && nIndex < m_nLast)
        m_pUi->cbVideo->setCurrentIndex(m_pUi->cbVideo->findData(nIndex + 1));
}

void VideoDlg::reject()
{
    if (m_pPlayer)
        m_pPlayer->pause();
    emit si_saveGeometry(geometry());
    QDialog::reject();
}
