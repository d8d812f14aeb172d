#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a save or open dialog is asked for: its title, the file name it proposes (saving), and the
// one type of file it offers, by name and suffix ("JSON", "json").
struct FileDialogRequest {
    QString title;
    QString proposedName;
    QString typeName;
    QString suffix;
};

// The outcome of a dialog: the chosen files (none when the user cancelled), or why the dialog failed.
struct FileChoice {
    QStringList paths;
    std::optional<QString> error;
};

// The desktop's save and open dialogs. Each call shows its dialog and returns; `done` is called once
// when the dialog closes. Tests answer with paths of their own instead of showing a dialog.
class FileChooser {
public:
    using Done = std::function<void(const FileChoice&)>;

    virtual ~FileChooser() = default;
    // Where to save one file.
    virtual void chooseSaveFile(const FileDialogRequest& request, Done done) = 0;
    // One existing file to open.
    virtual void chooseOpenFile(const FileDialogRequest& request, Done done) = 0;
};
