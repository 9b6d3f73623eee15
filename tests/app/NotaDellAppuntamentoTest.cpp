// An appointment's notes and what its confirm stores, walked from the main
// frame: the client's appointments ("Varie..." > "Imposta Appuntamento" in
// his situation) and their agenda ("Agenda"). An appointment confirmed as
// it opened keeps its row byte for byte (blanks, "" and Null), notes typed
// beside the intervention are stored as typed, and an intervention changed
// shows its catalogue text before anything is stored; each confirm given by
// a click and by Alt+C straight from the box in hand. The agenda's paste
// labels read whole, and its grids take no press while its edit panel is
// open.
#include "agenda/Appuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "agenda/ui/PannelloExtra.h"
#include "app/LibroNuovo.h"
#include "support/TestiTagliati.h"

namespace vestra::test {
namespace {

enum class Via { Clic, AltC };
const Via kVie[] = {Via::Clic, Via::AltC};

// The confirm `conferma` given by a click, or by Alt+C in the box in hand.
void conferma(Via via, QPushButton* conferma)
{
    ASSERT_NE(conferma, nullptr);
    if (via == Via::Clic)
        clic(conferma);
    else
        prova::altC(QApplication::focusWidget(), conferma);
    prova::calma();
}

// The client's appointment at ten the cases start from, intervention VIS:
// each a shape of stored values a confirm must not rewrite (SQL literals).
struct Memorizzato {
    const char* note;
    const char* causa;
    const char* documento;
    const char* allarme;
    const char* durata;
    const char* anno;
    const char* cancellato;
};
const Memorizzato kMemorizzati[] = {
    {"'VISITA IN SEDE'", "' '", "' '", "0", "0", "0", "'N'"},
    {"'VISITA IN SEDE '", "NULL", "''", "90.25", "NULL", "25", "' '"},
};

class NotaDellAppuntamento : public LibroNuovo {
protected:
    NotaDellAppuntamento() { m_conLibro = true; }

