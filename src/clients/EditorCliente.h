#pragma once
// What the client editors read besides the client record: the codes of the
// client's interventions and the description of a map-parameter code. The
// record itself is read and written through core/db/Clienti.
#include <QString>
#include <QStringList>
#include <array>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// The code tables of the four map parameters (relations, recognitions,
// references, activities), in the order of the client's four codes.
inline const std::array<QString, 4>& TabelleCodiciCliente()
{
    static const std::array<QString, 4> t{QStringLiteral("TabCliRelazioni"), QStringLiteral("TabCliRiconoscimenti"),
                                          QStringLiteral("TabCliReferenze"), QStringLiteral("TabCliAttivita")};
    return t;
}

// The codes of the client's live interventions, in the order stored; empty
// when there are none or the table cannot be read.
QStringList CodiciInterventiCliente(int codice);

// The description of the row of one of the map-parameter tables (by index,
// 0-3) that a code names, by the code rule (a stored key finds its own row
// beside its twins, " Y" stored alone is named by "Y"); empty for a blank
// code, a code the table lacks or a table that cannot be read.
QString DescrizioneCodiceCliente(int tabella, const QString& codice);

// The clients other than `escluso` whose name is `nome` (trimmed, the case
// not counted): the last one's code (0: none) and the namesake message,
// "CLIENTE GIA' ESISTENTE!" with one line "codice = <code> - squadra =
// <team>" per client. ok false when the table could not be read.
struct Omonimi {
    int codice = 0;
    QString messaggio;
    bool ok = true;
};
Omonimi ClientiOmonimi(const QString& nome, int escluso);

// Marks deleted the client's periodic visit templates of a month (the
// appointments dated the first of that month in 1900), one statement.
bool CancellaVisitePeriodicheMese(int cliente, int mese, QString* errore = nullptr);

// Whether the client's row is stored.
bool ClienteMemorizzato(int codice);

// Fills the card print work table PrtClienti with the stored row of the
// client (none when it is not stored), in one transaction.
Esito RiempiSchedaCliente(int codice);

// The day, month and year boxes of a day number: two, two and four digits;
// three empty texts for a day below 1.
std::array<QString, 3> CaselleDaGiorno(double giorno);

} // namespace vestra
