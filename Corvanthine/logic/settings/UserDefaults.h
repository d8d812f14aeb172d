#pragma once

#include <QObject>
#include <QSettings>
#include <QVariant>
#include <memory>

// The user's settings: an INI file under the user's config folder, keys exactly as the application
// has always stored them. One instance per process (the composition root's); tests make their own
// over a temporary file. Typed readers fall back to the default when a hand-edited value is unusable.
class UserDefaults : public QObject {
    Q_OBJECT

public:
    // The user's own settings file ($XDG_CONFIG_HOME/Corvanthine/Corvanthine.ini), in a folder kept
    // to the user alone (0700, its files 0600).
    explicit UserDefaults(QObject* parent = nullptr);
    // A settings file at the given path.
    explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);
    ~UserDefaults() override;

    QString filePath() const;

    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    bool boolValue(const QString& key, bool fallback) const;
    qint64 integerValue(const QString& key, qint64 fallback) const;
    QString stringValue(const QString& key, const QString& fallback = {}) const;
    QStringList allKeys() const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Removes every setting and writes the file at once; false when it could not be written.
    bool removeAll();
    // Writes pending changes to disk; returns false when the file could not be written.
    bool sync();

Q_SIGNALS:
    void valueChanged(const QString& key);

private:
    std::unique_ptr<QSettings> m_settings;
};
