#pragma once

#include <QWidget>

class QPlainTextEdit;
class QVariantAnimation;

// The field of one placeholder in the fill-in sheet: its name with a check mark while it has a value,
// over a text box that grows from one to five lines. Return in the box submits it (Shift+Return
// starts a new line). The sheet owns the value and the focus; the field reports edits, a click or
// tab into the box, and submits.
class VariableInputField : public QWidget {
    Q_OBJECT

public:
    VariableInputField(const QString& variable, const QString& value, QWidget* parent = nullptr);

    const QString& variable() const { return m_variable; }
    // Replaces the text without reporting it as an edit.
    void setValue(const QString& value);
    // Whether this is the sheet's focused name: the box takes the keyboard focus and its ring shows.
    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    bool isCheckMarkShown() const;
    QPlainTextEdit* textBox() const;

Q_SIGNALS:
    void valueEdited(const QString& value);
    void focusRequested();
    void submitted();

private:
    class CheckMark;
    class TextBoxFrame;
    class ValueEdit;

    void showCheckMark(bool shown);

    QString m_variable;
    bool m_focused = false;
    bool m_replacingValue = false;
    CheckMark* m_checkMark;
    TextBoxFrame* m_frame;
    ValueEdit* m_edit;
};
