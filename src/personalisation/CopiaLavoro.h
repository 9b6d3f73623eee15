#pragma once
// The client's movements as the personalisation reads them: the rows of a
// movement table in mandate and date order, read on their own (no join per
// row), and the few master rows they refer to (mandate, product, causal,
// group), each read once per valuation. A row whose mandate, product or
// causal is missing counts nowhere, as an inner join would leave it out.
#include <QHash>
#include <QString>
#include <QVector>
#include <optional>
#include <string>
#include <utility>
#include <unordered_map>

#include "core/lookups/Indici.h"

namespace vestra {

struct MovimentoCopia {
    QString mandato;
    QString causale;
    int data = 0;
    double importo = 0, quote = 0, spese = 0, commissioni = 0;
    double netto() const { return importo - spese - commissioni; }
};

// The row's mandate is the mandate in hand: the rows come mandate by
// mandate, their code one shared text (TestiRipetuti), so the same text is
// tested first and the texts compared only when they differ.
inline bool stessoMandato(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Codes that repeat from row to row (mandates, causals) made into text once
// each: the same text comes back shared.
class TestiRipetuti
{
public:
    QString testo(QByteArrayView utf8);

private:
    QByteArray ultimo_;
    QString ultimoTesto_;
    QHash<QByteArray, QString> visti_;
};

class LetturaVeloce;

// A movement read from the first seven columns of a reader, in this order:
// MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni,
// MovCausale (the codes made into text once each).
class LettoreMovimentiCopia
{
public:
    MovimentoCopia leggi(const LetturaVeloce& q);

private:
    TestiRipetuti mandati_, causali_;
};

// Every row of the work table, by mandate then date. A database failure
// raises ErroreDati.
QVector<MovimentoCopia> LeggiCopiaLavoro(const QString& tabella);

struct CausaleCopia {
    QString codice;
    QString segno;   // "+", "-", "N"
    QString tipo;    // trimmed, upper case
    // segno and tipo when each is a single character, else 0: the tests
    // made per movement (segno1 == u'+' is segno == "+") without a text
    // comparison each.
    char16_t segno1 = 0, tipo1 = 0;
};

struct ProdottoCopia {
    QString codice, descrizione, gruppo, moneta;
    bool valutato = false;   // class (BuoniCattivi) above "0"
};

// Master rows met while a valuation runs, read on first use. Codes compare
// without regard to case, as the tables' keys do. A database failure raises
// ErroreDati.
class AnagraficheCopia
{
public:
    const CausaleCopia* causale(const QString& codice);
    const ProdottoCopia* prodottoDelMandato(const QString& mandato);
    bool gruppoEsiste(const QString& gruppo);
    // Reads the product of every mandate on file at once, for a run that
    // looks up thousands of them: a look-up then finds its answer without
    // a read of its own (the same answer: a code matched without regard to
    // ASCII case, a code with more than one row left to its own read).
    void precaricaMandati();
    // Product facts for the unit-value look-ups of the same valuation.
    ProdottiCache prodotti;
    // The unit value of a product at a day and the rate of a currency at a
    // day, with the program's settings (ValoreIndiceProdotto, CambioAllaData):
    // each pair is looked up once, as a valuation asks for the same pairs
    // again (mandate rows, group and portfolio yields).
    double valoreIndice(const QString& prodotto, int data);
    double cambio(const QString& moneta, int data);
    // Names of the product groups as the check shows them, kept by the caller.
    QHash<QString, QString> descrizioniGruppi;

private:
    QString ultimoMandato_;
    const ProdottoCopia* ultimoProdotto_ = nullptr;
    bool causaliLette_ = false;
    // The codes of a valuation's rows are shared texts (TestiRipetuti):
    // the answer for a text already met is found by its address (the text
    // kept here, so that its memory is not given to another meanwhile).
    struct Visto {
        QString codice;
        const CausaleCopia* causale = nullptr;
    };
    static constexpr int kBitsViste = 8;
    Visto causaliViste_[1 << kBitsViste];
    QString ultimoGruppo_;
    bool ultimoGruppoEsiste_ = false;
    QHash<QString, CausaleCopia> causali_;
    std::unordered_map<QString, std::optional<ProdottoCopia>> mandati_;   // stable addresses
    std::unordered_map<std::string, std::optional<ProdottoCopia>> precaricati_;   // by chiaveNoCase; nothing: ask
    std::optional<QHash<QString, bool>> gruppi_;
    QHash<std::pair<QString, int>, double> valori_, cambi_;
};

} // namespace vestra
