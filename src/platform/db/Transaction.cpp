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
    // path finds the files as they were. The reason told is the commit's:
    // a rollback that fails after it has nothing to add.
    const QString motivo = m_db.lastError();
    m_db.rollback();
    m_db.ripristinaErrore(motivo);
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
