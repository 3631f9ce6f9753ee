#pragma once
// Pitch, frequency and tone-name helpers. Units: a pitch is a MIDI note
// number as double (69 = A4 at the standard frequency, 60 = middle C,
// 0.01 = one cent); a tone is an integer MIDI note number; frequencies in Hz.
// Stateless; callable from every thread.

#include <QString>

#include <vector>

class rational;

// ---- Conversions ----
double pitchToFrq(double dStdFrq, double dPitch); // dStdFrq * 2^((pitch - 69) / 12)
double frqToPitch(double dStdFrq, double dFrq);   // 12 log2(frq / dStdFrq) + 69
double pitchShiftToFrqFact(double dSemitones);    // 2^(semitones / 12)
double frqFactToPitchShift(double dFactor);       // 12 log2(factor)
// FFT size of a window of dSecs at nRate: the power of two nearest to
// RND(dSecs * nRate), the lower one on a tie, at least 2.
int calcNearestFFTSize(double dSecs, int nRate);

// ---- Tone arithmetic ----
int getOctaveTone(int nTone); // pitch class 0 (C) .. 11 (B), also for negative tones
int getToneOctave(int nTone); // floor(tone / 12) - 1: tone 60 is in octave 4
// Moves the tone by whole octaves into [nLowest, nHighest].
int limitToneWithOct(int nTone, int nLowest, int nHighest);
bool isToneBlackKey(int nTone);
// Places the tones' pitch classes in an ascending line from nStart upwards.
void lineUpTones(int nStart, std::vector<int>& vTones);

// ---- Names and texts ----
// "C", "C#/Db", ... with "A#/Bb", "B" (English) or "A#/Hb", "H" (German).
QString getToneNameShort(bool bEnglish, int nTone);
// Letter of the diatonic step 0..6 ("CDEFGAB" or "CDEFGAH"); any other
// step gives a string holding the null character.
QString getNoteToneString(bool bEnglish, int nStep);
QString getNoteAlterString(int nAlter); // "#"... or "b"...
QString getNoteString(bool bEnglish, int nStep, int nAlter);
QString formatPitch(double dPitch);        // "60 + 0.25", "60 - 0.20"
QString formatStdPitchFrq(double dStdFrq); // "440 Hz + 0.00 Halbtöne" (translated)
// Pitch class of a note name (German or English, any case), -1 if unknown.
int getPitchFromNoteString(const QString& sName);

// Developer aid: shows a fraction in a message box.
void debugOut(const rational& r);
