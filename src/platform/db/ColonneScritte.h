#pragma once
// The columns a record editor's save writes. A new row gets every column; a
// stored row only the columns whose boxes the user changed, so that what he
// did not touch stays as it was stored, to its last digit, blank or Null
// (see CaselleCaricate, which names them from the boxes).
#include <QSet>
#include <QString>

namespace vestra {

class ColonneScritte {
public:
    // Every column (a new row).
    static ColonneScritte tutte() { return ColonneScritte(true); }
    // None yet: the window adds the changed ones.
    static ColonneScritte nessuna() { return ColonneScritte(false); }

    void aggiungi(const QString& colonna) { m_nomi.insert(colonna); }
    bool scrive(const QString& colonna) const { return m_tutte || m_nomi.contains(colonna); }
    bool scrive(const char* colonna) const { return scrive(QLatin1String(colonna)); }
    bool ogni() const { return m_tutte; }
    bool vuota() const { return !m_tutte && m_nomi.isEmpty(); }

private:
    explicit ColonneScritte(bool tutte) : m_tutte(tutte) {}
    bool m_tutte = true;
    QSet<QString> m_nomi;
};

} // namespace vestra
