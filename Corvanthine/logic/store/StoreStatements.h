#pragma once

// The statements that add records to the store, shared by its own connection (StoreDatabase) and
// the batch writer (StoreBatchWriter), so both bind the same columns in the same order.
namespace StoreStatements {

inline constexpr const char* insertTag =
    "INSERT INTO tag (id, name, colorHex, createdAt, updatedAt) VALUES (?, ?, ?, ?, ?)";
inline constexpr const char* insertPrompt =
    "INSERT INTO prompt (id, title, body, createdAt, updatedAt, isPinned, pinnedAt) VALUES (?, ?, ?, ?, ?, ?, ?)";
inline constexpr const char* insertTagLink = "INSERT INTO prompt_tag (prompt, tag, position) VALUES (?, ?, ?)";
inline constexpr const char* insertVersion =
    "INSERT INTO prompt_version (owner, position, id, promptId, title, body, tagNames, tagColors, createdAt) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace StoreStatements
