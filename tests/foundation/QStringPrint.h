#pragma once
// Lets GoogleTest print QString values as text in failure messages.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* pOs)
{
    *pOs << '"' << s.toStdString() << '"';
}