    // Today is the last day of 2025 in the tests of this folder.
    static double alle10() { return dayNumber(QDate(2025, 12, 31)) + 10.0 / 24; }
    static QString nomeCliente()
    {
        return valore(QStringLiteral("SELECT TRIM(CliRagsoc) FROM Clienti WHERE CliCodice = ?"), {kCliente})
            .toString();
    }
    // The state the appointments are listed in.
    void SetUp() override
    {
        LibroNuovo::SetUp();
        ASSERT_NO_FATAL_FAILURE(eseguiNelLibro({"INSERT OR IGNORE INTO tabStatiApp (Codice, Descrizione, Colore, Tipo)"
                                               " VALUES ('A', 'APERTO', 255, ' ')"}));
    }
    // The client's appointments replaced by the one at ten of `m`.
    static void memorizza(const Memorizzato& m)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Appuntamenti WHERE ApCliente = ?"), {kCliente}));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato,"
                                             " ApCausa, ApDocumento, ApAllarm, ApDurata, ApAnno, ApDelete)"
                                             " VALUES (?, ?, 'VIS', %1, 'A', %2, %3, %4, %5, %6, %7)")
                                  .arg(QLatin1String(m.note), QLatin1String(m.causa), QLatin1String(m.documento),
                                       QLatin1String(m.allarme), QLatin1String(m.durata), QLatin1String(m.anno),
                                       QLatin1String(m.cancellato)),
                              {kCliente, alle10()}))
            << db().lastError().toStdString();
    }
    // The client's appointment rows as stored, each column by its kind and
    // its exact value: ' ', '' and Null told apart, a figure to its last
    // digit.
    static constexpr int kAnno = 4;
    static constexpr int kNote = 5;
    static QList<QStringList> righeMemorizzate()
    {
        static const char* const colonne[] = {"ApCliente", "ApData", "ApAzione", "ApAnno", "ApNote", "ApStato",
                                              "ApCausa", "ApDelete", "ApAllarm", "ApDocumento", "ApDurata"};
        QStringList campi{QStringLiteral("rowid")};
        for (const char* c : colonne)
            campi << QStringLiteral("typeof(%1) || ':' || CASE typeof(%1) WHEN 'real' THEN printf('%!.17g', %1)"
                                    " ELSE quote(%1) END")
                         .arg(QLatin1String(c));
        QList<QStringList> r;
        auto q = db().query(QStringLiteral("SELECT ") + campi.join(QStringLiteral(", "))
                                + QStringLiteral(" FROM Appuntamenti WHERE ApCliente = ? ORDER BY rowid"),
                            {kCliente});
        while (q.next()) {
            QStringList riga;
            for (int i = 0; i < campi.size(); ++i)
                riga << q.value(i).toString();
            r << riga;
        }
        return r;
    }
    // The client's live appointments, each as "[code as stored]=notes".
    static QStringList appuntamentiVivi()
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT '[' || ApAzione || ']=' || COALESCE(ApNote, '') FROM Appuntamenti"
                                           " WHERE ApCliente = ? AND ApDelete < 'S' ORDER BY ApData"),
                            {kCliente});
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // The client's situation from the check; `passo` runs there.
    void nellaSituazione(const std::function<void(SitCliente*)>& passo)
    {
        CkPersCl* ck = controllo();
        ASSERT_NE(ck, nullptr);
        ASSERT_TRUE(situazione(ck, kCliente, passo));
    }
    // The agenda's day from the client's appointments; `passo` runs there
    // with the edit panel opened by a double click on the appointment at
    // ten.
    static void nelPannelloDellAgenda(SitCliente* sit, const std::function<void(GAgenda*)>& passo)
    {
        negliAppuntamenti(sit, [&](QDialog* elenco) {
            nelGiorno(elenco, [&](GAgenda* g, int dieci, int) {
                ASSERT_EQ(g->modelloGiorno()->righe()[dieci].cliente, kCliente) << "not listed at ten";
                doppioSullaRiga(g->tdbgAgenda(), dieci, GgNominativo);
                ASSERT_TRUE(prova::finche([g] { return g->pctGest()->isVisible(); })) << "no panel";
                passo(g);
                if (g->pctGest()->isVisible())
                    clic(g->findChild<QPushButton*>(QStringLiteral("cmdCli(1)")));
            });
        });
    }
    // The client's appointments with the stored ones listed; `passo` runs
    // there.
    static void nellElenco(SitCliente* sit, const std::function<void(EleAppun*)>& passo)
    {
        negliAppuntamenti(sit, [&](QDialog* d) {
            auto* a = qobject_cast<EleAppun*>(d);
            ASSERT_NE(a, nullptr);
            auto* memorizzati = a->findChild<QCheckBox*>(QStringLiteral("chkQuali(2)"));
            ASSERT_NE(memorizzati, nullptr);
            if (memorizzati->checkState() == Qt::Unchecked)
                spunta(memorizzati);
            passo(a);
            if (a->pctGest()->isVisible())
                clic(a->findChild<QPushButton*>(QStringLiteral("cmdCli(0)")));
        });
    }
    // In the client's appointments, the listed appointment at ten double
    // clicked on its intervention: its edit panel.
    static void apriElencato(EleAppun* a)
    {
        int riga = -1;
        ASSERT_TRUE(prova::finche([&] {
            const auto& righe = a->modello()->righe();
            for (int i = 0; i < righe.size(); ++i)
                if (righe[i].Codice == kCliente && righe[i].Origine == QLatin1String("S"))
                    riga = i;
            return riga >= 0;
        })) << "the appointment is not listed";
        doppioSullaRiga(a->TDBGrid1(), riga, PaCauCod);
        ASSERT_TRUE(prova::finche([a] { return a->pctGest()->isVisible(); })) << "no edit panel";
    }
    // "Nuovo" in the client's appointments: the new appointment's panel.
    static void apriNuovo(EleAppun* a)
    {
        menu(a, {QStringLiteral("Nuovo")});
        ASSERT_TRUE(prova::finche([a] { return a->pctGest()->isVisible(); })) << "no new appointment";
    }
};

