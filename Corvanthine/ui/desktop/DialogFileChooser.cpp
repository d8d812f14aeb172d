/*
 * Shows a Qt file dialog for a save or an open request and hands its outcome to the caller's
 * callback. Both public methods go through present(), which builds the dialog, filters it to the
 * request's one suffix, proposes a name when there is one, and opens it without blocking. The
 * dialog is window-modal over the parent and application-modal when there is none, and it deletes
 * itself when it closes.
 */
#include "ui/desktop/DialogFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

// The Documents folder when it exists on disk, else the home folder, so the dialog never opens in
// a missing folder.
QString startingFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

void present(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode, FileChooser::Done done) {
    auto* dialog = new QFileDialog(parent, request.title, startingFolder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (parent) {
        // The dialog looks like the window it belongs to, in the dark appearance too.
        dialog->setAttribute(Qt::WA_WindowPropagation);
        dialog->setPalette(parent->window()->palette());
    }
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("%1 (*.%2)").arg(request.typeName, request.suffix));
    dialog->setDefaultSuffix(request.suffix);
    if (!request.proposedName.isEmpty())
        dialog->selectFile(request.proposedName);
    // A cancelled dialog reports an empty list of files, and the error part is always empty here.
    // The dialog is the connection's context, so the callback goes away with it.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        done(FileChoice{result == QDialog::Accepted ? dialog->selectedFiles() : QStringList(), std::nullopt});
    });
    dialog->open();
}

} // namespace

DialogFileChooser::DialogFileChooser(QWidget* parent)
    : m_parent(parent) {}

void DialogFileChooser::chooseSaveFile(const FileDialogRequest& request, Done done) {
    present(m_parent, request, QFileDialog::AcceptSave, std::move(done));
}

void DialogFileChooser::chooseOpenFile(const FileDialogRequest& request, Done done) {
    present(m_parent, request, QFileDialog::AcceptOpen, std::move(done));
}
