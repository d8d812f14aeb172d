#pragma once

#include <QStringList>
#include <QtGlobal>
#include <optional>

// The outcome of one backup import.
struct ImportResult {
    bool success = false; // the import reached its end without any error text
    qint64 importedTagsCount = 0;
    qint64 importedPromptsCount = 0;
    qint64 importedVersionsCount = 0;
    QStringList errors; // in the order in which they arose

    bool operator==(const ImportResult&) const = default;
};

// The text of the "Import Result" alert: the three counts, and the error texts after a failure; none
// without a result. The words stay plural for every count.
std::optional<QString> importResultMessage(const std::optional<ImportResult>& result);
