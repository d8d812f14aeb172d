#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Reads a store file through a connection of its own, the way another program would see it.
namespace StoreProbe {

int count(const QString& filePath, const char* table);
QStringList titles(const QString& filePath);
QString pragma(const QString& filePath, const char* name);
// The first column of the first row a read-only query gives, or an invalid value.
QVariant value(const QString& filePath, const QString& query);
// Runs one statement on the file (e.g. a trigger that makes it refuse writes); the error text, empty on success.
QString execute(const QString& filePath, const QString& statement);
// Runs the statements in one transaction; the first error text, empty on success.
QString execute(const QString& filePath, const QStringList& statements);

} // namespace StoreProbe
