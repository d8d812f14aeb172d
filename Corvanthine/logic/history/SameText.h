#pragma once

#include <QString>

// Plain text equality in which canonically equivalent texts (composed or decomposed accents) are equal.
bool sameText(const QString& left, const QString& right);
