/*
 * Converts between pitch, frequency and frequency factor, does tone arithmetic modulo 12, and
 * turns tones and steps into texts and note names back into classes. The functions share no state.
 * Where an octave does not matter, getOctaveTone first reduces the tone to its class 0..11, which
 * then serves as table index, bit number or offset within an octave.
 */
#include "PitchTools.h"

#include "NumTools.h"
#include "UserBox.h"
#include "rational.h"

#include <QCoreApplication>

#include <cmath>

double pitchToFrq(double dStdFrq, double dPitch)
{
    return dStdFrq * std::pow(2.0, (dPitch - 69.0) / 12.0);
}

double frqToPitch(double dStdFrq, double dFrq)
{
    return 12.0 * logBase(2.0, dFrq / dStdFrq) + 69.0;
}

double pitchShiftToFrqFact(double dSemitones)
{
    return std::pow(2.0, dSemitones / 12.0);
}

double frqFactToPitchShift(double dFactor)
{
    return 12.0 * logBase(2.0, dFactor);
}

int calcNearestFFTSize(double dSecs, int nRate)
{
    // The count is rounded first, so whole numbers are compared below: 7 lies between 4 and 8, and
    // 8 - 7 < 7 - 4 gives 8, while 6 is a tie and gives 4. For a power of two both bounds are
    // equal.
    const int c = RND(dSecs * nRate);
    if (c < 3)
        return 2;
    const double dLog = std::log2(double(c));
    const int nLo = RND(std::pow(2.0, std::floor(dLog)));
    const int nHi = RND(std::pow(2.0, std::ceil(dLog)));
    return nHi - c < c - nLo ? nHi : nLo;
}

int getOctaveTone(int nTone)
{
    return modPos(nTone, 12);
}

int getToneOctave(int nTone)
{
    return modDiv(nTone, 12) - 1;
}

int limitToneWithOct(int nTone, int nLowest, int nHighest)
{
    return limitModValue(nTone, nLowest, nHighest, 12);
}

bool isToneBlackKey(int nTone)
{
    // 1354 has bits 1, 3, 6, 8 and 10 set, the classes of C#, D#, F#, G# and A#. Tone 61 has class
    // 1, and 1354 >> 1 is odd, so the key is black.
    return (1354 >> getOctaveTone(nTone)) & 1;
}

void lineUpTones(int nStart, std::vector<int>& vTones)
{
    int nPrev = nStart;
    // Each placed tone is the lower bound for the next. From nStart = 64 the tones 60, 64 become
    // 72, 76, since class 0 in the octave from 60 lies below 64. A class equal to the previous one
    // stays on the same tone.
    for (int& nTone : vTones) {
        const int nClass = getOctaveTone(nTone);
        nTone = modLeft(nPrev, 12) + nClass; // the tone of the class in nPrev's octave
        if (nTone < nPrev)
            nTone += 12;
        nPrev = nTone;
    }
}

QString getToneNameShort(bool bEnglish, int nTone)
{
    static const char* const NAMES_EN[12] = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                             "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
    static const char* const NAMES_DE[12] = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                             "F#/Gb", "G",     "G#/Ab", "A",     "A#/Hb", "H"};
    const int nClass = getOctaveTone(nTone);
    return QString::fromLatin1(bEnglish ? NAMES_EN[nClass] : NAMES_DE[nClass]);
}

QString getNoteToneString(bool bEnglish, int nStep)
{
    if (nStep < 0 || nStep > 6)
        return QString(QChar(0));
    return QString(QChar::fromLatin1((bEnglish ? "CDEFGAB" : "CDEFGAH")[nStep]));
}

QString getNoteAlterString(int nAlter)
{
    // An alteration of 0 gives an empty string.
    return nAlter >= 0 ? QString(nAlter, QLatin1Char('#')) : QString(-nAlter, QLatin1Char('b'));
}

QString getNoteString(bool bEnglish, int nStep, int nAlter)
{
    return getNoteToneString(bEnglish, nStep) + getNoteAlterString(nAlter);
}

QString formatPitch(double dPitch)
{
    const int n = RND(dPitch);
    const double d = dPitch - n;
    return d >= 0.0 ? QString::asprintf("%d + %.2f", n, d) : QString::asprintf("%d - %.2f", n, -d);
}

QString formatStdPitchFrq(double dStdFrq)
{
    const double s = 12.0 * logBase(2.0, dStdFrq / 440.0);
    if (dStdFrq >= 440.0)
        return QCoreApplication::translate("Wave_formatStdPitchFrq", "440 Hz + %1 Halbtöne").arg(s, 0, 'f', 2);
    return QCoreApplication::translate("Wave_formatStdPitchFrq", "440 Hz - %1 Halbtöne").arg(-s, 0, 'f', 2);
}

int getPitchFromNoteString(const QString& sName)
{
    static const struct
    {
        const char* pName;
        int nClass;
    } NAMES[] = {{"C", 0},  {"H#", 0}, {"B#", 0},  {"C#", 1},  {"DB", 1},  {"D", 2},  {"D#", 3},  {"EB", 3},
                 {"E", 4},  {"FB", 4}, {"F", 5},   {"E#", 5},  {"F#", 6},  {"GB", 6}, {"G", 7},   {"G#", 8},
                 {"AB", 8}, {"A", 9},  {"A#", 10}, {"HB", 10}, {"BB", 10}, {"H", 11}, {"CB", 11}, {"B", 11}};
    // The table is in upper case, so "Db" is found as "DB". The whole name must match: "B" gives
    // 11, "Bb" gives 10, and a double name such as "C#/Db" gives -1.
    const QString sUpper = sName.toUpper();
    for (const auto& entry : NAMES)
        if (sUpper == QLatin1String(entry.pName))
            return entry.nClass;
    return -1;
}

void debugOut(const rational& r)
{
    showUserBox(EUserBox::Information, nullptr, QStringLiteral("rational"),
                QString::asprintf("%d/%d", r.getP(), r.getQ()));
}
