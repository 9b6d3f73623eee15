#pragma once
// The rows a report prints, read from its tables with the caller's filter.
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/report/Layout.h"

namespace vestra::report {

// A filter is given by our own code as conditions on the body table, joined
// with AND. Values are always bound, never spliced into the statement.
enum class Operatore {
    Uguale, Diverso, Minore, MinoreUguale, Maggiore, MaggioreUguale,
    IniziaCon,     // text starts with the value (exact comparison)
    NonIniziaCon,  // text does not start with the value; a null text passes
    Nullo, NonNullo
};

struct Condizione {
    QString colonna;
    Operatore op = Operatore::Uguale;
    QVariant valore;
};
using Filtro = QList<Condizione>;

// Rows of one table, with column lookup that ignores case.
class Tabella {
public:
    void setCampi(const QStringList& campi);
    const QStringList& campi() const { return m_campi; }
    int indice(const QString& campo) const { return m_indici.value(campo.toLower(), -1); }
    std::vector<QVariantList>& righe() { return m_righe; }
    const std::vector<QVariantList>& righe() const { return m_righe; }
    QVariant valore(size_t riga, int indice) const
    {
        if (riga >= m_righe.size() || indice < 0 || indice >= m_righe[riga].size())
            return {};
        return m_righe[riga][indice];
    }

private:
    QStringList m_campi;
    QHash<QString, int> m_indici;
    std::vector<QVariantList> m_righe;
};

struct DatiReport {
    Tabella testata; // at most one row
    Tabella corpo;
    Tabella totali;  // at most one row
    Tabella elenco;  // the rows of the list after the totals
};

// Reads the header row, the body rows (filtered and ordered) and the totals
// row. Checks that every table and field the layout names exists; false with
// the reason in *error otherwise.
bool leggiDati(const Layout& layout, const QSqlDatabase& db, const Filtro& filtro,
               DatiReport& dati, QString* error = nullptr);

} // namespace vestra::report
