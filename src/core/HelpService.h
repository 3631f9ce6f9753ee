#pragma once
// CHelpService: the program's help, owned by the kernel and reached through
// g_pKernel->getHelp(): a page of the help collection at an anchor, the
// contents, the index and the PDF manual, all in the GUI language of the
// run. Dialogs ask it directly. The viewer (Qt Assistant, HelpViewer.h)
// starts on the first request and ends with the service. GUI thread only.

#include <QString>

#include <memory>

class QtAssistant;

class CHelpService
{
public:
    // The help of version nVersionMajor in sGuiLanguage ("de", "en").
    CHelpService(const QString& sGuiLanguage, int nVersionMajor);
    ~CHelpService(); // ends a running viewer
    CHelpService(const CHelpService&) = delete;
    CHelpService& operator=(const CHelpService&) = delete;

    // Shows the page at the help target sTarget (HelpTargets.h).
    void showTarget(const QString& sTarget);
    void showContents();
    void showIndex();
    // Opens the PDF manual with the desktop's viewer.
    void showPdf();

    // The folder that holds the collection and the manual.
    QString helpDir() const;
    // The last target asked for (empty before the first).
    QString lastTarget() const { return m_sLastTarget; }
    // The viewer, for tests that point it at a stand-in.
    QtAssistant* viewer() const { return m_pViewer.get(); }

private:
    std::unique_ptr<QtAssistant> m_pViewer;
    int m_nVersionMajor;
    QString m_sLastTarget;
};
