#pragma once
// A report layout: the declarative description read from a ".vrpt" file
// (JSON, documented in README.md beside this file).
#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace vestra::report {

struct Cella {
    QString testo;      // fixed text
    QString campo;      // column of the block's table
    double larghezza = 0; // millimetres; 0 = what is left of the line
    Qt::Alignment allineamento = Qt::AlignLeft;
    QString formato;
    bool grassetto = false;
    // Fields of the block's table that must all be on (not empty, not 0)
    // for the cell to print: a figure the user did not ask for is left out
    // rather than printed as a 0 that reads as a real one.
    QStringList quando;
};
using Riga = QList<Cella>;

struct Blocco {
    QString tabella;    // empty: the block has fixed texts only
    QList<Riga> righe;
    bool isEmpty() const { return righe.isEmpty(); }
};

struct Colonna {
    QString intestazione;
    QString campo;
    double larghezza = 20; // millimetres
    Qt::Alignment allineamento = Qt::AlignLeft;
    QString formato;
    // A text wider than the column goes on over further lines of its row
    // (the row grows) instead of being cut: for texts that only read whole,
    // like descriptions that differ at their end.
    bool aCapo = false;
};

struct Gruppo {
    QString campo;      // empty: no group break
    QStringList campi;  // every field of the break (campo first): a change of any breaks
    QList<Riga> testa;
    QList<Riga> piede;
    bool nuovaPagina = false;
};

// Lines repeated for every row of a table, printed after the totals (a
// heading first, when the table has rows).
struct Elenco {
    QString tabella;
    QList<Riga> testa;
    QList<Riga> righe;
    bool isEmpty() const { return tabella.isEmpty() || righe.isEmpty(); }
};

struct Layout {
    QString titolo;
    QPageSize::PageSizeId formatoPagina = QPageSize::A4;
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    QMarginsF margini {15, 12, 15, 12}; // millimetres
    QString famigliaCarattere = QStringLiteral("DejaVu Sans");
    double puntiCarattere = 8;
    Blocco testata;
    QString tabellaCorpo;
    QStringList ordine;
    QList<Colonna> colonne;
    Gruppo gruppo;
    Blocco totali;
    Elenco elenco;
    QString numeroPagina = QStringLiteral("Pagina {pagina} di {pagine}");

    // Parses a layout; on error returns nothing and says why in *error.
    static std::optional<Layout> parse(const QByteArray& json, QString* error = nullptr);
    static std::optional<Layout> load(const QString& path, QString* error = nullptr);
};

// Table and column names of a layout or a filter go into SQL text, so only
// plain identifiers are accepted.
bool isPlainIdentifier(const QString& name);

} // namespace vestra::report
