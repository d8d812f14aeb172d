#pragma once

#include "logic/store/ChangeJournal.h"
#include "logic/store/StoreError.h"

#include <QPointer>
#include <optional>

class ModelContext;

// One operation's changes to a model context, kept apart from every other pending change so that a
// failed or cancelled operation undoes exactly what it did. From construction on, the scope records
// each record it touches (inserts, deletes, field, tag and history edits, delete rules included) as
// it was just before; revert() puts those records back and leaves all other pending changes alone,
// also earlier unsaved edits of the same records. A successful save of the context writes the changes
// and empties the scope; destroying the scope keeps whatever is still pending. Scopes may nest.
//
//     ChangeScope scope(context);
//     prompt->togglePin();
//     if (auto error = scope.saveOrRevert())
//         ...; // the pin is undone, the store and every other pending change are as before
class ChangeScope {
public:
    explicit ChangeScope(ModelContext& context);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

    // Whether the scope holds changes that are neither saved nor reverted.
    bool hasChanges() const { return !m_journal.isEmpty(); }

    // Saves the context (one transaction with every pending change, not only this scope's). When the
    // save fails, this scope's changes are reverted and the error is returned; changes made outside
    // the scope stay pending.
    std::optional<StoreError> saveOrRevert();
    // Undoes this scope's unsaved changes: every record it touched is as it was when the scope began.
    void revert();

private:
    QPointer<ModelContext> m_context;
    ChangeJournal m_journal;
};
