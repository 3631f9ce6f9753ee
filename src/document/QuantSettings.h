#pragma once
// Quantisation settings of the transcription of tones into notation, for the
// whole document (CQuantSettings) and per template tone (CToneScoreSettings).
// Note values: 1 whole .. 32 thirty-second.

class CArchive;

class CQuantSettings
{
public:
    enum { GLOBAL_BYTE = 0xFF, GLOBAL_CHORD_WINDOW = -1 };

    CQuantSettings() = default;

    void setGlob(); // every field to its "take the global setting" mark

    // The coarsest note value on whose raster t (whole notes) lies: 1, 2, 4,
    // 8, 16, else 32.
    static int getQuantRaster(double t);

    bool operator==(const CQuantSettings& o) const;
    bool operator!=(const CQuantSettings& o) const { return !(*this == o); }

    // int32 version 2, uint8 raster, uint8 smallest rest, uint8 triplets
    // (version 2 on; older records: 0), int16 chord window. A raster or rest
    // that is no note value marks the stream corrupt and resets the record.
    void serialize(CArchive& ar);

    // The fields after the version, as the per-tone record nests them.
    void serializeBody(CArchive& ar, int nVersion, bool bAllowGlobal);

public:
    unsigned char m_nRaster = 8;    // note value of the quantisation raster
    unsigned char m_nMinRest = 8;   // shortest rest between tones; 0: no rests, tones are lengthened
    unsigned char m_nTriplets = 1;  // 1: triplet positions allowed
    short m_nChordWindowMs = 10000; // starts further apart than this never share a position
};

class CToneScoreSettings
{
public:
    CToneScoreSettings();

    // int32 version 1, int32 2 (the quantisation part's version), its fields
    // as CQuantSettings, int16 spelling.
    void serialize(CArchive& ar);
    enum { MIN_STORED_BYTES = 14 }; // a quantisation part of version 1

public:
    CQuantSettings m_quant; // 0xFF / -1: take the document's setting
    short m_nSpelling = 0;  // -1 all black keys flat, 0 the document's CAlteration, +1 all sharp
};
