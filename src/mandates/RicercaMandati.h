#pragma once
// The mandate search of the mandates-and-holders window: holder rows by code
// prefix, by client (holder or real holder) and by type letter, each with
// its names, product and maturity, in one bound statement; the jointly held
// mandates with all their holders; the insertion of a client as holder,
// creating the mandate when it is new. Also the texts of the list rows and
// of the title, which are fixed-pitch columns.
#include <QString>
#include <QVector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

struct FiltroMandati {
    QString codice;     // prefix; "*" and "?" are wildcards
    int cliente = 0;    // 0: any
    QString tipo;       // ManMappa letter; blank: any
    bool vuoto() const { return codice.trimmed().isEmpty() && cliente <= 0 && tipo.trimmed().isEmpty(); }
};

struct RigaMandatoTrovata {
    QString mandato;       // CoMandato
    int cliente = 0;       // CoCliente
    QString nome;          // his name, "???" when there is no such client
    int intestato = 0;     // CoIntestato
    QString nomeReale;     // name of CoIntestato ("???" when missing), "" for 0
    QString prodotto;      // ManProdotto
    int scadenza = 0;      // ManScadenza
};

// The holder rows of the filter, ordered by mandate and client; empty for
// an empty filter. Raises ErroreDati on a failed read.
QVector<RigaMandatoTrovata> CercaMandati(const FiltroMandati& f);

// Column widths of the two names for a code length n: w1 = (81 - n) / 2
// with a half going to the even neighbour, w2 = 84 - w1 - n.
int LarghezzaNome(int n);
int LarghezzaReale(int n);
QString TitoloGesMand(int n);
QString RigaGesMand(const RigaMandatoTrovata& r, int n);

// A jointly held mandate with its holders in client order.
struct RigaCointestati {
    QString mandato;
    QVector<QPair<int, QString>> intestatari;   // code, name ("???" missing)
};
// Every mandate with more than one holder row, by mandate. Raises
// ErroreDati on a failed read.
QVector<RigaCointestati> ElencoCointestati();
QString TestoCointestati(const RigaCointestati& r, int n);

// Whether the holder row (mandate, client) exists.
bool EsisteCointestazione(const QString& mandato, int cliente);
// The lowest client code holding the mandate; 0 when nobody does.
int PrimoIntestatario(const QString& mandato);

// The holder row (code cut to n, client, CoIntestato 0) when missing and the
// mandate record with its defaults when missing, in one transaction.
// `creato` tells whether the mandate record was created.
Esito InserisciIntestatario(const QString& mandato, int cliente, int n, bool* creato = nullptr);

} // namespace vestra
