#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The encoded backup handed to the save dialog's chosen place. It is written atomically (a write
// that fails or is interrupted leaves an older file there as it was) and readable by its owner
// only, since it holds the whole library in clear.
class ExportDocument {
public:
    ExportDocument() = default;
    explicit ExportDocument(std::optional<QByteArray> data)
        : m_data(std::move(data)) {}

    const std::optional<QByteArray>& data() const { return m_data; }

    // Writes the bytes to `filePath`; the reason when it could not, also when there are no bytes.
    std::optional<QString> write(const QString& filePath) const;

private:
    std::optional<QByteArray> m_data;
};
