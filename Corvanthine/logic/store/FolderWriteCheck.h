#pragma once

#include <QString>
#include <optional>

// Why nothing can be written in a folder, found the only sure way: by writing a small file there
// (and removing it again).
namespace FolderWriteCheck {

enum class Refusal {
    DiskFull, // no space (or no quota) left on its disk
    ReadOnly, // a read-only mount, or a folder this user may not write to
};

// Empty when the write succeeds, or fails for another reason than these two.
std::optional<Refusal> whyNotWritable(const QString& folder);

} // namespace FolderWriteCheck
