/*
 * Opens as a dialog that blocks only its parent window while shown.
 */
#include "PromptEditorView.h"

PromptEditorView::PromptEditorView(ModelContext&, UserDefaults&, ToastManager&, PromptPtr, QWidget* parent)
    : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
}
