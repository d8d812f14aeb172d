#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

class QLineEdit;
class UserDefaults;

// Stand-in for the fill-in sheet until the real one is merged: one field per placeholder,
// Copy and Cancel. Never closes itself and never writes the clipboard.
class VariableSubstitutionView : public QDialog {
    Q_OBJECT

public:
    VariableSubstitutionView(const QString& promptTitle, const QString& promptBody, const QStringList& variables,
                             UserDefaults& defaults, QWidget* parent = nullptr);

    void reject() override;

Q_SIGNALS:
    void completed(const QString& filledText);
    void cancelled();

private:
    QString m_body;
    QStringList m_variables;
    UserDefaults& m_defaults;
    QHash<QString, QLineEdit*> m_fields;
};
