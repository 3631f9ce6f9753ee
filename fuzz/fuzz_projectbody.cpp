// The project body on arbitrary bytes, as the project file holds it after
// its header: refused, leaving the document as it was, or read into a
// consistent document that stores and reads back the same bytes. Never a
// crash, an over-read, undefined behaviour or an allocation that the bytes
// do not justify.
#include "FuzzTools.h"

#include "Archive.h"
#include "SongDoc.h"

#include <QByteArray>
#include <QDataStream>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray storeBody(CSongDoc& doc)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    doc.serialize(ar);
    return bytes;
}

bool loadBody(const QByteArray& bytes, CSongDoc& doc)
{
    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    const bool bOk = doc.serialize(ar);
    if (bOk != (stream.status() == QDataStream::Ok))
        fuzztools::fail("the result and the stream's status disagree");
    return bOk;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    fuzztools::initApplication(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const QByteArray bytes(reinterpret_cast<const char*>(pData), int(nSize));
    // One document for the run: a new one allocates its default recordings,
    // which would cost more than the reading; what it held before matters
    // to no read.
    static CSongDoc doc;
    const CSongRecording* pRec = doc.m_vvRecs[1][0].get();
    const double dDur = doc.m_dDocDur[1];
    if (!loadBody(bytes, doc)) {
        if (doc.m_vvRecs[1][0].get() != pRec || doc.m_dDocDur[1] != dDur)
            fuzztools::fail("a refused body changed the document");
        return 0;
    }
    if (!doc.isConsistent())
        fuzztools::fail("an accepted body gives an inconsistent document");
    // A document that was read stores (ERR otherwise) and reads back.
    const QByteArray stored = storeBody(doc);
    CSongDoc again;
    if (!loadBody(stored, again) || storeBody(again) != stored)
        fuzztools::fail("an accepted body does not read back as it was stored");
    return 0;
}
