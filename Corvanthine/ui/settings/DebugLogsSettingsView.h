#pragma once

#include <QWidget>

class QAbstractButton;

// The debug-logs section: what the logs hold, and "How to Export Logs", which asks for the help sheet.
class DebugLogsSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit DebugLogsSettingsView(QWidget* parent = nullptr);

    QAbstractButton* helpButton() const { return m_helpButton; }

Q_SIGNALS:
    void helpRequested();

private:
    QAbstractButton* m_helpButton;
};