// Confirmed as it opened, in the agenda's panel and in the list's, by a
// click and by Alt+C: the appointment's row stays byte for byte.
TEST_F(NotaDellAppuntamento, AnAppointmentConfirmedAsItOpenedStaysAsStored)
{
    guardia();
    int passi = 0;
    nellaSituazione([&](SitCliente* sit) {
        for (const Memorizzato& m : kMemorizzati)
            for (const Via via : kVie)
                for (const bool agenda : {true, false}) {
                    SCOPED_TRACE(std::string(m.note) + ", " + m.causa + ", " + m.documento
                                 + (via == Via::Clic ? " by a click" : " by Alt+C")
                                 + (agenda ? " in the agenda" : " in the list"));
                    msgbox_script::clear();
                    ASSERT_NO_FATAL_FAILURE(memorizza(m));
                    const QList<QStringList> prima = righeMemorizzate();
                    ASSERT_EQ(prima.size(), 1);
                    if (agenda) {
                        nelPannelloDellAgenda(sit, [&](GAgenda* g) {
                            EXPECT_EQ(g->Txt(9)->text().trimmed(), QStringLiteral("VISITA IN SEDE"));
                            conferma(via, g->findChild<QPushButton*>(QStringLiteral("cmdCli(0)")));
                            EXPECT_TRUE(prova::finche([g] { return !g->pctGest()->isVisible(); }))
                                << "not confirmed";
                            ++passi;
                        });
                    } else {
                        nellElenco(sit, [&](EleAppun* a) {
                            ASSERT_NO_FATAL_FAILURE(apriElencato(a));
                            EXPECT_EQ(a->Txt(17)->text().trimmed(), QStringLiteral("VISITA IN SEDE"));
                            conferma(via, a->findChild<QPushButton*>(QStringLiteral("cmdCli(1)")));
                            EXPECT_TRUE(prova::finche([a] { return !a->pctGest()->isVisible(); }))
                                << "not confirmed";
                            ++passi;
                        });
                    }
                    EXPECT_EQ(messaggi().toStdString(), "");
                    EXPECT_EQ(righeMemorizzate(), prima);
                }
    });
    EXPECT_EQ(passi, int(std::size(kMemorizzati) * std::size(kVie) * 2));
}

// Notes typed over in the agenda's panel and in the list's, and confirmed
// straight from their box, are stored as typed; the rest of the row as it
// was (the list marks a changed appointment with the year typed).
TEST_F(NotaDellAppuntamento, NotesTypedOverAreStoredAsTyped)
{
    guardia();
    int passi = 0;
    nellaSituazione([&](SitCliente* sit) {
        for (const Memorizzato& m : kMemorizzati)
            for (const Via via : kVie)
                for (const bool agenda : {true, false}) {
                    SCOPED_TRACE(std::string(m.note) + (via == Via::Clic ? " by a click" : " by Alt+C")
                                 + (agenda ? " in the agenda" : " in the list"));
                    msgbox_script::clear();
                    ASSERT_NO_FATAL_FAILURE(memorizza(m));
                    QList<QStringList> attese = righeMemorizzate();
                    ASSERT_EQ(attese.size(), 1);
                    attese[0][kNote] = QStringLiteral("text:'VISITA A CASA'");
                    if (agenda) {
                        nelPannelloDellAgenda(sit, [&](GAgenda* g) {
                            prova::riscrivi(g->Txt(9), QStringLiteral("VISITA A CASA"));
                            conferma(via, g->findChild<QPushButton*>(QStringLiteral("cmdCli(0)")));
                            EXPECT_TRUE(prova::finche([g] { return !g->pctGest()->isVisible(); }))
                                << "not confirmed";
                            ++passi;
                        });
                    } else {
                        attese[0][kAnno] = QStringLiteral("integer:25");
                        nellElenco(sit, [&](EleAppun* a) {
                            ASSERT_NO_FATAL_FAILURE(apriElencato(a));
                            prova::riscrivi(a->Txt(17), QStringLiteral("VISITA A CASA"));
                            conferma(via, a->findChild<QPushButton*>(QStringLiteral("cmdCli(1)")));
                            EXPECT_TRUE(prova::finche([a] { return !a->pctGest()->isVisible(); }))
                                << "not confirmed";
                            ++passi;
                        });
                    }
                    EXPECT_EQ(messaggi().toStdString(), "");
                    EXPECT_EQ(righeMemorizzate(), attese);
                }
    });
    EXPECT_EQ(passi, int(std::size(kMemorizzati) * std::size(kVie) * 2));
}

