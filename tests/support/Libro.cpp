/*
 * Writes a test book row by row with SQL inserts on the connection db() gives, which must be open
 * first. Each row goes through scrivi, which marks the running test as failed when the statement
 * is refused but lets it go on, so the rows after it are still tried. The object itself keeps just
 * the last movement code between calls.
 */
#include "support/Libro.h"

#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"

namespace vestra::test {

namespace {

void scrivi(const QString& sql, const QVariantList& binds)
{
    EXPECT_TRUE(db().exec(sql, binds)) << sql.toStdString() << ": " << db().lastError().toStdString();
}

} // namespace

int d(int giorno, int mese, int anno)
{
    // QDate takes year, month, day, so d(5, 3) asks for QDate(2024, 3, 5).
    return static_cast<int>(dayNumber(QDate(anno, mese, giorno)));
}

void Libro::cliente(const Cliente& c)
{
    scrivi(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita, "
                          "CliCategoria, CliCap, CliAbbinamento, CliUltimaVisita) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {c.codice, c.nome, c.estesa, c.indirizzo, c.localita, c.categoria, c.cap, c.abbinamento, c.ultimaVisita});
}

void Libro::mandato(const QString& m, const QString& prodotto, const QList<QPair<int, int>>& titolari)
{
    scrivi(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)"), {m, prodotto});
    for (const auto& t : titolari)
        scrivi(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, ?)"),
               {m, t.first, t.second});
}

void Libro::squadra(int numero, const QList<int>& membri)
{
    // The clients must be written before: an UPDATE that matches no row still succeeds, so it
    // would not tell of a missing one. It also replaces the CliRagsocEstesa that cliente stored.
    for (int cliente : membri) {
        scrivi(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (?, ?)"), {numero, cliente});
        scrivi(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ? WHERE CliCodice = ?"),
               {QString::number(numero), cliente});
    }
}

void Libro::prodotto(const QString& codice, const QString& moneta, int noIndici, const QString& categoria,
                     const QString& classe)
{
    scrivi(QStringLiteral(
               "INSERT INTO TabProdotti (Codice, Moneta, NoIndici, Categoria, BuoniCattivi) VALUES (?, ?, ?, ?, ?)"),
           {codice, moneta, noIndici, categoria, classe});
}

void Libro::indice(const QString& prodotto, int data, const QVariant& valoreMon, const QVariant& valore)
{
    // An invalid valore, the default, takes valoreMon; a typed null QVariant counts as valid and
    // is stored as Null.
    scrivi(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore) VALUES (?, ?, ?, ?)"),
           {prodotto, data, valoreMon, valore.isValid() ? valore : valoreMon});
}

void Libro::cambio(const QString& moneta, int data, const QVariant& valore)
{
    scrivi(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)"),
           {moneta, data, valore});
}

int Libro::movimento(const QString& mandato, const QString& causale, int data, double importo, double quote,
                     double spese, double commissioni)
{
    // The code is raised before it is bound: after prossimoMovimento(10) the counter is 9 and this
    // row takes 10. A refused row uses up its code too.
    scrivi(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, "
                          "MovSpese, MovCommissioni) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
           {++m_ultimoMovimento, mandato, causale, data, importo, quote, spese, commissioni});
    return m_ultimoMovimento;
}

} // namespace vestra::test
