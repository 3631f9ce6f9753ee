#pragma once
// The length of the free-practice recording, in whole minutes (1..20), over
// the caller's int. Asks before a shortening, which cuts the recording.

#include <QDialog>

namespace Ui {
class DocDurationDlg;
}

class DocDurationDlg : public QDialog
{
    Q_OBJECT

public:
    DocDurationDlg(QWidget* pParent, int* pnMinutes);
    ~DocDurationDlg() override;

public slots:
    void accept() override;

protected slots:
    void _on_help();

private:
    Ui::DocDurationDlg* m_pUi;
    int* m_pnMinutes;
};
