#include "ExportDocument.h"

#include <QSaveFile>

std::optional<QString> ExportDocument::write(const QString& filePath) const {
    if (!m_data)
        return QStringLiteral("There is no backup to save.");
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Set on the temporary file before a byte is written, so no one else can ever read the library
    // from it, and an older file's wider permissions are not taken over.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    if (file.write(*m_data) != m_data->size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}
