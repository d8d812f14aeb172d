#include "logic/search/NaturalTextOrder.h"

#include <QCollator>
#include <QLocale>

namespace {

QCollator naturalCollator() {
    QLocale locale;
    // The C locale has no collation rules (names would sort by code point, "Tag 10" before "Tag 2"),
    // so it borrows the neutral English ones.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

bool naturalTextLessThan(const QString& a, const QString& b) {
    // A collator is costly to set up and this runs inside sorts, so one is kept per thread.
    thread_local const QCollator collator = naturalCollator();
    return collator.compare(a, b) < 0;
}
