#pragma once

#include <QByteArray>

struct ExportedData;

// The bytes of a backup file: UTF-8 JSON, indented, dates and identifiers in their backup form.
// The order of members inside an object carries no meaning.
QByteArray encodeBackup(const ExportedData& data);
