/*
 * Fills and runs the About box, a stack of three pages: info, legal notes and file versions. One
 * button switches between the first two and carries the name of the page it leads to, which
 * m_pNextPage holds; the file versions are reached only through the menu of the "more" label. The
 * constructor builds all texts once, including a plain copy of the version table for the
 * clipboard. showAboutBox is the entry that prepares the arguments and blocks until the dialog
 * closes.
 */
#include "InfoDlg.h"

#include "BackgrWorkProtDlg.h"
#include "DesktopLinks.h"
#include "DesktopOpen.h"
#include "WidgetTools.h"
#include "ui_InfoDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

namespace {

// Paths rather than pixmaps, because a QPixmap cannot be created before the application object
// exists.
const QString PRG_PICTURE = QStringLiteral(":/gui/icons/main/sorvanta96-transp.png");
const QString LOGO_PICTURE = QStringLiteral(":/gui/images/publisherLogo.png");

} // namespace

InfoDlg::InfoDlg(QWidget* pParent, const QString& sPrgName, const QPixmap& pmPrg, const QString& sTitle,
                 const QString& sAuthors, const QString& sLegalNotes, const QStringList& names,
                 const QStringList& versions, const QString& sHistoryFile)
    : QDialog(pParent)
    , m_pUi(new Ui::InfoDlg)
    , m_sHistoryFile(sHistoryFile)
{
    // Creates the widgets used below and connects the on_<widget>_<signal> slots by their names,
    // so renaming such a slot or its widget breaks the link without a build error. The two _on_
    // slots do not fit that pattern and are connected by hand.
    m_pUi->setupUi(this);
    openLabelLinksWithDesktop(this);
    removeHelpField(this);
    m_pUi->icDeco->setPixmap(pmPrg);
    m_pUi->icLogo->setPixmap(QPixmap(LOGO_PICTURE));

    m_pActFileVers = new QAction(tr("&Dateiversionen"), this);
    connect(m_pActFileVers, &QAction::triggered, this, &InfoDlg::_on_fileVers);
    m_pActHistory = new QAction(tr("&Versionsgeschichte"), this);
    connect(m_pActHistory, &QAction::triggered, this, &InfoDlg::_on_history);

    setWindowTitle(tr("Über %1").arg(sPrgName));
    m_pUi->lbTitle->setText(m_pUi->lbTitle->text().replace(QLatin1String("_TITLE_"), sTitle));

    QString sAuthorsHtml = sAuthors;
    // The authors arrive as plain lines and are converted here, while the legal notes must already
    // be HTML, as showAboutBox passes them.
    sAuthorsHtml.replace(QLatin1String("\n"), QLatin1String("<br>"));
    QString sDistrib = tr("<p><b>Autor(en)</b><br>_AUTHORS_</p>"
                          "<p><b>Herausgeber</b><br>miradon software<br>"
                          "<a href=\"https://www.miradon-software.com\">www.miradon-software.com</a><br>"
                          "info@miradon-software.com</p>");
    m_pUi->lbDistrib->setText(sDistrib.replace(QLatin1String("_AUTHORS_"), sAuthorsHtml));

    m_pUi->lbLegalNotes->setText(tr("<p><b>Wir danken für die Bereitstellung folgender Software:</b></p>") +
                                 "<p>Qt<br><a href=\"https://www.qt.io\">www.qt.io</a><br>The Qt Company Ltd.</p>" +
                                 "<p>OpenSSL<br><a href=\"https://www.openssl.org\">www.openssl.org</a><br>"
                                 "The OpenSSL Project</p>" +
                                 sLegalNotes);

    if (!names.isEmpty()) {
        QString s = QStringLiteral("<html><head/><body>"
                                   "<table border=\"0\" cellspacing=\"0\" cellpadding=\"4\">");
        // The shorter list decides: three names with two versions give two rows.
        const int n = std::min(names.size(), versions.size());
        for (int i = 0; i < n; ++i) {
            const QColor col = i % 2 == 0 ? QColor(215, 230, 240) : QColor(160, 200, 230);
            s += QStringLiteral("<tr bgcolor=\"%1\"><td>").arg(col.name()) + names[i] + "</td><td>" + versions[i] +
                 "</td></tr>";
            // The same rows as tab-separated lines, for on_buCopyFileVers_clicked.
            m_sFileVersText += names[i] + "\t" + versions[i] + "\n";
        }
        s += QStringLiteral("</table></body></html>");
        m_pUi->lbFileVers->setText(s);
    }

    // The legal notes scroll rather than grow the dialog, but are never cut at the side.
    m_pUi->scrollLegalNotes->setMinimumWidth(m_pUi->lbLegalNotes->sizeHint().width() +
                                             m_pUi->scrollLegalNotes->verticalScrollBar()->sizeHint().width());

    m_pUi->wiStack->setCurrentWidget(m_pUi->pageDistrib);
    m_pNextPage = m_pUi->pageLegalNotes;
    QPushButton* pBu = m_pUi->buSwitchPage;
    pBu->setText(getPageName(m_pUi->pageDistrib));
    // Both texts the button can ever show are measured and the wider one fixes its width, so it
    // does not jump when switching: hints of 60 and 140 give 150. The second text stays, matching
    // m_pNextPage.
    const int nW1 = pBu->sizeHint().width();
    pBu->setText(getPageName(m_pUi->pageLegalNotes));
    pBu->setFixedWidth(std::max(nW1, pBu->sizeHint().width()) + 10);
}