// An intervention typed over in a panel and confirmed straight from its
// box: the first confirm shows the intervention's catalogue text in the
// notes and stores nothing; notes then typed over it are stored as typed,
// and left alone the catalogue's text is. The agenda's panel on the
// appointment at ten, the list's on a new appointment; by a click and by
// Alt+C.
TEST_F(NotaDellAppuntamento, AnInterventionChangedShowsItsTextBeforeStoringIt)
{
    guardia();
    struct Caso {
        bool agenda;
        const char* nota;   // typed over the catalogue's text, nullptr: left
        const char* attesa;
    };
    const Caso casi[] = {
        {true, "CHIAMARE IN SEDE", "[TEL]=CHIAMARE IN SEDE"},
        {true, nullptr, "[TEL]=TELEFONARE"},
        {false, "NOTA PROVA", "[TEL]=NOTA PROVA"},
        {false, nullptr, "[TEL]=TELEFONARE"},
    };
    int passi = 0;
    nellaSituazione([&](SitCliente* sit) {
        for (const Caso& k : casi)
            for (const Via via : kVie) {
                SCOPED_TRACE(std::string(k.agenda ? "agenda" : "list") + ", " + (k.nota ? k.nota : "left")
                             + (via == Via::Clic ? " by a click" : " by Alt+C"));
                msgbox_script::clear();
                ASSERT_NO_FATAL_FAILURE(memorizza(kMemorizzati[0]));
                const QList<QStringList> prima = righeMemorizzate();
                QStringList attesi{QString::fromLatin1(k.attesa)};
                // The new appointment at eight, before the one at ten.
                if (!k.agenda)
                    attesi.append(QStringLiteral("[VIS]=VISITA IN SEDE"));
                // Typed over, confirmed: the text shown, nothing stored;
                // then the notes as the case has them, confirmed again.
                const auto passo = [&](QWidget* w, QLineEdit* azione, QLineEdit* note, QPushButton* ok) {
                    prova::riscrivi(azione, QStringLiteral("TEL"));
                    conferma(via, ok);
                    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("pctGest"))->isVisible())
                        << "stored before the text was shown";
                    EXPECT_EQ(note->text(), QStringLiteral("TELEFONARE"));
                    EXPECT_EQ(righeMemorizzate(), prima);
                    if (k.nota)
                        prova::riscrivi(note, QString::fromLatin1(k.nota));
                    conferma(via, ok);
                    EXPECT_TRUE(prova::finche(
                        [w] { return !w->findChild<QWidget*>(QStringLiteral("pctGest"))->isVisible(); }))
                        << "not confirmed";
                    ++passi;
                };
                if (k.agenda)
                    nelPannelloDellAgenda(sit, [&](GAgenda* g) {
                        passo(g, g->Txt(8), g->Txt(9), g->findChild<QPushButton*>(QStringLiteral("cmdCli(0)")));
                    });
                else
                    nellElenco(sit, [&](EleAppun* a) {
                        ASSERT_NO_FATAL_FAILURE(apriNuovo(a));
                        passo(a, a->Txt(16), a->Txt(17), a->findChild<QPushButton*>(QStringLiteral("cmdCli(1)")));
                    });
                EXPECT_EQ(messaggi().toStdString(), "");
                EXPECT_EQ(appuntamentiVivi(), attesi);
            }
    });
    EXPECT_EQ(passi, int(std::size(casi) * std::size(kVie)));
}

