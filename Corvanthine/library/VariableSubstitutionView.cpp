/*
 * Asks for one value per placeholder, each field prefilled from the value stored under its name.
 * On Copy it stores the entered values back and emits completed with the body's placeholders
 * filled in. Cancel and rejection only emit cancelled.
 */
#include "VariableSubstitutionView.h"

#include "core/Placeholders.h"
#include "core/SettingsKeys.h"
#include "core/UserDefaults.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

VariableSubstitutionView::VariableSubstitutionView(const QString& promptTitle, const QString& promptBody,
                                                   const QStringList& variables, UserDefaults& defaults,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_body(promptBody)
    , m_variables(variables)
    , m_defaults(defaults) {
    auto* layout = new QFormLayout(this);
    layout->addRow(new QLabel(promptTitle));
    for (const QString& name : variables) {
        auto* field = new QLineEdit(defaults.stringValue(SettingsKeys::variableValuePrefix + name));
        field->setObjectName(name);
        m_fields.insert(name, field);
        layout->addRow(name, field);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* copy = new QPushButton(QStringLiteral("Copy"));
    // As the default button, Copy is triggered by Return.
    copy->setDefault(true);
    layout->addRow(cancel, copy);
    connect(cancel, &QPushButton::clicked, this, &VariableSubstitutionView::cancelled);
    connect(copy, &QPushButton::clicked, this, [this] {
        QHash<QString, QString> values;
        for (const QString& name : std::as_const(m_variables)) {
            values.insert(name, m_fields.value(name)->text());
            // Saving the value here makes the next prompt for the same name start with it.
            m_defaults.setValue(SettingsKeys::variableValuePrefix + name, values.value(name));
        }
        Q_EMIT completed(fillPlaceholders(m_body, m_variables, values));
    });
}

void VariableSubstitutionView::reject() {
    // Does not call QDialog::reject, so Escape leaves the dialog open and its owner decides when
    // to close it.
    Q_EMIT cancelled();
}
