#pragma once

#include <QString>
#include <optional>

class QSaveFile;

// Finishes writing a QSaveFile so that a file that could not be written whole never takes the
// place of an older one: what is still buffered is written and synced to the disk first, and only
// then is the new file put in place. (Qt 6.4's commit() reports success even when writing out its
// buffer failed, on a full disk for instance, and then replaces the older file with a short one.)
// On failure the new file is discarded, the older one is left as it was, and the reason comes back
// in words, such as "No space left on device".
std::optional<QString> commitSaveFile(QSaveFile& file);