// In the list's new appointment: an intervention typed and left with Tab
// proposes its text; notes typed over it and confirmed straight from their
// box are stored as typed.
TEST_F(NotaDellAppuntamento, NotesTypedBesideANewInterventionAreStoredAsTyped)
{
    guardia();
    int passi = 0;
    nellaSituazione([&](SitCliente* sit) {
        for (const Via via : kVie) {
            SCOPED_TRACE(via == Via::Clic ? "by a click" : "by Alt+C");
            msgbox_script::clear();
            ASSERT_NO_FATAL_FAILURE(memorizza(kMemorizzati[0]));
            nellElenco(sit, [&](EleAppun* a) {
                ASSERT_NO_FATAL_FAILURE(apriNuovo(a));
                prova::riscrivi(a->Txt(16), QStringLiteral("TEL"));
                prova::tab(a->Txt(16));
                EXPECT_TRUE(prova::finche([a] { return a->Txt(17)->text() == QLatin1String("TELEFONARE"); }));
                prova::riscrivi(a->Txt(17), QStringLiteral("NOTA PROVA"));
                conferma(via, a->findChild<QPushButton*>(QStringLiteral("cmdCli(1)")));
                EXPECT_TRUE(prova::finche([a] { return !a->pctGest()->isVisible(); })) << "not confirmed";
                ++passi;
            });
            EXPECT_EQ(messaggi().toStdString(), "");
            EXPECT_EQ(appuntamentiVivi(), (QStringList{"[TEL]=NOTA PROVA", "[VIS]=VISITA IN SEDE"}));
        }
    });
    EXPECT_EQ(passi, int(std::size(kVie)));
}

// The agenda's paste labels after "&Sposta" on the appointment at ten and
// after "&Nuovo " on a periodic template of December read whole.
TEST_F(NotaDellAppuntamento, TheAgendasPasteLabelsReadWhole)
{
    guardia();
    const auto tagliate = [](GAgenda* g) {
        QList<TestoTagliato> r;
        for (const TestoTagliato& t : testiTagliati(g))
            if (t.controllo.startsWith(QLatin1String("lbCut")) || t.controllo.startsWith(QLatin1String("lbModo")))
                r << t;
        return r;
    };
    int passi = 0;
    nellaSituazione([&](SitCliente* sit) {
        ASSERT_NO_FATAL_FAILURE(memorizza(kMemorizzati[0]));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato,"
                                             " ApCausa, ApAnno, ApDelete) VALUES (?, ?, 'VIS', ' ', 'A', ' ', 0, 'N')"),
                              {kCliente, GiornoModello(12)}));
        negliAppuntamenti(sit, [&](QDialog* elenco) {
            nelGiorno(elenco, [&](GAgenda* g, int dieci, int) {
                ASSERT_TRUE(voceDelMenu(g->tdbgAgenda(), g->tdbgAgenda()->model()->index(dieci, GgNominativo),
                                        "MuA_Cut"))
                    << "no move";
                EXPECT_TRUE(g->lbCut()->isVisible());
                EXPECT_EQ(g->lbModo()->text(), QStringLiteral("Sposta"));
                EXPECT_EQ(g->lbCut()->text(), QStringLiteral("31/12/25 10:00 - ") + nomeCliente()
                                                  + QStringLiteral(" - VISITA IN SEDE"));
                const auto t = tagliate(g);
                EXPECT_TRUE(t.isEmpty()) << descrivi(t).toStdString();
                ++passi;
            });
            nellAgenda(elenco, [&](GAgenda* g) {
                spunta(g->chkQuali(0));
                QTableView* periodici = g->pctExtra(0)->tdbgExtra();
                ASSERT_TRUE(prova::finche([periodici] { return periodici->model()->rowCount() > 0; }))
                    << "no periodic template";
                ASSERT_TRUE(voceDelMenu(periodici, periodici->model()->index(0, 1), "MuA_New")) << "no generation";
                EXPECT_TRUE(g->lbCut()->isVisible());
                EXPECT_EQ(g->lbModo()->text(), QStringLiteral("Genera"));
                EXPECT_EQ(g->lbCut()->text(),
                          QStringLiteral("DICEMBRE - ") + nomeCliente() + QStringLiteral(" - VISITA"));
                const auto t = tagliate(g);
                EXPECT_TRUE(t.isEmpty()) << descrivi(t).toStdString();
                ++passi;
            });
        });
    });
    EXPECT_EQ(messaggi().toStdString(), "");
    EXPECT_EQ(passi, 2);
}

