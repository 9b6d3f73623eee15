#pragma once
// The clients related to the one in the situation: the members of its team
// (table Squadre), the clients matched with it for visits (AbbVisite), and
// the co-holders listed in the window's co-holder panel. Headless: lines and
// codes for the pick lists; database failures raise ErroreDati.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace vestra {

// Width of a pick-list line: code 6, blank, name 30, blank, town 22, blank,
// address 22.
constexpr int kLarghezzaRigaSquadra = 83;

// One pick-list line; a code missing from Clienti (trovato false) gets the
// name "*** CODICE INESISTENTE ***" and blank town and address.
QString RigaElencoSquadra(int codice, bool trovato, const QVariant& nome, const QVariant& localita,
                          const QVariant& indirizzo);

// The team number held in a client's extended name (0: no team).
int NumeroSquadraCliente(const QString& ragsocEstesa);

enum class TipoElencoSquadra { Squadra, Abbinamento };

struct ElencoSquadra {
    QString titolo;            // caption of the pick list
    bool gruppo = false;       // the pick list offers "&GRUPPO" (teams only)
    QStringList righe;         // one line per row, in the stored order
    std::vector<int> codici;   // the member code of each line
};

// The members of team numero (Squadra) or of the visit matching numero
// (Abbinamento), one line per stored row, whoever they are.
ElencoSquadra ElencoClientiSquadra(TipoElencoSquadra tipo, int numero);

// An item of the co-holder panel: the code right-aligned in six
// characters, " - ", the name.
QString VoceCointestatario(int codice, const QString& ragsoc);

struct VoceScelta {
    bool valida = false;       // the first six characters are a number
    int codice = 0;
    QString nome;              // the text from the tenth character on
};
VoceScelta LeggiVoceCointestatario(const QString& voce);

// The clients holding at least one mandate jointly with the client (the
// client included), each once, by code, as panel items.
QStringList VociCointestatari(int cliente);

} // namespace vestra
