#pragma once

#include <QString>

// Orders names as people read them: in the user's locale, case-insensitive, and runs of digits by their
// value, so "Tag 2" comes before "Tag 10". Tag names are listed in this order everywhere.
bool naturalTextLessThan(const QString& a, const QString& b);
