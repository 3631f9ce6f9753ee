#pragma once
// A file of the program's own (settings, course progress) that cannot be
// read whole is kept before anything replaces it: copied beside itself as
// "<name>.damaged", or "<name>.damaged-2", "-3", ... where that name is
// taken by other bytes. A copy of the same bytes that exists already is
// used again, so that a file read again and again leaves one copy.

class QString;

// The copy's path; empty when no copy could be made, and sReason then says
// why in the program's language.
QString keepDamagedCopy(const QString& sPath, QString& sReason);
