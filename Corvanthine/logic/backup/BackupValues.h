#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUuid>
#include <optional>

// How identifiers and dates are written in a backup file, and the strict reading of them.

// Upper case, 8-4-4-4-12 hexadecimal digits, no braces.
QString backupIdText(const QUuid& id);
void appendBackupId(QByteArray& out, const QUuid& id);
// Exactly 36 characters of 8-4-4-4-12 hexadecimal digits (either case) joined by hyphens; none otherwise.
std::optional<QUuid> parseBackupId(QStringView text);

// An internet date and time in UTC with whole seconds and a final "Z": 2025-03-07T09:41:05Z.
QString backupDateText(const QDateTime& date);
void appendBackupDate(QByteArray& out, const QDateTime& date);
// The same for a moment given in milliseconds since 1970 (UTC), as the store keeps dates.
void appendBackupDate(QByteArray& out, qint64 msecsSinceEpoch);
// An internet date and time that carries its zone ("Z" or ±hh:mm), with or without a fraction of a
// second, within the years 1 to 9999 once in UTC; none otherwise. The result is in UTC.
std::optional<QDateTime> parseBackupDate(QStringView text);
