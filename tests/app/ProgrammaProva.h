#pragma once
// The whole program on a small book: a throw-away environment, the main frame
// loaded (databases open), the menu hooks set as the program's start sets
// them, and a generated book of a few clients with the rows the windows show
// (categories with their classes and colours, default and per-client limits,
// interventions). Client kCliente holds several mandates with movements.
#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <memory>
#include <utility>

#include "core/ui/Startup.h"
#include "platform/db/Database.h"
#include "support/TestEnv.h"

namespace vestra {
class PersPort;
}

namespace vestra::test {

class ProgrammaProva : public ::testing::Test {
public:
    static constexpr int kCliente = 1;

    void SetUp() override;
    void TearDown() override;

    Startup& frame() { return *m_frame; }
    // The period the windows open on (the book's last year).
    int dataDa() const { return m_dataDa; }
    int dataA() const { return m_dataA; }
    // Puts the session on kCliente over the period.
    void suCliente(int cliente = kCliente);

protected:
    // Statements run on the book as they are, each one required to succeed.
    static void eseguiNelLibro(std::initializer_list<const char*> sql)
    {
        for (const char* s : sql)
            ASSERT_TRUE(Database::current().exec(QString::fromLatin1(s)))
                << s << " " << Database::current().lastError().toStdString();
    }
    // The rows a query of two columns (a code, a text) reads, each as
    // "[code as stored]=text", sorted.
    static QStringList righeCodiceTesto(const QString& sql)
    {
        QStringList r;
        auto q = Database::current().query(sql);
        while (q.next())
            r << QLatin1Char('[') + q.value(0).toString() + QStringLiteral("]=") + q.value(1).toString();
        r.sort();
        return r;
    }
    // The program ended as the user ends it ("&Uscita" of the main frame)
    // and started again on the same book, as the user starts it.
    void riavvia();
    // riavvia, the test's failures so far stopping it (call under
    // ASSERT_NO_FATAL_FAILURE); with `massimizzata` the frame is waited for
    // until it shows maximised, as a frame left so starts.
    void riavviata(bool massimizzata = false);
    // Each case of a table but the first on the program started again
    // (riavviata): the first runs on the program as SetUp left it. `primo`
    // is the loop's own flag, true before the first case.
    void riavviataDopoIlPrimo(bool& primo, bool massimizzata = false)
    {
        if (!std::exchange(primo, false))
            riavviata(massimizzata);
    }
    // Opens the entry `voci[0]` of the window's own menu bar and clicks the
    // entries below it in turn, as a user does.
    static void menu(QWidget* finestra, const QStringList& voci);
    // The client's situation as the user opens it: the check from the main
    // frame, the client's code typed, "Varie..." > "Situazione cliente".
    void apriSituazione(int cliente);
    // "Funzioni" > "Imposta Cliente": the limits window in the frame (a
    // failure and null when it did not open).
    PersPort* limitiDaFunzioni();
    // Prints go to a PDF file in the book's folder through a printer
    // "Ufficio", with the program's layouts installed.
    void stampeInPdf();

    // False: no generated book; the program starts on an empty book of
    // one's own (core/startup/LibroVuoto.h), as `scripts/demo --empty` makes.
    bool m_conLibro = true;
    // True: no generated book; the program starts on the demo as
    // `scripts/demo` writes it (vestra_mkdemo), the clock on the day it was
    // written for; the period is this year's.
    bool m_libroDemo = false;
    // True: the program measures the screen it runs on, as it does for the
    // user (else the fixed screen of the throw-away environment).
    bool m_schermoReale = false;
    QString m_cartellaCorrente;
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<Startup> m_frame;
    int m_dataDa = 0;
    int m_dataA = 0;
};

} // namespace vestra::test
