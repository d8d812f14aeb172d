#pragma once

#include <QtGlobal>
#include <memory>

class ModelContext;

// Store bookkeeping shared by the three record types: which context owns the record, its row in
// the file, and whether it was deleted. Identity is the object itself; two records with equal
// fields are different records.
class StoredRecord : public std::enable_shared_from_this<StoredRecord> {
public:
    StoredRecord() = default;
    StoredRecord(const StoredRecord&) = delete;
    StoredRecord& operator=(const StoredRecord&) = delete;
    virtual ~StoredRecord() = default;

    ModelContext* modelContext() const { return m_context; }
    bool isDeleted() const { return m_deleted; }
    // True once the record has been written to the file (and not deleted since).
    bool isPersisted() const { return m_rowId != 0; }

protected:
    // Called by setters before and after a write so the context can keep the saved state for a
    // rollback, mark the record for the next save and tell observers.
    enum class Change { Fields = 1, Tags = 2, Versions = 4 };
    void willChange(Change change);
    void didChange();

    // The state as last saved, kept from the first write after a save until the next save or rollback.
    virtual void keepSavedState() = 0;
    virtual void restoreSavedState() = 0;
    virtual void forgetSavedState() = 0;

    // The fields as they are now, for a change scope to put back (ChangeJournal).
    struct FieldsCopy {
        virtual ~FieldsCopy() = default;
    };
    virtual std::unique_ptr<FieldsCopy> copyFields() const = 0;
    virtual void putBackFields(const FieldsCopy& copy) = 0;

private:
    friend class ChangeJournal;
    friend class ModelContext;
    friend class StoreDatabase;
    friend class StoreBatchWriter;

    ModelContext* m_context = nullptr;
    qint64 m_rowId = 0;
    quint64 m_sequence = 0; // fetch order: load order, then insertion order
    int m_dirty = 0;        // Change bits since the last save
    bool m_touched = false; // the saved state is kept for a rollback
    bool m_pendingInsert = false;
    bool m_deleted = false;
};

// A record whose fields are one copyable struct: the saved state is a copy of it.
template <typename Fields> class RecordWithFields : public StoredRecord {
protected:
    template <typename Write> void write(Change change, Write&& assign) {
        willChange(change);
        assign();
        didChange();
    }

    void keepSavedState() override {
        if (!m_saved)
            m_saved = std::make_unique<Fields>(m);
    }
    void restoreSavedState() override {
        if (m_saved)
            m = *m_saved;
        m_saved.reset();
    }
    void forgetSavedState() override { m_saved.reset(); }

    std::unique_ptr<FieldsCopy> copyFields() const override {
        auto copy = std::make_unique<Copy>();
        copy->fields = m;
        copy->hadSavedState = m_saved != nullptr;
        return copy;
    }
    void putBackFields(const FieldsCopy& copy) override {
        const auto& fields = static_cast<const Copy&>(copy);
        m = fields.fields;
        // The saved state is only ever added between two saves, so one kept since is dropped again.
        if (!fields.hadSavedState)
            m_saved.reset();
    }

    Fields m;

private:
    struct Copy final : FieldsCopy {
        Fields fields;
        bool hadSavedState = false;
    };

    std::unique_ptr<Fields> m_saved;
};
