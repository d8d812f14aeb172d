#pragma once

#include <QString>
#include <optional>

// Keeps a folder of the user's own data (the library's, the settings') to the user alone: the folder
// 0700 and every file in it 0600, so that no other account on the machine can read the store, its
// journal, its lock (host name, machine id) or the settings.
namespace PrivateFolder {

// Creates the folder, and every missing folder above it, with mode 0700 from the start (as the XDG
// base directories ask of the folders made for a user's data). A folder that exists is no error.
// Fails with the system's reason, e.g. "Read-only file system".
std::optional<QString> create(const QString& path);

// Takes away what group and others may do with the folder and with every file directly in it, as
// an earlier version left them (0755, 0644). Only the modes change, never a file's contents;
// symbolic links and what they point to are left alone. Returns how many entries it tightened.
int tighten(const QString& path);

// Creates an empty file with mode 0600 where none exists yet, so that whatever writes it later
// (and keeps the modes of the file it replaces) keeps it private.
void createFileIfMissing(const QString& filePath);

} // namespace PrivateFolder
