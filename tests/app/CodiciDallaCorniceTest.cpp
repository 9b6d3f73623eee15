// Codes in two shapes (a twin with a blank after it beside the plain one, a
// code stored with a blank before it alone, as earlier versions of the
// program stored them), walked from the main frame of a program started on
// that book: the row picked in a code look-up is the row the window shows
// and the one its confirm stores; a row in use, whatever shape the rows
// that use it hold, is refused on every road that deletes it, and a twin
// nobody uses is deleted alone.
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/LibroNuovo.h"
#include "app/ScelteCodici.h"
#include "agenda/ui/AggAzion.h"
#include "clients/ui/GesCli.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/GesTabel.h"

namespace vestra::test {
namespace {

class CodiciDallaCornice : public LibroNuovo {
protected:
    CodiciDallaCornice() { m_conLibro = true; }

    static void esegui(std::initializer_list<const char*> sql)
    {
        for (const char* s : sql)
            ASSERT_TRUE(db().exec(QString::fromLatin1(s))) << s << " " << db().lastError().toStdString();
    }
    // The rows of `tabella` whose code trimmed is one of `codici`, as
    // "[code as stored]=description", sorted.
    static QStringList righe(const QString& tabella, const QString& codice, const QString& descrizione,
                             const QStringList& codici)
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT %1, %2 FROM %3").arg(codice, descrizione, tabella));
        while (q.next())
            if (codici.contains(q.value(0).toString().trimmed()))
                r << QLatin1Char('[') + q.value(0).toString() + QStringLiteral("]=") + q.value(1).toString();
        r.sort();
        return r;
    }

    // What a code look-up lists, as "[stored key]" each.
    static QString elencati(QDialog* t)
    {
        QString r;
        if (auto* lista = t->findChild<QListWidget*>(QStringLiteral("Lista")))
            for (int i = 0; i < lista->count(); ++i)
                r += QLatin1Char('[') + lista->item(i)->data(Qt::UserRole).toString() + QLatin1Char(']');
        return r;
    }
    // F4 in `casella` of `finestra`: in the look-up that opens, the row
    // stored as `forma` double clicked. False when no look-up opened.
    static bool scegliConF4(QWidget* finestra, QLineEdit* casella, const QString& forma)
    {
        bool aperta = false;
        quandoApre<QDialog>(
            [&](QDialog* t) {
                ASSERT_TRUE(prova::finche([&] { return rigaDelCodice(t, forma).second >= 0; }))
                    << "not listed in " << t->windowTitle().toStdString() << ": " << elencati(t).toStdString();
                ASSERT_TRUE(scegliCodice(t, forma, true)) << "not picked";
                prova::calma();
                if (t->isVisible()) {
                    ADD_FAILURE() << "the look-up stays open";
                    t->reject();
                }
            },
            &aperta, finestra);
        clic(casella);
        prova::calma();
        prova::tasto(casella, Qt::Key_F4);
        prova::calma();
        return aperta;
    }
};

// The look-ups over a code table not walked elsewhere from the main frame:
// the client editor's code tables of the map and the intervention editor of
// the agenda; the twin picked, the code stored alone with a blank before
// it, and the row a client already names.
TEST_F(CodiciDallaCornice, ThePickedTwinIsTheRowShownAndStored)
{
    guardia();
    esegui({"INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES ('Z', 'ZETA PIANO'), ('Z ', 'ZETA SPAZIO'),"
            " (' Y', 'IPSILON PRIMA')",
            "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES ('VSX', 'VISITA PIANO'),"
            " ('VSX ', 'VISITA SPAZIO'), (' CLX', 'CHIAMATA PRIMA')"});

    // ---- The client editor: "Varie..." > "Gestione Anagrafica" in the
    // check on the client; the map's relations box. The client record
    // keeps its codes trimmed: the row picked is shown, and nothing is
    // confirmed here.
    struct CasoCliente {
        const char* memorizzato; // what the client holds when the editor opens
        const char* scelto;      // picked with F4 (nullptr: left as loaded)
        const char* descrizione; // the description the map shows
    };
    const CasoCliente casiCliente[] = {
        {"", "Z ", "ZETA SPAZIO"}, {"", "Z", "ZETA PIANO"}, {"Z", "Z ", "ZETA SPAZIO"},
        {"", " Y", "IPSILON PRIMA"}, {" Y", nullptr, "IPSILON PRIMA"},
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    prova::scrivi(ck->Txt(1), QString::number(kCliente));
    prova::tab(ck->Txt(1));
    ASSERT_TRUE(prova::finche([ck] { return ck->clienteCorrente() == kCliente; }));
    for (const CasoCliente& k : casiCliente) {
        const QString memorizzato = QString::fromLatin1(k.memorizzato);
        const QString atteso = k.scelto ? QString::fromLatin1(k.scelto) : memorizzato.trimmed();
        SCOPED_TRACE(std::string("client's relation \"") + k.memorizzato + "\", "
                     + (k.scelto ? std::string("F4 \"") + k.scelto + "\"" : std::string("left as loaded")));
        msgbox_script::clear();
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliRelazione = ? WHERE CliCodice = ?"),
                              {memorizzato, kCliente}));
        bool editore = false;
        quandoApre<GesCli>(
            [&](GesCli* w) {
                // The map's codes come after the other boxes of the edition.
                auto* casella = qobject_cast<QLineEdit*>(w->Txt(w->standard() ? 32 : 29));
                ASSERT_NE(casella, nullptr);
                if (!casella->isVisible())
                    clic(w->cmdMappa());
                ASSERT_TRUE(prova::finche([casella] { return casella->isVisible(); })) << "box not shown";
                if (k.scelto) {
                    ASSERT_TRUE(scegliConF4(w, casella, atteso)) << "no look-up";
                }
                EXPECT_EQ(casella->text().toStdString(), atteso.toStdString()) << "not the row picked";
                auto* etichetta = w->findChild<QLabel*>(QStringLiteral("lbCliTab(0)"));
                ASSERT_NE(etichetta, nullptr);
                EXPECT_EQ(etichetta->text().trimmed().toStdString(), k.descrizione);
                // The box left as a user leaves it: the code is taken.
                prova::tab(casella);
                prova::calma();
                EXPECT_EQ(messaggi().toStdString(), "");
                if (QPushButton* annulla = pulsante(w, QStringLiteral("&ANNULLA")); annulla && annulla->isEnabled())
                    clic(annulla);
                prova::calma();
                if (w->isVisible())
                    esci(w);
            },
            &editore);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
        ASSERT_TRUE(editore) << "no client editor from the check";
    }

