/*
 * Compares two texts directly first, then by their NFC-composed forms.
 */
#include "logic/history/SameText.h"

bool sameText(const QString& left, const QString& right) {
    return left == right ||
           left.normalized(QString::NormalizationForm_C) == right.normalized(QString::NormalizationForm_C);
}
