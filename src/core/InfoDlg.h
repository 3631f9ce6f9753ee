#pragma once
// The About box: title, authors and publisher, legal notes and credits, the
// versions of the program's modules (copyable) and the version history.

#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <memory>

class QAction;
namespace Ui {
class InfoDlg;
}

class InfoDlg : public QDialog
{
    Q_OBJECT
public:
    InfoDlg(QWidget* pParent, const QString& sPrgName, const QPixmap& pmPrg, const QString& sTitle,
            const QString& sAuthors, const QString& sLegalNotes, const QStringList& names, const QStringList& versions,
            const QString& sHistoryFile);
    ~InfoDlg() override;

    // The menu name of a page: "&Info", "&Rechtliche Hinweise", "&Dateiversionen", else "".
    QString getPageName(QWidget* pPage) const;

    Ui::InfoDlg* ui() const { return m_pUi.get(); }
    QAction* actFileVers() const { return m_pActFileVers; }
    QAction* actHistory() const { return m_pActHistory; }
    QString fileVersText() const { return m_sFileVersText; }

public slots:
    void on_lbMore_linkActivated(const QString& sLink);
    void _on_fileVers();
    void _on_history();
    void on_buSwitchPage_clicked();
    void on_buCopyFileVers_clicked();

private:
    std::unique_ptr<Ui::InfoDlg> m_pUi;
    QString m_sHistoryFile;
    QString m_sFileVersText;
    QWidget* m_pNextPage = nullptr;
    QAction* m_pActFileVers = nullptr;
    QAction* m_pActHistory = nullptr;
};

// Runs the About box modally; "\n" in the legal notes become line breaks.
void showAboutBox(QWidget* pParent, const QString& sTitle, const QString& sAuthors, const QString& sLegalNotes,
                  const QStringList& names, const QStringList& versions, const QString& sHistoryFile);
