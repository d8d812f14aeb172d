#pragma once

#include "platform/JournalLogSink.h"

#include <QDialog>

class SpokenNotification;
class SymbolButton;

// The help sheet on exporting the logs: the command that writes the last hour of Corvanthine's
// journal entries to a file in the home folder, with a button that copies it.
class LogExportHelpView : public QDialog {
    Q_OBJECT

public:
    // Selects the journal's lines by the identifier the program's log sink writes them with.
    static inline const QString logCommand = QStringLiteral("journalctl -t ") +
                                             QLatin1String(JournalLogSink::syslogIdentifier) +
                                             QStringLiteral(" --since \"1 hour ago\" > ~/Corvanthine_logs.txt");
    static constexpr int sheetWidth = 640;
    static constexpr int copiedSymbolMs = 2000;

    // Over a parent the sheet is window-modal and takes the parent window's appearance.
    explicit LogExportHelpView(QWidget* parent = nullptr);

    SymbolButton* copyButton() const { return m_copyButton; }
    // Tells a screen reader of each copy.
    SpokenNotification* copiedNews() const { return m_copiedNews; }
    bool showsCopiedSymbol() const { return m_showCopied; }

    // Puts the command, and nothing else, on the clipboard; the button shows a check mark for 2 s.
    void copyLogCommand();

private:
    void setShowCopied(bool copied);

    SymbolButton* m_copyButton;
    SpokenNotification* m_copiedNews = nullptr;
    bool m_showCopied = false;
};
