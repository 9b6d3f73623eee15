/*
 * Prepares the database for the pension tests and reads back the valuation's results. SetUp runs
 * the base setup first, then adds the causals and the category PREV, which the products created by
 * fondo refer to. Once MovimentiFinti has been filled, finti turns its rows into Finto values that
 * a test can compare. The class has no fields of its own: its methods share state only through the
 * database.
 */
#pragma once
// A small pension book: causals of every kind the pension valuation reads,
// pension products (class "8") and an ordinary one, and the writers of the
// tests of tests/pensions.
#include <QSqlQuery>

#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "platform/util/DayNumber.h"

namespace vestra::test {

class FixtureFondi : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        // VE3 and SI+ have the same sign, type and action, so only the code tells an opening
        // balance from a deposit.
        run("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
            " ('VER', 'VERSAMENTO', '+', 'V', 0), ('VES', 'VERS. SUCCESSIVO', '+', 'V', 1),"
            " ('VEA', 'VERS. AGGIUNTIVO', '+', 'V', 2), ('VE3', 'VERS. SALDO', '+', 'V', 3),"
            " ('PRE', 'PRELIEVO', '-', 'P', 10), ('PM+', 'PLUS', '+', 'X', 70), ('PM-', 'MINUS', '-', 'X', 70),"
            " ('CED', 'CEDOLA', '-', 'Y', 90),"
            " ('SI+', 'SALDO INIZIALE +', '+', 'V', 3), ('SI-', 'SALDO INIZIALE -', '-', 'P', 13)");
        run("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('PREV', 'PREVIDENZA', 'T')");
    }

    // A pension product and a mandate of it held by client 1.
    void fondo(const QString& mandato, const QString& prodotto, int noIndici = 0,
               const QList<QPair<int, int>>& titolari = {{1, 0}})
    {
        // The product is created only once, so for a second mandate of the same product the
        // noIndici passed is ignored.
        if (count("SELECT COUNT(*) FROM TabProdotti WHERE Codice = ?", {prodotto}) == 0)
            Libro::prodotto(prodotto, QStringLiteral("EUR"), noIndici, QStringLiteral("PREV"), QStringLiteral("8"));
        Libro::mandato(mandato, prodotto, titolari);
    }

    struct Finto {
        QString mandato;
        // The names differ from the columns: saldo comes from FinRlordo and plusMinus from
        // FinRNetto.
        double saldo = 0, plusMinus = 0, quote = 0, effettivo = 0, saldoIniziale = 0;
        double vL = 0, vN = 0, tLordP = 0, tNettP = 0, tLordN = 0, tNettN = 0, pL = 0, pN = 0;
        QString moneta;
        int codice = 0;
    };
    static std::vector<Finto> finti()
    {
        std::vector<Finto> v;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT FinMandato, FinRlordo, FinRNetto, FinQuote, FinEffett, FinSaldoI, FinVLordo, FinVNetto,"
            " FinTLordP, FinTNettP, FinTLordN, FinTNettN, FinPLordo, FinPNetto, FinMoneta, FinCodice"
            " FROM MovimentiFinti ORDER BY FinCodice"));
        while (q.next()) {
            Finto f;
            // Columns are read by position, so the SELECT list and the assignments below must keep
            // the same order; a column added to one alone shifts every later value.
            int i = 0;
            f.mandato = q.value(i++).toString();
            f.saldo = q.value(i++).toDouble();
            f.plusMinus = q.value(i++).toDouble();
            f.quote = q.value(i++).toDouble();
            f.effettivo = q.value(i++).toDouble();
            f.saldoIniziale = q.value(i++).toDouble();
            f.vL = q.value(i++).toDouble();
            f.vN = q.value(i++).toDouble();
            f.tLordP = q.value(i++).toDouble();
            f.tNettP = q.value(i++).toDouble();
            f.tLordN = q.value(i++).toDouble();
            f.tNettN = q.value(i++).toDouble();
            f.pL = q.value(i++).toDouble();
            f.pN = q.value(i++).toDouble();
            f.moneta = q.value(i++).toString();
            f.codice = q.value(i++).toInt();
            v.push_back(f);
        }
        return v;
    }
};

} // namespace vestra::test
