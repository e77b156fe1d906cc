// A QString in GoogleTest's failure messages, quoted; one definition for the fixtures that
// a test may include together.
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
