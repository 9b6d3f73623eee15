#pragma once
// A small book written row by row on the program's connection: clients,
// mandates with their holders, movements, products, unit values and exchange
// rates, and the day numbers they are dated with. Each writer fails the
// running test when the engine refuses the row.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace vestra::test {

// The day number of a date, written day first (the year defaults to 2024).
int d(int giorno, int mese, int anno = 2024);

// A client row; what is left invalid is stored as Null.
struct Cliente {
    int codice = 0;
    QVariant nome{};
    QVariant estesa{};
    QVariant indirizzo{};
    QVariant localita{};
    QVariant categoria{};
    QVariant cap{};
    QVariant abbinamento{};
    QVariant ultimaVisita{};
};

// The writers, as a base of the fixtures that build books (or called as
// Libro::cliente(...) where no fixture is needed).
class Libro {
public:
    static void cliente(const Cliente& c);
    // A mandate of a product and its holders: {client, real holder} pairs
    // (0 for a client who holds it in his own name).
    static void mandato(const QString& mandato, const QString& prodotto,
                        const QList<QPair<int, int>>& titolari = {{1, 0}});
    // A team of clients already written: its members in the order given
    // (table Squadre), each client's record naming the team's number
    // (CliRagsocEstesa), as the client editor writes them.
    static void squadra(int numero, const QList<int>& membri);
    // Products, unit values (valore defaults to the value in the product's
    // currency) and exchange rates.
    static void prodotto(const QString& codice, const QString& moneta = QStringLiteral("EUR"), int noIndici = 0,
                         const QString& categoria = QStringLiteral("AZI"), const QString& classe = QStringLiteral("1"));
    static void indice(const QString& prodotto, int data, const QVariant& valoreMon,
                       const QVariant& valore = QVariant());
    static void cambio(const QString& moneta, int data, const QVariant& valore);
    // A movement; movements take the codes 1, 2, 3, ... in the order they
    // are written. Returns the code.
    int movimento(const QString& mandato, const QString& causale, int data, double importo, double quote = 0,
                  double spese = 0, double commissioni = 0);
    // The next movement takes this code; the ones after it follow on.
    void prossimoMovimento(int codice) { m_ultimoMovimento = codice - 1; }

private:
    int m_ultimoMovimento = 0;
};

} // namespace vestra::test
