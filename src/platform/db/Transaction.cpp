#include "platform/db/Transaction.h"

namespace vestra {

Transaction::Transaction(Database& db, Mode mode) : m_db(db)
{
    m_active = mode == Mode::Write ? m_db.begin() : m_db.beginReading();
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_db.commit())
        return true;
    // A failed commit leaves the level open: undo it so the caller's error
    // path finds the files as they were.
    m_db.rollback();
    return false;
}

bool Transaction::rollback()
{
    if (!m_active)
        return false;
    m_active = false;
    return m_db.rollback();
}

} // namespace vestra