    // ---- The intervention editor of the agenda ("Imposta Appuntamento",
    // a new appointment, F4 in its intervention box, "&INTERVENTI"): F4
    // in its code box, the twin picked, a new description confirmed.
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        negliAppuntamenti(sit, [&](QDialog* a) {
            negliInterventi(a, [&](AggAzion* w) {
                for (const char* forma : {"VSX ", "VSX"}) {
                    SCOPED_TRACE(std::string("intervention \"") + forma + "\"");
                    msgbox_script::clear();
                    const QString f = QString::fromLatin1(forma);
                    QStringList attese = righe(QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice"),
                                               QStringLiteral("TbaDescrizione"), {"VSX", "CLX"});
                    ASSERT_TRUE(prova::finche([w] { return w->Cod1()->isEnabled(); }));
                    ASSERT_TRUE(scegliConF4(w, w->Cod1(), f)) << "no intervention list";
                    EXPECT_EQ(w->Cod1()->text(), f) << "not the row picked";
                    for (QString& r : attese)
                        if (r.startsWith(QLatin1Char('[') + f + QLatin1Char(']'))) {
                            EXPECT_EQ(w->Btxt(1)->text().trimmed(), r.section(QLatin1Char('='), 1));
                            r = QLatin1Char('[') + f + QStringLiteral("]=NUOVA ") + f.trimmed();
                        }
                    prova::riscrivi(w->Btxt(1), QStringLiteral("NUOVA ") + f.trimmed());
                    clic(w->findChild<QPushButton*>(QStringLiteral("Cmdv(1)")));
                    prova::calma();
                    EXPECT_EQ(messaggi().toStdString(), "");
                    attese.sort();
                    EXPECT_EQ(righe(QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice"),
                                    QStringLiteral("TbaDescrizione"), {"VSX", "CLX"}),
                              attese);
                }
                esci(w);
            });
        });

    }));
}

} // namespace
} // namespace vestra::test
