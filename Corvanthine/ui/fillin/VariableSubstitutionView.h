#pragma once

#include "ui/kit/SemanticStyle.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QWidget;
class UserDefaults;
class VariableInputField;
class SymbolButton;

// The sheet in which the user gives each placeholder of a prompt a value before the prompt is copied.
// Each value starts as the one last copied for that name ("var_" + name in the settings). Copy
// remembers the values and emits completed() with the filled text; Cancel, Escape and the close
// button emit cancelled() and remember nothing. The window manager's close does the same, once
// "Discard Changes?" has been answered with "Discard" when a value was changed. The sheet never writes
// the clipboard and never hides itself: its opener does both (close(), accept() or done() all close it).
class VariableSubstitutionView : public QDialog {
    Q_OBJECT

public:
    // Over a parent the sheet is window-modal and takes the parent window's appearance; show it
    // with open(). Names given twice get one field.
    VariableSubstitutionView(const QString& promptTitle, const QString& promptBody, const QStringList& variables,
                             UserDefaults& defaults, QWidget* parent = nullptr);

    // The body with every "{{name}}" and then "{name}" replaced by the name's value, name by name.
    QString filledText() const;
    // True when no value is blank once white space is trimmed from both ends.
    bool allVariablesFilled() const;
    // A value differs from the one the sheet started with.
    bool hasEditedValues() const;

    // The user's wish to give up (Escape, the window's close button) becomes cancelled(); the sheet
    // stays until its opener closes it.
    void reject() override;

Q_SIGNALS:
    void completed(const QString& filledText);
    void cancelled();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader(const QString& promptTitle);
    QWidget* buildFieldList();
    QWidget* buildPreview();
    QWidget* buildFooter();

    void setValue(const QString& name, const QString& value);
    void focusName(const QString& name);
    void focusNextField(const QString& name);
    void completeSubstitution();
    void clearAllFields();
    void togglePreview();
    void refresh();
    void applyTones();

    QString m_promptBody;
    QStringList m_variables;
    UserDefaults& m_defaults;
    QHash<QString, QString> m_values;
    QHash<QString, QString> m_startValues;
    bool m_showPreview = false;

    QList<VariableInputField*> m_fields;
    QList<QPair<QLabel*, Tone>> m_tonedLabels;
    SymbolButton* m_clearButton = nullptr;
    SymbolButton* m_closeButton = nullptr;
    SymbolButton* m_previewToggle = nullptr;
    QWidget* m_previewSection = nullptr;
    QLabel* m_previewText = nullptr;
    QPushButton* m_copyButton = nullptr;
};
