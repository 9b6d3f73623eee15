#pragma once
// The client editors' check of a VAT number or tax code (clients, linked
// persons), the list that shows who else holds it, and two small launchers
// of the client screens (appointment list, single-record code tables).
//
//   QStringList righe;
//   if (RicercaClientiCodice(ui->TxtPartitaIva->text().trimmed(), &righe) > 0)
//       MostraElencoCodici(this, righe);
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "services/RicercaPartitaIva.h"

class QWidget;

namespace vestra {

// Lists the clients whose VAT number or tax code equals or begins with the
// code (services/RicercaPartitaIva.h) into righe, the current client
// glCliCodice included, and returns how many of them are another client.
// Past 200 other clients it asks "OLTRE 200 CLIENTI: ESTRAGGO TUTTO?"
// ("ELENCO LUNGO"); No stops the list there. A statement that fails gives 0
// and leaves righe untouched.
int RicercaClientiCodice(const QString& codice, QStringList* righe);
// The same on the linked persons, against the current one (gClienteCollegato).
int RicercaCollegatiCodice(const QString& codice, QStringList* righe);
// The same with each line's client code beside it (the line's own code
// column holds six digits; longer codes are read from here).
int RicercaClientiCodice(const QString& codice, QVector<RigaRicercaCodice>* righe);
int RicercaCollegatiCodice(const QString& codice, QVector<RigaRicercaCodice>* righe);

// Shows the lines modally in the client list window. The client screens
// register their own list window; until then a plain list ("EleCli", list
// "Lista1") shows them.
// The list hands the client chosen back in glCliCodice (and gCliente).
void MostraElencoCodici(QWidget* chiamante, const QVector<RigaRicercaCodice>& righe);
void registraElencoCodici(std::function<void(QWidget* chiamante, const QVector<RigaRicercaCodice>& righe)> mostra);

// The appointment list, for the client screens: the agenda registers how to
// open it (the window itself shows nothing when it cannot open its table).
void MostraElencoAppuntamenti(QWidget* chiamante);
void registraElencoAppuntamenti(std::function<void(QWidget* chiamante)> apri);

// The single-record code-table editor on a table, with its title, the
// caption of the code field and its left and top (twips); modal.
struct ParametriAggTipi {
    QString plTabNome;
    QString plTitolo;
    QString plDesCod;
    double plPosX = 0;
    double plPosY = 0;
};
void ApriAggiungiTipi(QWidget* chiamante, const QString& tabella, const QString& titolo, const QString& didascalia,
                      double left, double top);
void registraAggiungiTipi(std::function<void(QWidget* chiamante, const ParametriAggTipi& p)> apri);

} // namespace vestra
