#pragma once

#include <QStringList>
#include <QtGlobal>

// The outcome of one backup import.
struct ImportResult {
    bool success = false; // the import reached its end without any error text
    qint64 importedTagsCount = 0;
    qint64 importedPromptsCount = 0;
    qint64 importedVersionsCount = 0;
    QStringList errors; // in the order in which they arose
};
