/*
 * Writes fixed-format log lines, each through one of Logger's category loggers with its arguments
 * marked public text, private text or numbers. It also builds the "short (build)" version text
 * that the launch line carries.
 */
#include "logic/log/LogHelpers.h"

#include "logic/log/Logger.h"

using Arg = LogArgument;

void logAppLaunch() {
    const Logger& logger = Logger::general();
    // Checked first so the version string is not built when Info is off; log() would drop the
    // line, but only after its arguments were made.
    if (!logger.isEnabled(LogLevel::Info))
        return;
    // The version is private text, so it shows as "<private>" unless private output is revealed.
    logger.info(QStringLiteral("Corvanthine initialized - version: %1"), {Arg::privateText(appVersionString())});
}

void logDataError(const QString& operation, const QString& errorDescription) {
    Logger::data().error(QStringLiteral("Data error in %1: %2"),
                         {Arg::publicText(operation), Arg::publicText(errorDescription)});
}

void logDataStorageLocation(const QString& filePath) {
    Logger::data().info(QStringLiteral("Data storage location: %1"), {Arg::publicText(filePath)});
}

void logHotkeyRegistration(bool success, qint64 keyCode, qint64 modifiers) {
    if (success)
        Logger::hotkey().info(QStringLiteral("Hotkey registered - keyCode: %1, modifiers: %2"),
                              {Arg::number(keyCode), Arg::number(modifiers)});
    else
        Logger::hotkey().error(QStringLiteral("Failed to register hotkey - keyCode: %1, modifiers: %2"),
                               {Arg::number(keyCode), Arg::number(modifiers)});
}

void logPermission(const QString& permission, bool granted) {
    if (granted)
        Logger::permissions().info(QStringLiteral("Permission granted: %1"), {Arg::publicText(permission)});
    else
        Logger::permissions().notice(QStringLiteral("Permission denied: %1"), {Arg::publicText(permission)});
}

void logImportExportResult(const QString& operation, qint64 itemCount, bool success) {
    if (success)
        Logger::importExport().info(QStringLiteral("%1 completed - items: %2"),
                                    {Arg::publicText(operation), Arg::number(itemCount)});
    else
        Logger::importExport().error(QStringLiteral("%1 failed"), {Arg::publicText(operation)});
}

QString appVersionStringFrom(const QVariant& shortVersion, const QVariant& buildVersion) {
    const auto textOrUnknown = [](const QVariant& value) {
        // Any value that is not a QString, including an invalid QVariant, becomes "Unknown". For
        // example, ("2.1", invalid) gives "2.1 (Unknown)".
        return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("Unknown");
    };
    return textOrUnknown(shortVersion) + QStringLiteral(" (") + textOrUnknown(buildVersion) + QLatin1Char(')');
}

QString appVersionString() {
    // An empty macro value becomes an invalid QVariant, so that half reads "Unknown" rather than
    // staying empty.
    const auto valueOrMissing = [](const char* text) { return *text ? QVariant(QString::fromUtf8(text)) : QVariant(); };
    return appVersionStringFrom(valueOrMissing(CORVANTHINE_VERSION), valueOrMissing(CORVANTHINE_BUILD_NUMBER));
}
