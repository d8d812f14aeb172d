#pragma once

#include <QString>
#include <optional>

// Whether this user may write the store file and the journal files beside it ("-wal", "-shm"), asked
// of the system without opening any of them. A store file the user made read-only, or a journal file
// left by an earlier run that this user cannot write, would otherwise fail every save.
namespace StoreFileWriteCheck {

// Empty when every one of them that exists may be written; otherwise which file stands in the way and
// why, in the user's words ("The store file “Corvanthine.store” is read-only").
std::optional<QString> whyNotWritable(const QString& storeFilePath);

} // namespace StoreFileWriteCheck