// With the edit panel open on the appointment at ten (a double click on
// its cell of the week), the week grid is disabled and a press on it, the
// left button on another day's cell, the right one, or a day's heading,
// does nothing: the agenda's date and view stay, no menu opens. Once the
// panel is left, the same press moves the date.
TEST_F(NotaDellAppuntamento, TheGridUnderTheEditPanelTakesNoPress)
{
    guardia();
    int passi = 0;
    nellaSituazione([&](SitCliente* sit) {
        ASSERT_NO_FATAL_FAILURE(memorizza(kMemorizzati[0]));
        negliAppuntamenti(sit, [&](QDialog* elenco) {
            nellAgenda(elenco, [&](GAgenda* g) {
                QTableView* settimana = g->tdbgWeek();
                ASSERT_TRUE(prova::finche([settimana] { return settimana->isVisible(); })) << "no week";
                // Wednesday 31/12/2025 in the week from Monday 29/12.
                const int mercoledi = int(dayNumber(QDate(2025, 12, 31))) - g->primoGiorno() + 1;
                int dieci = -1;
                const auto& righe = g->modelloSettimana()->righe();
                for (int i = 0; i < righe.size(); ++i)
                    if (righe[i].ora == QLatin1String("10:00") && righe[i].giorni[size_t(mercoledi - 1)].cliente == kCliente)
                        dieci = i;
                ASSERT_GE(dieci, 0) << "not in the week at ten";
                doppioSullaRiga(settimana, dieci, mercoledi);
                ASSERT_TRUE(prova::finche([g] { return g->pctGest()->isVisible(); })) << "no panel";
                const auto data = [g] { return g->DataImpostata(); };
                ASSERT_EQ(data(), QStringLiteral("31/12/2025"));
                EXPECT_FALSE(settimana->isEnabled());
                // The grid is in sight under the panel: the user's presses
                // land on it whether it takes them or not.
                const QPoint lunedi = settimana->visualRect(settimana->model()->index(dieci, 1)).center();
                QTest::mouseClick(settimana->viewport(), Qt::LeftButton, {}, lunedi);
                prova::calma();
                EXPECT_EQ(data(), QStringLiteral("31/12/2025"));
                QTest::mouseClick(settimana->viewport(), Qt::RightButton, {}, lunedi);
                prova::calma();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                if (QWidget* p = QApplication::activePopupWidget())
                    p->close();
                QHeaderView* titoli = settimana->horizontalHeader();
                QTest::mouseClick(titoli->viewport(), Qt::LeftButton, {},
                                  QPoint(titoli->sectionViewportPosition(1) + 5, titoli->height() / 2));
                prova::calma();
                EXPECT_TRUE(settimana->isVisible()) << "the day view shown";
                EXPECT_EQ(data(), QStringLiteral("31/12/2025"));
                EXPECT_TRUE(g->pctGest()->isVisible());
                // Left, the panel gives the grid back.
                clic(g->findChild<QPushButton*>(QStringLiteral("cmdCli(1)")));
                ASSERT_TRUE(prova::finche([g] { return !g->pctGest()->isVisible(); }));
                clic(settimana->viewport(), lunedi);
                EXPECT_TRUE(prova::finche([&] { return data() == QLatin1String("29/12/2025"); }));
                ++passi;
            });
        });
    });
    EXPECT_EQ(messaggi().toStdString(), "");
    EXPECT_EQ(passi, 1);
}

} // namespace
} // namespace vestra::test
