#pragma once

#include "logic/library/TagEditorModel.h"

#include <QDialog>

class FlexibleColorGrid;
class ModelContext;
class QLineEdit;
class QPushButton;
class ToastManager;

// The sheet that creates a tag or changes one: a name field with a live colour dot, the colour grid,
// and Cancel and Create (Save when editing). It closes itself: accepted after a successful save,
// rejected by Cancel or Escape, and by the window manager's close, which asks "Discard Changes?" first
// while the name or colour was changed. When the save fails the sheet stays open with what the user
// typed and a toast tells why.
class TagEditorView : public QDialog {
    Q_OBJECT

public:
    using OnSave = TagEditorModel::OnSave;
    static constexpr double failureToastSeconds = 4.0;

    // `initialTag` is the tag to edit, null for a new tag. `onSave` is told of a newly created tag
    // (after it was inserted, before the store is saved); editing never calls it. Over a parent the
    // sheet is window-modal and takes the parent window's appearance; show it with open().
    TagEditorView(ModelContext& context, ToastManager& toasts, const TagPtr& initialTag = {}, OnSave onSave = {},
                  QWidget* parent = nullptr);

    const TagEditorModel& model() const { return m_model; }
    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* saveButton() const { return m_saveButton; }
    FlexibleColorGrid* colorGrid() const { return m_colorGrid; }

    // The action of Create / Save: does nothing while the name is blank.
    void saveTag();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildNameRow();
    QWidget* buildColorSection();
    QWidget* buildButtonRow();
    void refresh();
    void applyTones();

    TagEditorModel m_model;
    ToastManager& m_toasts;
    bool m_loaded = false;

    QWidget* m_colorDot = nullptr;
    QLineEdit* m_nameField = nullptr;
    FlexibleColorGrid* m_colorGrid = nullptr;
    QWidget* m_colorCaption = nullptr;
    QPushButton* m_saveButton = nullptr;
};
