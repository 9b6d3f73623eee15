#pragma once
// What the situation's header needs to know about the client in hand: the
// clients who share jointly held mandates with him, the entries his record
// makes available, and the checks of the header's date boxes.
#include <QString>
#include <vector>

#include "core/RecCliente.h"

namespace vestra {

struct CointestatarioSituazione {
    int cliente = 0;
    QString nome;       // CliRagsoc as stored
};

// Every holder (the client included, each once, by code) of every mandate
// the client holds together with at least one other holder. A failed read
// throws ErroreDati.
std::vector<CointestatarioSituazione> CointestatariSituazione(int cliente);

// The co-holder list item: the code right-aligned in 6 characters, " - ",
// the name.
QString VoceCointestatario(const CointestatarioSituazione& c);

// Which client-dependent entries of the window are offered.
struct VociCliente {
    bool cliente = false;        // a client is in hand (else everything is hidden)
    bool buoniCattivi = false;   // the good/bad print
    bool espSaldi = false;       // the balances export entries
    bool calcolata = false;      // the client statement entries
    int squadra = 0;             // the client's team (0: none)
    int abbinamento = 0;         // the visit-matching number (0: none)
};
VociCliente VociPerCliente(int cliente, const RecCliente& rec, bool buoniCattivi, bool espSaldi,
                           bool calcolata);

// The header box in error after leaving a date box (3 to 11), 0 when it
// passes. Day boxes fail above 31, month boxes above 12; a year box fails
// when its date is not valid ("//", all three empty, passes for the
// period, never for the visit date).
int ControllaDataTestata(int campo, const QString& giorno, const QString& mese, const QString& anno);

// The message of a header box in error (1 to 11), "" for any other number.
QString MessaggioErroreCampo(int codice);
// The box that takes the focus back after that error: the day box of a
// wrong month or date.
int CampoDaCorreggere(int codice);

} // namespace vestra
