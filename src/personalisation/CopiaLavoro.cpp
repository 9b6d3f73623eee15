/*
 * Reads a movement table into MovimentoCopia rows and answers what those rows ask of the master
 * data: causal, product, unit value, rate, group. Repeated codes come out of TestiRipetuti as one
 * shared text, and several look-ups of AnagraficheCopia test that text's address before they go to
 * a table. Answers are kept for the life of the object, "not found" included, so a later change to
 * the master tables is not seen. precaricaMandati is optional and saves reads only for look-ups
 * made after it.
 */
#include "personalisation/CopiaLavoro.h"

#include <QPair>
#include <algorithm>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"

namespace vestra {

namespace {

// Called after a reader is opened and again after its loop: the loop also ends when a read fails,
// and without the second call a cut-short result would pass for a complete one.
void richiedi(const LetturaVeloce& q)
{
    if (!q.ok())
        throw ErroreDati(q.error());
}

} // namespace

QString TestiRipetuti::testo(QByteArrayView utf8)
{
    // The null test keeps the very first call out of this shortcut, when ultimo_ is still empty
    // and would equal an empty code.
    if (!ultimoTesto_.isNull() && utf8 == QByteArrayView(ultimo_))
        return ultimoTesto_;
    ultimo_ = utf8.toByteArray();
    auto it = visti_.constFind(ultimo_);
    if (it == visti_.constEnd())
        it = visti_.insert(ultimo_, QString::fromUtf8(ultimo_));
    ultimoTesto_ = *it;
    return ultimoTesto_;
}

QVector<MovimentoCopia> LeggiCopiaLavoro(const QString& tabella)
{
    // A table name cannot be a bound parameter and goes into the SQL text itself, hence the test
    // before the statement is built.
    if (!nomeTabellaValido(tabella))
        throw ErroreDati(QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(tabella));
    LetturaVeloce q(db(), QStringLiteral("SELECT MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni,"
                                         " MovCausale FROM %1 ORDER BY MovMandato, MovData").arg(tabella));
    richiedi(q);
    QVector<MovimentoCopia> out;
    // One reader object for the whole loop: its tables of texts are what makes equal codes share
    // memory from row to row.
    LettoreMovimentiCopia lettore;
    while (q.next())
        out << lettore.leggi(q);
    richiedi(q);
    return out;
}

MovimentoCopia LettoreMovimentiCopia::leggi(const LetturaVeloce& q)
{
    MovimentoCopia m;
    m.mandato = mandati_.testo(q.bytes(0));
    // The day is read as a real and cut to its whole part: 45000.75 becomes 45000.
    m.data = static_cast<int>(q.real(1));
    m.importo = q.real(2);
    m.quote = q.real(3);
    m.spese = q.real(4);
    m.commissioni = q.real(5);
    m.causale = causali_.testo(q.bytes(6));
    return m;
}

const CausaleCopia* AnagraficheCopia::causale(const QString& codice)
{
    // The flag is raised only after the closing check, so a failed read leaves it down and the
    // next call reads the table again.
    if (!causaliLette_) {
        LetturaVeloce q(db(), QStringLiteral("SELECT Codice, Segno, Tipo FROM TabCausali"));
        richiedi(q);
        while (q.next()) {
            CausaleCopia c;
            c.codice = q.text(0);
            c.segno = q.text(1);
            c.tipo = q.text(2).trimmed().toUpper();
            c.segno1 = c.segno.size() == 1 ? c.segno.at(0).unicode() : 0;
            c.tipo1 = c.tipo.size() == 1 ? c.tipo.at(0).unicode() : 0;
            // Two keys for one row: with "ab" stored, "ab" is found at once, while "Ab" misses and
            // is found by its upper case "AB".
            causali_.insert(c.codice.toUpper(), c);
            causali_.insert(c.codice, c);
        }
        richiedi(q);
        causaliLette_ = true;
    }
    // The table's rows stay put from here on: their addresses can be kept.
    // The slot by the text's address, its bits mixed: a dozen causals whose
    // addresses shared their low bits took turns in one slot and went back
    // to the table at every row.
    const quint64 indirizzo = reinterpret_cast<quintptr>(codice.constData());
    // The shift by 56 leaves the top 8 bits of the product, a slot from 0 to 255.
    Visto& v = causaliViste_[(indirizzo * 0x9E3779B97F4A7C15ull) >> (64 - kBitsViste)];
    // Two texts may fall in one slot, so address and length must both agree; otherwise the table
    // is asked and the slot is overwritten.
    if (!codice.isNull() && v.codice.constData() == codice.constData() && v.codice.size() == codice.size())
        return v.causale;
    auto it = causali_.constFind(codice);
    if (it == causali_.constEnd())
        it = causali_.constFind(codice.toUpper());
    const CausaleCopia* c = it == causali_.constEnd() ? nullptr : &*it;
    if (!codice.isNull())
        v = Visto{codice, c};
    return c;
}

// Null for a mandate without a product on file; that answer is kept too, so the query is not run
// again for it.
const ProdottoCopia* AnagraficheCopia::prodottoDelMandato(const QString& mandato)
{
    // The rows come mandate by mandate (their code a shared text).
    if (!ultimoMandato_.isNull() && stessoMandato(mandato, ultimoMandato_))
        return ultimoProdotto_;
    const QString k = mandato.toUpper();
    auto it = mandati_.find(k);
    // An entry without a value stands for a code met more than once, and goes on to the query
    // below.
    if (it == mandati_.end() && !precaricati_.empty()) {
        const auto pre = precaricati_.find(chiaveNoCase(mandato.toUtf8()));
        if (pre != precaricati_.end() && pre->second)
            it = mandati_.emplace(k, pre->second).first;
    }
    if (it == mandati_.end()) {
        std::optional<ProdottoCopia> p;
        LetturaVeloce q(db(),
                        QStringLiteral("SELECT TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.Gruppo,"
                                       " TabProdotti.Moneta, TabProdotti.BuoniCattivi > '0'"
                                       " FROM Mandati INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
                                       " WHERE Mandati.ManMandato = ?"),
                        LetturaVeloce::Conservata::Si);
        q.bind(0, mandato);
        if (q.next()) {
            ProdottoCopia x;
            x.codice = q.text(0);
            x.descrizione = q.text(1);
            x.gruppo = q.text(2);
            x.moneta = q.text(3);
            x.valutato = q.integer(4) != 0;
            p = x;
        }
        richiedi(q);
        it = mandati_.emplace(k, p).first;
    }
    // The map does not move its elements when it grows, so this pointer stays good while other
    // mandates are added.
    ultimoMandato_ = mandato;
    ultimoProdotto_ = it->second.has_value() ? &*it->second : nullptr;
    return ultimoProdotto_;
}

// The key is the product's text as given, case included. The product facts in prodotti are shared
// between the look-ups of different days.
double AnagraficheCopia::valoreIndice(const QString& prodotto, int data)
{
    const auto chiave = std::pair(prodotto, data);
    auto it = valori_.constFind(chiave);
    if (it == valori_.constEnd())
        it = valori_.insert(chiave, ValoreIndiceProdotto(prodotto, data, &prodotti).valore);
    return *it;
}

double AnagraficheCopia::cambio(const QString& moneta, int data)
{
    const auto chiave = std::pair(moneta, data);
    auto it = cambi_.constFind(chiave);
    if (it == cambi_.constEnd())
        it = cambi_.insert(chiave, CambioAllaData(moneta, data).valore);
    return *it;
}

void AnagraficheCopia::precaricaMandati()
{
    // The same columns and join as a single look-up; a code without a row
    // is not noted (its own read says so), one with two rows is left to it.
    LetturaVeloce q(db(), QStringLiteral("SELECT Mandati.ManMandato, TabProdotti.Codice, TabProdotti.Descrizione,"
                                         " TabProdotti.Gruppo, TabProdotti.Moneta, TabProdotti.BuoniCattivi > '0'"
                                         " FROM Mandati INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"));
    richiedi(q);
    std::string chiave;
    while (q.next()) {
        if (!q.isText(0))
            continue;
        chiaveNoCase(q.bytes(0), chiave);
        ProdottoCopia x;
        x.codice = q.text(1);
        x.descrizione = q.text(2);
        x.gruppo = q.text(3);
        x.moneta = q.text(4);
        x.valutato = q.integer(5) != 0;
        // emplace does not replace: of two rows for one code the first goes in, the second empties
        // the entry, and a third leaves it empty.
        const auto [it, nuovo] = precaricati_.emplace(chiave, x);
        if (!nuovo)
            it->second.reset();
    }
    richiedi(q);
}

bool AnagraficheCopia::gruppoEsiste(const QString& gruppo)
{
    if (!gruppi_) {
        gruppi_.emplace();
        LetturaVeloce q(db(), QStringLiteral("SELECT GrpCodice FROM TabGruppi"));
        richiedi(q);
        while (q.next())
            gruppi_->insert(q.text(0).toUpper(), true);
        richiedi(q);
    }
    // The groups come product by product (their code a shared text).
    if (!ultimoGruppo_.isNull() && gruppo.constData() == ultimoGruppo_.constData()
        && gruppo.size() == ultimoGruppo_.size())
        return ultimoGruppoEsiste_;
    // Both sides are in upper case, the stored codes since they were read, so the comparison
    // ignores case.
    ultimoGruppoEsiste_ = gruppi_->contains(gruppo.toUpper());
    ultimoGruppo_ = gruppo;
    return ultimoGruppoEsiste_;
}

} // namespace vestra
