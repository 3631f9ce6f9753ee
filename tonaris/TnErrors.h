#pragma once
// Error codes that the library's entries return (0 is success).

namespace tn {

enum ErrorCode {
    OK = 0,
    ERR_NO_SCORE = 1,    // no score loaded (MIDI export asked for too early)
    ERR_FILE_READ = 2,   // the score file cannot be opened or read
    ERR_ZIP = 3,         // a compressed score whose container is broken
    ERR_NO_ROOT = 4,     // the container names no root file, or it is missing
    ERR_XML = 5,         // malformed XML
    ERR_NOT_SCORE = 6,   // well-formed XML that is no MusicXML score
    ERR_DURATION = 7,    // absurd divisions, durations or measure lengths
    ERR_TOO_LARGE = 8,   // the score exceeds the library's limits
    ERR_NO_PARTS = 9,    // a score without any part
    ERR_MIDI_WRITE = 10, // the MIDI file cannot be written
    ERR_INI = 11,        // an ini file cannot be read
    ERR_ARGUMENT = 12    // a null or unknown argument
};

} // namespace tn
