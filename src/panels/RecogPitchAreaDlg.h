#pragma once
// RecogPitchAreaDlg: the modal dialog that chooses the recognition range on
// the 88-key keyboard (MIDI 21..108) by dragging the ends of a blue marking.
// It writes every dragged range straight into the caller's two ints; the
// caller uses them only when the dialog was accepted. GUI thread only.

#include <QDialog>
#include <QString>

class Ui_RecogPitchAreaDlg;

class RecogPitchAreaDlg : public QDialog
{
    Q_OBJECT

public:
    // pPitch0 and pPitch1 (lowest, highest pitch) must outlive the dialog.
    // Help opens through the kernel's help (none without a kernel).
    RecogPitchAreaDlg(QWidget* pParent, int* pPitch0, int* pPitch1);
    ~RecogPitchAreaDlg() override;

    // The range text, "A0 - C8" for 21..108, with the tone names of the GUI
    // language (international in the English GUI).
    static QString formatPitchArea(int nPitch0, int nPitch1);
    void updateLabel();

    Ui_RecogPitchAreaDlg* ui() const { return m_pUi; } // the form, for tests

protected slots:
    void _on_wiPitchArea(int nPitch0, int nPitch1);
    void _on_help();

private:
    Ui_RecogPitchAreaDlg* m_pUi;
    int* m_pPitch0;
    int* m_pPitch1;
};
