#pragma once
// RAII transaction over the program's connection: every attached file is
// covered. commit() is explicit; the destructor rolls back what was not
// committed, so an early return or an exception never leaves half a write.
// A guard opened inside another one becomes a savepoint.
#include "platform/db/Database.h"

namespace vestra {

class Transaction {
public:
    // Write: the outermost level takes the write lock at once (Database::begin).
    // Read: it takes none (Database::beginReading), for a run of reads that
    // must see one state of the files.
    // WorkFile: writes that go to the operator's own work file only (its
    // scratch tables). The outermost level takes no lock at the start: each
    // file is locked when first read or written, so only the work file is
    // in the write state at the commit, which then writes that file alone
    // (without waiting for the disk) instead of writing a super-journal
    // over every attached file.
    enum class Mode { Write, Read, WorkFile };
    explicit Transaction(Database& db = Database::current(), Mode mode = Mode::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return m_active; }   // begin succeeded, not ended
    bool commit();
    bool rollback();

private:
    Database& m_db;
    bool m_active = false;
};

} // namespace vestra
