// The stored sound configuration ("kernel/config") on arbitrary bytes:
// ignored, or read with every field inside its range, and written back as
// a value that reads the same. Never a crash or undefined behaviour.
#include "FuzzTools.h"

#include "ConfigSound.h"

#include <QByteArray>
#include <QVariant>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    fuzztools::initApplication(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CConfigSound config;
    config.fromSettingsValue(QVariant(QByteArray(reinterpret_cast<const char*>(pData), int(nSize))));
    CConfigSound limited = config;
    limited.limitToRanges();
    if (limited != config)
        fuzztools::fail("a field outside its range was taken");
    CConfigSound back;
    back.fromSettingsValue(QVariant(config.toSettingsValue()));
    if (back != config)
        fuzztools::fail("the configuration does not read back as it was written");
    return 0;
}
