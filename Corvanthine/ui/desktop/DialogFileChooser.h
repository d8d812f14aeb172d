#pragma once

#include "platform/FileChooser.h"

#include <QPointer>

class QWidget;

// The file chooser of the desktop: Qt's file dialogs (the desktop's own where Qt has a bridge to
// them), window-modal over `parent`, starting in the Documents folder. A dialog closes with its
// parent; its `done` is then never called.
class DialogFileChooser : public FileChooser {
public:
    explicit DialogFileChooser(QWidget* parent);

    void chooseSaveFile(const FileDialogRequest& request, Done done) override;
    void chooseOpenFile(const FileDialogRequest& request, Done done) override;

private:
    QPointer<QWidget> m_parent;
};
