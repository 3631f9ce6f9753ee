#pragma once
// CKernel: the one application object below the GUI, reached everywhere
// through g_pKernel. Among what it owns is the binding to the score library,
// created and initialised once by init.
//
// Classes of other subsystems are only declared here, so that the lower
// subsystems that call the kernel (the document, the template import) can
// include this header with nothing but the core and import folders.
// GUI thread only.

#include <QObject>
#include <QString>

class CTonaris;

class CKernel : public QObject
{
    Q_OBJECT

public:
    CKernel();            // sets g_pKernel
    ~CKernel() override;  // deletes what init created; clears g_pKernel
    CKernel(const CKernel&) = delete;
    CKernel& operator=(const CKernel&) = delete;

    // Creates and starts everything; called once after the translations are
    // installed. A score library that cannot be loaded keeps its own error
    // and does not fail the kernel.
    bool init();

    // The score-library binding: null before init, never null after it.
    CTonaris* getTonaris() const { return m_pTonaris; }
    // The index of a General MIDI program among the two default instruments
    // of the instrument menus (0 the concert grand, 73 the flute): 0 or 1,
    // -1 for any other program.
    static int getDefInstrInd(int nProgram);
    QString getLastError() const { return m_sLastError; }

private:
    CTonaris* m_pTonaris = nullptr;  // owned
    QString m_sLastError;
};

extern CKernel* g_pKernel;
