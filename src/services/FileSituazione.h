#pragma once
// Files written from the situation grids as the user sees them: the grid
// export for the spreadsheet ("expsxc" + client + ".csv") and the situation
// memo ("SxC" + client + end date + name part + ".csv", or "SfP" for the
// pension situation) that the stored-situation viewer reads back. Both are lines ended by CR LF, every field followed by
// ";" (the memo's caption line excepted).
//
// A cell holding ";", a double quote or a line break is enclosed in double
// quotes (quotes inside doubled), so a product name can never shift the
// columns of its line; LeggiMemoSituazione undoes exactly that.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "services/MemoSituazione.h"

namespace vestra {

// A grid as shown: every row (the heading row first when the grid has one),
// each with its cells' texts; widths in twips, alignments as the flex-grid
// codes (1 left, 4 centre, 7 right).
struct GrigliaMostrata {
    std::vector<QStringList> righe;
    int colonne = 0;
    int righeFisse = 1;
    int colonneFisse = 0;
    std::vector<int> larghezze;
    std::vector<int> allineamenti;
};

// ---- grid export ----
// "expsxc" + the client code as plain digits + ".csv".
QString NomeEsportaSituazione(int cliente);
// One line per row from primaRiga, every column's text followed by ";".
// A grid with no row to write gives an empty array.
QByteArray ContenutoEsportaSituazione(const GrigliaMostrata& g, int primaRiga);
// Replaces the file with contenuto (written aside, then renamed, so a failure
// leaves the earlier file whole). False with the system's text in errore.
bool ScriviFileSituazione(const QString& percorso, const QByteArray& contenuto, QString* errore = nullptr);

// ---- situation memo ----
struct DatiMemoSituazione {
    QString titolo;                 // the window caption
    std::array<QString, 12> campi;  // header boxes 1..11 (0 unused)
    int cointestati = 0;            // chkMarry 0/1/2
    int chiusi = 0;                 // CheckClose 0/1/2
    QString lordoNetto;             // Combo1 text
    GrigliaMostrata griglia;
    // The pension situation's memo: prefix "SfP", line 2 with two empty
    // fields in place of the visit date and the joint-holder box, and no
    // alignment line.
    bool fondiPensione = false;
};

// The name part may hold letters, digits, "-" and "_" only (blank: none),
// so the memo always lands in the work folder and nowhere else.
bool ParteNomeMemoValida(const QString& parte);
// "SxC" (or prefisso) + client "000000" + end date "yymmdd" + trimmed name
// part + ".csv".
QString NomeMemoSituazione(int cliente, int dataA, const QString& parte,
                           const QString& prefisso = QStringLiteral("SxC"));
QByteArray ContenutoMemoSituazione(const DatiMemoSituazione& d);

enum class EsitoMemo {
    Scritto,
    NessunMandato,    // "NESSUN MANDATO DA MEMORIZZARE"
    NomeNonValido,    // the name part holds other characters
    NonScrivibile     // folder missing, file in use...
};
struct RisultatoMemo {
    EsitoMemo esito = EsitoMemo::NessunMandato;
    QString percorso;
    QString errore;
};
// Writes the memo into cartella (replacing a file of the same name). Nothing
// is written when the grid holds no more rows than its fixed rows plus one.
RisultatoMemo ScriviMemoSituazione(const QString& cartella, int cliente, int dataA, const QString& parte,
                                   const DatiMemoSituazione& d);

} // namespace vestra
