#pragma once
// Mutations of valid MIDI files, for the parser's fuzz test and its
// benchmark: the seeds (the test data's files and one built file with every
// kind of event) and one random change of the bytes at a time.
#include "FileTools.h"
#include "test_midifile_builder.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <random>
#include <vector>

namespace smf {

inline std::vector<Bytes> seedFiles()
{
    std::vector<Bytes> v;
    const QDir dir(QString(SORVANTA_TESTDATA_DIR) + "/midi");
    for (const QString& s : dir.entryList({"*.mid"}, QDir::Files, QDir::Name)) {
        Bytes b;
        if (readFileToBuf(dir.filePath(s), b))
            v.push_back(b);
    }
    // A built file with every kind of event, running status and lyrics.
    Track t0, t1;
    t0.name("Conductor")
        .tempo(0, 500000)
        .meta(0, 0x58, {3, 2, 24, 8})
        .meta(0, 0x59, {0xFE, 0})
        .tempo(200, 400000)
        .end();
    t1.name("Sopran").ev(0, {0xC0, 52}).ev(0, {0xB0, 7, 100}).ev(0, {0xE0, 0, 0x50});
    t1.lyric(0, "Hal-").noteOn(0, 0, 60).ev(48, {60, 0}).lyric(0, "le").ev(0, {62, 90});
    t1.ev(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}).ev(48, {62, 0}).text(0, 0x01, "!").noteOn(0, 1, 40).end(10);
    v.push_back(smf::file(1, 96, {t0, t1}));
    return v;
}

inline void mutate(Bytes& b, std::mt19937& rng)
{
    auto pos = [&](size_t nExtra = 0) { return b.empty() ? 0 : size_t(rng() % (b.size() + nExtra)); };
    static const unsigned char SPECIAL[] = {0x00, 0x01, 0x2F, 0x7F, 0x80, 0x81, 0xF0, 0xF7, 0xF8, 0xFF};
    switch (rng() % 8) {
    case 0: // random byte
        if (!b.empty())
            b[pos()] = static_cast<unsigned char>(rng());
        break;
    case 1: // a byte that matters to the format
        if (!b.empty())
            b[pos()] = SPECIAL[rng() % sizeof(SPECIAL)];
        break;
    case 2: // flip one bit
        if (!b.empty())
            b[pos()] ^= static_cast<unsigned char>(1u << (rng() % 8));
        break;
    case 3: { // insert a few bytes
        const size_t p = pos(1);
        const int n = 1 + int(rng() % 6);
        for (int i = 0; i < n; ++i)
            b.insert(b.begin() + long(p), static_cast<unsigned char>(rng()));
        break;
    }
    case 4: // delete a short range
        if (!b.empty()) {
            const size_t p = pos();
            b.erase(b.begin() + long(p), b.begin() + long(std::min(b.size(), p + 1 + rng() % 8)));
        }
        break;
    case 5: // truncate
        b.resize(pos(1));
        break;
    case 6: { // a huge 32-bit value, as a chunk length would be
        static const unsigned int BIG[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x7FFFFFF0, 0x00FFFFFF};
        if (b.size() >= 4) {
            const size_t p = size_t(rng() % (b.size() - 3));
            const unsigned int v = BIG[rng() % 5];
            for (int i = 0; i < 4; ++i)
                b[p + size_t(i)] = static_cast<unsigned char>(v >> (8 * (3 - i)));
        }
        break;
    }
    default: { // a long variable-length number, as a delta or a meta length would be
        static const Bytes VLQ[] = {{0x87, 0xFF, 0xFF, 0xFF, 0x7F},
                                    {0x8F, 0xFF, 0xFF, 0xFF, 0x7F},
                                    {0xFF, 0xFF, 0xFF, 0x7F},
                                    {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}};
        const Bytes& v = VLQ[rng() % 4];
        const size_t p = pos(1);
        b.insert(b.begin() + long(p), v.begin(), v.end());
        break;
    }
    }
}

} // namespace smf
