#pragma once
// RecTempoSpecDlg: asked before a recording in practice with a template
// when the playing tempo is not the recording tempo. Results: 0 cancelled,
// -1 set the tempo back to the recording tempo, -2 make the tempo the
// recording tempo (which discards the template's recordings).

#include <QDialog>

class Ui_RecTempoSpecDlg;

class RecTempoSpecDlg : public QDialog
{
    Q_OBJECT

public:
    // Tempo and recording tempo in percent.
    RecTempoSpecDlg(QWidget* pParent, int nTempo, int nRecTempo);
    ~RecTempoSpecDlg() override;

protected slots:
    void on_buTempoResetRec_clicked();
    void on_buRecTempoSet_clicked();
    void _on_help();

private:
    Ui_RecTempoSpecDlg* m_pUi;
};
