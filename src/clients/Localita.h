#pragma once
// The table of Italian towns (LOCALITA: town, postal code, province,
// telephone prefix, region; key town + postal code) as the town picker and
// the towns editor use it, the provinces table look-up, and the twenty
// regions. Every value is bound; the town prefix search is a range on the
// key's index.
#include <QString>
#include <QVector>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

struct RigaLocalita {
    QString localita;
    QString cap;
    QString provincia;
    QString prefisso;
    QString regione;
};

// The towns whose name begins with testo (untrimmed; the case is not
// counted, other characters are taken literally), in key order, at most
// massimo. ok false when the table could not be read (an empty list).
QVector<RigaLocalita> CercaLocalita(const QString& testo, int massimo, bool* ok = nullptr);
// The town of that key (both trimmed), if there is one.
std::optional<RigaLocalita> LeggiLocalita(const QString& localita, const QString& cap);
// The declared width of LocLocalita, at most 60 (50 when unknown).
int LarghezzaCampoLocalita();
// Whether the table can be read.
bool LocalitaLeggibile(QString* errore = nullptr);
int ContaLocalita();

// Seeks in key order (town, postal code): the first row at or after the
// town (">="), the row after or before a key (">", "<").
std::optional<RigaLocalita> PrimaLocalitaDa(const QString& localita);
std::optional<RigaLocalita> LocalitaSuccessiva(const QString& localita, const QString& cap);
std::optional<RigaLocalita> LocalitaPrecedente(const QString& localita, const QString& cap);

// Stores the row by its key (inserting it when missing) in one transaction:
// blank postal code, province and prefix become " ". On failure nothing is
// stored and the message is "Errore in scrittura: operazione impossibile".
Esito SalvaLocalita(const RigaLocalita& riga);
// Removes the row of that key (none: nothing to do).
Esito EliminaLocalita(const QString& localita, const QString& cap);

// The province row of TabProvincie a code names by the code rule (a key
// stored with blanks is its own row beside its twins): its stored key and
// its name; none when no row is that code or the table cannot be read.
struct ProvinciaNominata {
    QString chiave;
    QString descrizione;
};
std::optional<ProvinciaNominata> CercaProvincia(const QString& codice);

// The twenty regions, code (three letters) then name.
struct Regione {
    const char* codice;
    const char* nome;
};
const QVector<Regione>& Regioni();
// Mode 1: the name of a region code; mode 2: the code of a name; "" when
// none matches (the text is trimmed first).
QString ConvertiRegione(int modo, const QString& testo);

} // namespace vestra
