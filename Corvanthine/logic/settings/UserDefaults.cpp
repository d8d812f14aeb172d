/*
 * Wraps a QSettings INI file with typed readers that fall back on unusable text, writers that emit
 * valueChanged per key, and a clear-all that syncs at once.
 */
#include "logic/settings/UserDefaults.h"

#include "logic/store/PrivateFolder.h"

#include <QFileInfo>

UserDefaults::UserDefaults(QObject* parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvanthine"),
                                             QStringLiteral("Corvanthine"))) {
    // The user's settings are theirs alone. The file is made before the first write, since a write
    // keeps the modes of the file it replaces; one an earlier version left wider is tightened.
    const QString folder = QFileInfo(m_settings->fileName()).absolutePath();
    if (!PrivateFolder::create(folder)) {
        PrivateFolder::createFileIfMissing(m_settings->fileName());
        PrivateFolder::tighten(folder);
    }
}

// This constructor skips the folder and file mode steps; the file's location and modes are left as
// they are.
UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::filePath() const {
    return m_settings->fileName();
}

bool UserDefaults::contains(const QString& key) const {
    return m_settings->contains(key);
}

QVariant UserDefaults::value(const QString& key, const QVariant& fallback) const {
    return m_settings->value(key, fallback);
}

bool UserDefaults::boolValue(const QString& key, bool fallback) const {
    const QVariant stored = m_settings->value(key);
    if (!stored.isValid())
        return fallback;
    // A real bool is used directly; INI text goes through the word checks below, so " Yes " reads
    // true and "maybe" gives the fallback.
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    const QString text = stored.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
        return false;
    return fallback;
}

qint64 UserDefaults::integerValue(const QString& key, qint64 fallback) const {
    const QVariant stored = m_settings->value(key);
    if (!stored.isValid())
        return fallback;
    bool ok = false;
    // Parsing the trimmed text reads " 42 " as 42; "4.5" or "12abc" fail and give the fallback.
    const qint64 number = stored.toString().trimmed().toLongLong(&ok);
    return ok ? number : fallback;
}

QString UserDefaults::stringValue(const QString& key, const QString& fallback) const {
    const QVariant stored = m_settings->value(key);
    // Unlike the typed readers, any stored value is used as its text form; only an absent key
    // gives the fallback.
    return stored.isValid() ? stored.toString() : fallback;
}

QStringList UserDefaults::allKeys() const {
    return m_settings->allKeys();
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    m_settings->setValue(key, value);
    Q_EMIT valueChanged(key);
}

void UserDefaults::remove(const QString& key) {
    m_settings->remove(key);
    Q_EMIT valueChanged(key);
}

bool UserDefaults::removeAll() {
    // Keys are collected before clear so each removed key can still be announced afterwards.
    const QStringList keys = m_settings->allKeys();
    m_settings->clear();
    const bool written = sync();
    // Signals go out even when the write failed, since the in-memory settings are already empty.
    for (const QString& key : keys)
        Q_EMIT valueChanged(key);
    return written;
}

bool UserDefaults::sync() {
    m_settings->sync();
    // QSettings reports write and format errors through status after sync; only NoError counts as
    // written.
    return m_settings->status() == QSettings::NoError;
}
