// The mono sample buffer's two stored forms on arbitrary bytes (the sound
// files of the module folder hold the plain one, projects the run-length
// one): the first byte chooses the form. Refused as empty, or read with a
// positive rate and written back as a record that reads the same. Never a
// crash, an over-read, undefined behaviour or an allocation that the bytes
// do not justify.
#include "FuzzTools.h"

#include "Archive.h"
#include "WavePool.h"

#include <QByteArray>
#include <QDataStream>

#include <cstddef>
#include <cstdint>

namespace {

const int MIN_RUN = 20; // as the projects store it
// The run-length form is read with a bound, as every reader of it does: a
// minute at the program's rate.
const int MAX_SAMPLES = 60 * 22050;

bool read(const QByteArray& bytes, bool bRLE, CWavePool& pool)
{
    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    if (bRLE)
        pool.serializeRLE(ar, MIN_RUN, MAX_SAMPLES);
    else
        pool.serialize(ar);
    return stream.status() == QDataStream::Ok;
}

QByteArray write(CWavePool& pool, bool bRLE)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    if (bRLE)
        pool.serializeRLE(ar, MIN_RUN);
    else
        pool.serialize(ar);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    fuzztools::initApplication(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    const bool bRLE = (pData[0] & 1) != 0;
    const QByteArray bytes(reinterpret_cast<const char*>(pData + 1), int(nSize - 1));
    CWavePool pool(5);
    if (!read(bytes, bRLE, pool)) {
        if (pool.getSize() != 0)
            fuzztools::fail("a refused record left samples");
        return 0;
    }
    if (pool.getRate() <= 0)
        fuzztools::fail("a record with no positive rate was read");
    const QByteArray stored = write(pool, bRLE);
    CWavePool back(5);
    if (!read(stored, bRLE, back) || back.getRate() != pool.getRate() || back.m_vValues != pool.m_vValues)
        fuzztools::fail("a record does not read back as it was written");
    return 0;
}
