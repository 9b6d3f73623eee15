#pragma once
// The appointment list (EleAppun) without its window: the work table
// WprtAppunt refilled from the clients' visit plans and periodic templates,
// the stored appointments of a period and the clients paired for visits;
// the list's orders; the month strip and the period it stands for.
//
//   OpzioniElencoAppuntamenti o;
//   o.inizio = ...; o.fine = ...; o.anniMesi[2] = 2024;   // March 2024 picked
//   o.quali = {1, 1, 1, 0};
//   const int righe = CostruisciElencoAppuntamenti(o).righe;
//   const auto elenco = LeggiElencoAppuntamenti(13, 1, false);
//
// Every value is bound: names, notes and filters with quotes are just text.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// Grid columns of the list, in the order the window shows WprtAppunt.
enum ColonnaElencoAppuntamenti {
    PaPrg, PaOrigine, PaAbbinamento, PaCodice, PaRagsoc, PaIndirizzo, PaCap, PaLocalita, PaProvincia,
    PaTelefono, PaTelefono1, PaTelefono2, PaUltimaVisita, PaData, PaCauCod, PaCauDescr, PaStato, PaTipo,
    PaColore, PaChiuso, NumeroColonneElencoAppuntamenti
};

struct RigaElencoAppuntamento {
    int Prg = 0;
    int Codice = 0;
    QString Ragsoc, Indirizzo, Localita, Cap, Provincia, Telefono, Telefono1, Telefono2;
    double Abbinamento = 0;
    int UltimaVisita = 0;
    QString Tipo;             // "S" appointment, " " otherwise
    double Data = 0;          // as listed: whole day unless the time is shown
    QString CauCod, CauDescr, Colore;
    QString Origine;          // "S" appointment, " " periodic visit, "A" paired client
    QString Stato, Chiuso;
    double DataOra = 0;       // the stored ApData of the appointment or template
};

struct OpzioniElencoAppuntamenti {
    int clienteApertura = 0;            // 0: every client (filters apply)
    int cliente = 0;                    // the client of a one-client list
    double inizio = 0;                  // period, whole day numbers
    double fine = 0;
    // The months picked on the strip: entry m - 1 holds the year its label
    // shows for month m, 0 when month m is not picked.
    std::array<int, 12> anniMesi{};
    // Kind boxes 0 periodic visits, 1 paired clients, 2 appointments,
    // 3 closed ones too (value 1 or 2 counts as ticked).
    std::array<int, 4> quali{};
    QString provincia;                  // all-clients filters: text that starts the field (the
                                        // province as its box holds it: a key picked keeps its blanks)
    QString localita;
    bool orario = false;                // the list shows the appointments' time
};

struct EsitoElencoAppuntamenti {
    int righe = 0;
    int ultimoCliente = 0;              // the client of the last row considered
};

// Empties WprtAppunt and writes the list's rows in one transaction.
// ErroreDati on a database failure (the table is then left as it was).
EsitoElencoAppuntamenti CostruisciElencoAppuntamenti(const OpzioniElencoAppuntamenti& o);
// Empties WprtAppunt.
void SvuotaElencoAppuntamenti();

// A remembered sort column outside 0-17 counts as 0.
int ColonnaOrdineValida(int colonna);
// "ORDER BY ..." for a sort column (0-17) and direction (1 ascending).
QString OrdineElencoAppuntamenti(int colonna, int verso);
// The list's rows in that order; closed rows ("C") only when chiusi.
QVector<RigaElencoAppuntamento> LeggiElencoAppuntamenti(int colonna, int verso, bool chiusi);

// ---- Month strip ------------------------------------------------------------------
// The strip's twelve labels: the first shows the month seven after today's
// (so that label 6 is today's month); each caption is "GEN 24" and so on.
int PrimoMeseStriscia(const QDate& oggi);
QStringList DidascalieMesi(const QDate& oggi);
// The calendar year a caption stands for ("OTT 23" -> 2023).
int AnnoDidascalia(const QString& didascalia);
// A click on label k (1-12): toggles it, keeps it alone unless estendi, and
// fills the run between the first and the last selected label.
void ClickMese(std::array<bool, 12>& selezionati, int k, bool estendi);
// The period of the selected run: first day of the first month, last day of
// the last one; nothing when no label is selected.
std::optional<std::pair<QDate, QDate>> PeriodoMesi(const std::array<bool, 12>& selezionati,
                                                   const QStringList& didascalie);
// The months picked, as the build takes them (anniMesi).
std::array<int, 12> AnniMesiSelezionati(const std::array<bool, 12>& selezionati, const QStringList& didascalie,
                                        int primoMese);
// The day the agenda opens on from the list: today when it lies in the
// period, else its middle (a half goes to the even day).
double GiornoAgenda(double oggi, double inizio, double fine);

} // namespace vestra
