/*
 * Opens the score library at run time and keeps a table of its entry points, which PLON::call
 * looks up by number. OpenDll resolves the table, then passes the language and calls the opening
 * entry; CloseDll calls the closing entry while the code is still mapped and only then unloads.
 */
#include "TonarisPlon.h"

#include "Err.h"

#include <QLibrary>
#include <QtDebug>

namespace Tonaris {

int nop()
{
    return -1;
}

PLON::PLON()
{
    for (QFunctionPointer& p : m_apEntries)
        p = reinterpret_cast<QFunctionPointer>(&nop);
}

PLON::~PLON()
{
    if (m_pLibrary) {
        m_pLibrary->unload();
        delete m_pLibrary;
    }
}

QFunctionPointer PLON::entry(int nEntry) const
{
    if (nEntry < 0 || nEntry >= NUM_ENTRIES)
        ERR("Tonaris::PLON::entry - Invalid entry number");
    return m_apEntries[nEntry];
}

int PLON::OpenDll(const QString& sPath, Language language)
{
    qDebug("language=%1i", int(language));
    // Emptied before resolving, so that an entry absent from the new library cannot keep an
    // address from an earlier one.
    for (QFunctionPointer& p : m_apEntries)
        p = reinterpret_cast<QFunctionPointer>(&nop);
    if (m_pLibrary) { // a second opening replaces the first
        m_pLibrary->unload();
        delete m_pLibrary;
    }
    m_pLibrary = new QLibrary(sPath);
    if (!m_pLibrary->load()) {
        qWarning("\"%s\"", qPrintable(m_pLibrary->errorString()));
        delete m_pLibrary;
        m_pLibrary = nullptr;
        return -1;
    }
    for (int i = 0; i < NUM_ENTRIES; ++i) {
        // Pads to at least two digits: 5 gives "C05", 186 gives "C186".
        const QByteArray name = QByteArray("C") + QByteArray::number(i).rightJustified(2, '0');
        if (const QFunctionPointer p = m_pLibrary->resolve(name.constData()))
            m_apEntries[i] = p;
    }
    call<112>(int(language));
    call<105>();
    return 0;
}

void PLON::CloseDll()
{
    if (!m_pLibrary)
        return;
    call<106>();
    qDebug("unloading DLL");
    m_pLibrary->unload();
    qDebug("deleting DLL instance");
    delete m_pLibrary;
    m_pLibrary = nullptr;
}

} // namespace Tonaris
