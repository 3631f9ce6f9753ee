#pragma once
// The library's settings from its two ini files: the velocity of each
// dynamics mark ("tonarisDynamics.ini") and the MIDI defaults
// ("tonarisMidi.ini"). Built-in defaults apply until a file is loaded.

#include <QString>

#include <map>

namespace tn {

class Config
{
public:
    Config();

    // Both return an ErrorCode: OK, or ERR_INI when the file is missing or unreadable.
    int loadDynamics(const QString& sPath);
    int loadMidi(const QString& sPath);

    // Velocity 1..127 of a dynamics mark ("pp", "mf", "sfz" ...); the start
    // velocity for an unknown mark.
    int velocityOfMark(const QString& sMark) const;
    // Velocity of a MusicXML dynamics percentage (100 = forte).
    int velocityOfPercent(double dPercent) const;

    int m_nStartVelocity = 75;  // before the first dynamics mark
    int m_nPlainVelocity = 80;  // every note when dynamics are switched off
    int m_nDefaultProgram = 0;  // General MIDI program of a part without one
    int m_nDefaultVolume = 100; // controller 7 of a part without a volume
    int m_nDefaultPan = 64;
    double m_dDefaultTempo = 120.0; // quarters a minute without a tempo mark
    int m_nBarsPerSystem = 4;       // bars of a system when the score marks no system breaks
    int m_nOrnamentValue = 32;      // note value of trill and ornament notes (32 = 1/32)
    int m_nGraceValue = 32;         // note value of a played grace note

private:
    std::map<QString, int> m_mapVelocity;
};

} // namespace tn
