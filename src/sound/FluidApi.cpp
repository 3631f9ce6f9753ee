/*
 * Keeps one process-wide function table behind accessors that all reach it through table(), so
 * setting the file, loading and lookup act on the same object.
 */
#include "FluidApi.h"

#include "Err.h"
#include "LibraryTable.h"

namespace {

CLibraryTable<CFluidApi>& table()
{
    static CLibraryTable<CFluidApi> s_table(QStringLiteral(SORVANTA_FLUIDSYNTH_SONAME));
    return s_table;
}

} // namespace

bool CFluidApi::load(const QString& sFile, QString& sErr)
{
    // The macro passes each member with its own name as text, so pointer and symbol cannot drift
    // apart.
    return loadLibraryTable(*this, sFile, sErr, [this](auto& resolve) {
#define SV_RESOLVE(name) resolve(name, #name);
        SV_FLUID_FUNCTIONS(SV_RESOLVE)
#undef SV_RESOLVE
    });
}

QString fluidLibraryFile()
{
    return table().file();
}

void setFluidLibraryFileForTests(const QString& sFile)
{
    table().setFile(sFile);
}

const CFluidApi* fluidApi(QString* psErr)
{
    return table().get(psErr);
}

const CFluidApi& fluid()
{
    const CFluidApi* pApi = table().loaded();
    if (!pApi)
        ERR(QStringLiteral("fluid - FluidSynth is not loaded"));
    return *pApi;
}
