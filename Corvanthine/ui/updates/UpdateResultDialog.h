#pragma once

#include "logic/updates/UpdateCheckResult.h"
#include "ui/kit/AlertSymbols.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPushButton;

// Tells the user how an update check ended: up to date, a newer version with a button that opens its
// page in the browser, or why the check failed. Nothing is downloaded from here.
class UpdateResultDialog : public QDialog {
    Q_OBJECT

public:
    explicit UpdateResultDialog(const UpdateCheckResult& result, QWidget* parent = nullptr);

    const UpdateCheckResult& checkResult() const { return m_result; }
    AlertSymbol symbol() const { return m_symbolKind; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void openLink();
    void applySymbols();

    UpdateCheckResult m_result;
    AlertSymbol m_symbolKind = AlertSymbol::Information;
    QLabel* m_symbol;
    QDialogButtonBox* m_buttons;
    QLabel* m_heading;
    QLabel* m_details;
    QPushButton* m_openButton = nullptr;
};
