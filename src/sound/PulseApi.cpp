/*
 * Loads the PulseAudio client library once for the whole process and hands out its function table;
 * pulseApi loads on demand, while pulse expects an already loaded table.
 */
#include "PulseApi.h"

#include "Err.h"
#include "LibraryTable.h"

namespace {

CLibraryTable<CPulseApi>& table()
{
    static CLibraryTable<CPulseApi> s_table(QStringLiteral(SORVANTA_PULSE_SONAME));
    return s_table;
}

} // namespace

bool CPulseApi::load(const QString& sFile, QString& sErr)
{
    return loadLibraryTable(*this, sFile, sErr, [this](auto& resolve) {
// Each listed name expands to its member and its own spelling as the symbol, as in
// resolve(pa_strerror, "pa_strerror").
#define SV_RESOLVE(name) resolve(name, #name);
        SV_PULSE_FUNCTIONS(SV_RESOLVE)
#undef SV_RESOLVE
    });
}

QString pulseLibraryFile()
{
    return table().file();
}

void setPulseLibraryFileForTests(const QString& sFile)
{
    table().setFile(sFile);
}

const CPulseApi* pulseApi(QString* psErr)
{
    return table().get(psErr);
}

const CPulseApi& pulse()
{
    const CPulseApi* pApi = table().loaded();
    if (!pApi)
        ERR(QStringLiteral("pulse - the PulseAudio client library is not loaded"));
    return *pApi;
}
