#pragma once
// The id of the built-in sight-singing course. It names the course's resource
// folder (":/courses/" + id), its description files (id + "_de.xml" ...) and
// its folder of users below the data folder's "courses".

#include <QString>

// Internal linkage: every source file that includes this header holds its own copy.
static const QString COURSE_VARREL = QStringLiteral("courseVarrel");