// Defined here because the unique_ptr needs the complete Ui::InfoDlg, which the header only
// declares.
InfoDlg::~InfoDlg() = default;

QString InfoDlg::getPageName(QWidget* pPage) const
{
    if (pPage == m_pUi->pageDistrib)
        return tr("&Info");
    if (pPage == m_pUi->pageLegalNotes)
        return tr("&Rechtliche Hinweise");
    if (pPage == m_pUi->pageFileVers)
        return tr("&Dateiversionen");
    return QString();
}

void InfoDlg::on_lbMore_linkActivated(const QString&)
{
    QMenu menu(this);
    // The actions belong to the dialog, not to this local menu, so they outlive it and keep their
    // enabled state.
    menu.addAction(m_pActFileVers);
    if (!m_sHistoryFile.isEmpty())
        menu.addAction(m_pActHistory);
    execWidgetMenuTimeLock(m_pUi->lbMore, &menu, true, 0);
}

void InfoDlg::_on_fileVers()
{
    m_pUi->wiStack->setCurrentWidget(m_pUi->pageFileVers);
    // The button leads back to the info page from here, whichever page was shown before.
    m_pNextPage = m_pUi->pageDistrib;
    m_pUi->buSwitchPage->setText(getPageName(m_pNextPage));
    m_pActFileVers->setEnabled(false);
}

void InfoDlg::_on_history()
{
    openWithDesktop(this, QUrl::fromLocalFile(m_sHistoryFile));
}

void InfoDlg::on_buSwitchPage_clicked()
{
    m_pUi->wiStack->setCurrentWidget(m_pNextPage);
    // The menu entry that _on_fileVers disabled becomes available again once its page is left.
    m_pActFileVers->setEnabled(m_pNextPage != m_pUi->pageFileVers);
    // From the info page the target becomes the legal notes and from there the info page again, so
    // m_pNextPage is never the page on view.
    m_pNextPage = m_pNextPage == m_pUi->pageDistrib ? static_cast<QWidget*>(m_pUi->pageLegalNotes)
                                                    : static_cast<QWidget*>(m_pUi->pageDistrib);
    m_pUi->buSwitchPage->setText(getPageName(m_pNextPage));
}

void InfoDlg::on_buCopyFileVers_clicked()
{
    // The clipboard takes ownership of the data, so it is not deleted here. The receiving program
    // picks the HTML table or the tabbed text.
    auto* pData = new QMimeData;
    pData->setText(m_sFileVersText);
    pData->setHtml(m_pUi->lbFileVers->text());
    QApplication::clipboard()->setMimeData(pData);
}

void showAboutBox(QWidget* pParent, const QString& sTitle, const QString& sAuthors, const QString& sLegalNotes,
                  const QStringList& names, const QStringList& versions, const QString& sHistoryFile)
{
    QString sNotes = sLegalNotes;
    sNotes.replace(QLatin1String("\n"), QLatin1String("<br>"));
    InfoDlg dlg(pParent, QStringLiteral("Sorvanta"), QPixmap(PRG_PICTURE), sTitle, sAuthors, sNotes, names, versions,
                sHistoryFile);
    dlg.exec();
}
