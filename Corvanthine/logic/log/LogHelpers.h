#pragma once

#include <QString>
#include <QVariant>

// Fixed-format log lines shared by every part of the application.

void logAppLaunch();
void logDataError(const QString& operation, const QString& errorDescription);
void logDataStorageLocation(const QString& filePath);
void logHotkeyRegistration(bool success, qint64 keyCode, qint64 modifiers);
void logPermission(const QString& permission, bool granted);
void logImportExportResult(const QString& operation, qint64 itemCount, bool success);

// "short (build)", each half "Unknown" when missing or not text.
QString appVersionString();
QString appVersionStringFrom(const QVariant& shortVersion, const QVariant& buildVersion);
