/*
 * Lets a test state a client's movements directly and value them without a window. SetUp replaces
 * the causal codes and sets up a context for client 1 over 2024, tests add rows with lavoro()
 * after creating product and mandate, calcola() runs the valuation and finti() reads what it
 * wrote. The context and the coupon state live as long as the test, so a second calcola() sees the
 * options, rows and coupon slots left by the first.
 */
#pragma once
// A client's work copy of movements written by hand into MovCliente (with
// the opening-balance rows the copy carries), the causal codes the
// situation distinguishes, and the rows of MovimentiFinti read back.
#include <QMap>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QVariantMap>

#include "core/LookupFixture.h"
#include "situation/SituazioneMandati.h"

namespace vestra::test {

class Situazione : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        struct C { const char* codice; const char* segno; const char* tipo; int azione; };
        const C causali[] = {
            {"VER", "+", "V", 0}, {"PRE", "-", "P", 0}, {"TRI", "+", "T", 0}, {"TRU", "-", "T", 0},
            {"SWI", "+", "S", 0}, {"SWU", "-", "S", 0}, {"PM+", "+", "X", 0}, {"PM-", "-", "X", 0},
            {"CED", "-", "Y", 0}, {"CEV", "-", "Y", 91}, {"CEP", "+", "Y", 91}, {"REI", "+", "R", 0},
            {"SI+", "+", "T", 0}, {"LIQ", "-", "P", 11}, {"RTT", "+", "R", 0}, {"NUL", "N", "V", 0},
        };
        // The base's codes go first, so that the list above is complete and no code is present
        // twice.
        run("DELETE FROM TabCausali");
        for (const C& c : causali)
            run("INSERT INTO TabCausali (Codice, Segno, Tipo, Azione) VALUES (?, ?, ?, ?)",
                {c.codice, c.segno, c.tipo, c.azione});
        contesto.cliente = 1;
        contesto.valutazione.tabMovimenti = QStringLiteral("MovCliente");
        contesto.valutazione.netto = true;
        RegoleMandati& r = contesto.valutazione.mandati;
        r.sommaXPerVista = true;
        r.quoteLireImporto = true;
        r.tir.passate = 50;
        r.tir.tentativi = 10;
        periodo(d(1, 1), d(31, 12));
    }
    void periodo(int da, int a)
    {
        contesto.dataDa = da;
        contesto.dataA = a;
        // The first covered day starts equal to the period's start, and the valuation's own end
        // date must follow the period's. A test changes dates through this method to keep the four
        // fields in step.
        contesto.dataInizioCoperta = da;
        contesto.valutazione.dataA = a;
    }
    // A row of the work copy; MovTipo "S" for an opening balance.
    int lavoro(const QString& mandato, const QString& causale, int data, double importo, double quote = 0,
               double spese = 0, double commissioni = 0, const QString& tipo = QStringLiteral(" "))
    {
        // Codes count up from 1 within a test, well below the range above 9000000 that the coupon
        // tests look for.
        const int codice = ++ultimo_;
        run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovSpese,"
            " MovCommissioni, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {codice, mandato, causale, data, importo, quote, spese, commissioni, tipo});
        return codice;
    }
    RisultatoSituazione calcola() { return CalcolaSituazioneMandati(contesto, ratei); }

    // MovimentiFinti by mandate code.
    static QMap<QString, QVariantMap> finti()
    {
        QMap<QString, QVariantMap> r;
        QSqlQuery q = db().query(QStringLiteral("SELECT * FROM MovimentiFinti ORDER BY FinCodice"));
        while (q.next()) {
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            // Keyed by mandate: of two rows for the same one, the row with the higher FinCodice
            // would remain.
            r.insert(q.value(QStringLiteral("FinMandato")).toString(), m);
        }
        return r;
    }
    static QStringList testi(const RisultatoSituazione& r)
    {
        QStringList t;
        for (const AvvisoSituazione& a : r.avvisi)
            t << a.testo;
        return t;
    }

    ContestoSituazione contesto;
    StatoRatei ratei;

private:
    int ultimo_ = 0;
};

} // namespace vestra::test
