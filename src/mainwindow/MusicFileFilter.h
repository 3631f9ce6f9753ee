#pragma once
// The file-dialog filter of the templates: MusicXML scores under all their
// names, MIDI files, and every file (the import tells a file's kind by its
// content where the name is unknown or wrong). Used by the open, example and
// import dialogs.

#include <QString>

QString musicFileFilter();
// "*.mirx *.mxl ... *.mid": the patterns of every template file.
QString musicFilePatterns();
