#pragma once
// The GUI language of later starts: "[Automatisch]" (the empty code) or one
// of the supported languages. Writes the caller's string on Ok only.

#include <QDialog>
#include <QString>

#include <vector>

namespace Ui {
class LanguageDlg;
}

class LanguageDlg : public QDialog
{
    Q_OBJECT

public:
    LanguageDlg(QWidget* pParent, const std::vector<QString>& vCodes, const std::vector<QString>& vNames,
                QString* psLanguage);
    ~LanguageDlg() override;

public slots:
    void accept() override;

protected slots:
    void _on_help();

private:
    Ui::LanguageDlg* m_pUi;
    QString* m_psLanguage;
};
