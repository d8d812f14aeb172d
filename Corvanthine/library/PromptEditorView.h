#pragma once

#include "core/RecordPointers.h"

#include <QDialog>

class ModelContext;
class ToastManager;
class UserDefaults;

// Stand-in for the prompt editor sheet until the real one is merged: an empty dialog with its constructor.
class PromptEditorView : public QDialog {
    Q_OBJECT

public:
    PromptEditorView(ModelContext& context, UserDefaults& defaults, ToastManager& toasts, PromptPtr prompt,
                     QWidget* parent = nullptr);
};
