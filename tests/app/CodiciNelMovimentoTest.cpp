// A movement's causal, its mandate's modality and product in the shapes
// older books stored them (a plain code, "7" beside "007", "DEF " and " H3"
// alone, the twins "ABC" and "ABC ", "G002" and "G002 "), walked in both movement editors as a user
// reaches them: "MOVIMENTI SIMULATI" from the situation, a mandate, its
// movement list; "GESTIONE MOVIMENTI" from the situation's visits, the
// movements since the last visit. Each shape is shown with its own row's
// description; "&CONFERMA" left as loaded (by a click, or after Tab through
// the box) stores the same key, a modality's shape with no row of its own
// ("PM " beside "PM") too; a code typed key by key stores the row it names, and
// the row picked with F4 (the twin of the one named too) is the one shown
// and stored; nothing stored is refused.
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "movements/ui/NewMovim.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/RicProd.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "tables/ui/GesCaus.h"
#include "visits/ui/GesVisit.h"

namespace vestra::test {
namespace {

// Says what agisci does between the checks on loading and "&CONFERMA". The order matters outside
// the switch too: traccia uses the value as an index into its table of names, so a new value needs
// an entry at the same position there and its own branch in agisci.
enum class Azione { Invariata, DopoTab, Cambiata, F4 };

// One walk through the editor: the shape to store, the description its row must show, and the
// action. The rows of kCasi fill it by position, so the field order is part of that table, and
// rows of four values leave the two pick fields null.
struct Caso {
    int casella; // 4 product, 5 causal, 6 modality
    const char* forma; // as the movement (the mandate) names it
    const char* descrizione; // its own row's
    Azione azione;
    // The row an F4 pick takes, and its description, when not the one named.
    const char* scelta = nullptr;
    // Read when `scelta` is set, so the two go together. The causal and modality look-ups use the
    // pair; the product branch of agisci picks by `forma` and ignores both.
    const char* descrizioneScelta = nullptr;
};

// Prepares a book full of twins and walks one case at a time on a single movement and its mandate.
// For each case memorizza writes the shape straight into the book, agisci drives the open editor
// and returns the key expected, and memorizzati reads back what was stored. The three agree on the
// target through m_movimento and m_mandato, so these must be set before any of them runs.
class CodiciNelMovimento : public ProgrammaProva {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this test
        // the code below would go on to use a database that may not have been prepared.
        if (HasFatalFailure())
            return;
        // The rows cover three situations: twins side by side ('7' and '007', 'ABC' and 'ABC ',
        // 'Q' and 'Q '), a blank shape on its own ('DEF ', ' H3', 'X1 ', ' H'), and plain rows to
        // change to ('PLN', 'PM'). No 'PM ' is inserted, because two cases need a modality shape
        // with no row of its own.
        for (const char* sql :
            { "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
              " ('PLN', 'CAUSALE PIANA', '+', 'V', 1), ('7', 'SETTE CORTO', '+', 'V', 1),"
              " ('007', 'SETTE TRE CIFRE', '+', 'V', 1), ('DEF ', 'DEF SPAZIO DOPO', '+', 'V', 1),"
              " (' H3', 'ACCA SPAZIO PRIMA', '+', 'V', 1), ('ABC', 'ABC PIANO', '+', 'V', 1),"
              " ('ABC ', 'ABC SPAZIO', '+', 'V', 1)",
                "INSERT INTO TabModalita (Codice, Descrizione) VALUES ('PM', 'MODALITA PIANA'),"
                " ('1', 'UNO CORTO'), ('01', 'UNO DUE CIFRE'), ('X1 ', 'ICS SPAZIO DOPO'),"
                " (' H', 'ACCA SPAZIO PRIMA'), ('Q', 'QU PIANO'), ('Q ', 'QU SPAZIO')" })
            ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql << db().lastError().toStdString();
        // The client's last movement and its mandate.
        auto q = db().query(
            QStringLiteral("SELECT m.MovCodice, m.MovMandato, m.MovData FROM Movimenti m"
                           " JOIN Cointestatari c ON c.CoMandato = m.MovMandato WHERE c.CoCliente = ?"
                           " ORDER BY m.MovData DESC, m.MovCodice DESC LIMIT 1"),
            { kCliente });
        // The query sorts by date and then by code, both descending, so its first row is the
        // latest movement, and of several on the same day the one with the highest code.
        ASSERT_TRUE(q.next()) << "no movement of the client";
        m_movimento = q.value(0).toInt();
        m_mandato = q.value(1).toString();
        // The last visit the day before it: the movements since then are listed.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = ? AND VsData >= ?"),
            { kCliente, q.value(2).toInt() - 1 }));
        // With the later visits deleted, this row becomes the client's latest visit. For a
        // movement dated 45000 the visits from 44999 on go and one dated 44999 is added, which
        // puts the movement after the last visit.
        ASSERT_TRUE(db().exec(
            QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsSaldo, VsDataSaldo,"
                           " VsPercAss, VsPercTir, VsTipoElenco) VALUES (?, ?, 0, 0, ?, 0, 0, 'TUTTO')"),
            { kCliente, q.value(2).toInt() - 1, q.value(2).toInt() - 1 }));
    }

    // The mandate's product in other shapes, each a row of its own with the
    // product's data and unit values: "G002" beside "G002 ", " H03" and
    // "K9 " alone, and a plain one to change to.
    void prodottiGemelli() const
    {
        // Reads the product the mandate names at this moment, so it must run before memorizza
        // writes a product case's shape over ManProdotto.
        const QString prodotto
            = db().scalar(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE trim(ManMandato) = ?"),
                      { m_mandato.trimmed() })
                  .toString();
        // With an empty code the copy below would select no row, and each statement would still
        // succeed without adding a product. Stopping here keeps the product cases from failing
        // later for a reason hard to trace.
        ASSERT_FALSE(prodotto.trimmed().isEmpty()) << "the mandate names no product";
        // "PPL" is the code agisci types when a product is changed, so the two places must name
        // the same row. "K9 " and " H03" get no plain twin, while "G002" and "G002 " stand side by
        // side.
        for (const auto& [codice, descrizione] : { std::pair { "PPL", "PRODOTTO PIANO" },
                 std::pair { "G002", "G PIANO" }, std::pair { "G002 ", "G SPAZIO DOPO" },
                 std::pair { " H03", "H SPAZIO PRIMA" }, std::pair { "K9 ", "KAPPA SPAZIO DOPO" } }) {
            // The product's row is cloned through a temporary table, so the twin keeps each column
            // without the test naming them; just the code and description are replaced. The drop
            // has to come before the next code, or its CREATE would find the table still there.
            // Last, the unit values are copied under the new code.
            for (const QString& sql :
                { QStringLiteral("CREATE TEMP TABLE Copia AS SELECT * FROM TabProdotti WHERE Codice = ?"),
                    QStringLiteral("UPDATE Copia SET Codice = ?, Descrizione = ?"),
                    QStringLiteral("INSERT INTO TabProdotti SELECT * FROM Copia"),
                    QStringLiteral("DROP TABLE Copia"),
                    QStringLiteral(
                        "INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta)"
                        " SELECT ?, IndData, IndValoreMon, IndValore, IndMoneta FROM Indici WHERE "
                        "IndProdotto = ?") }) {
                // Holds the values for the placeholders of the current statement, which is
                // recognised by its text: one for the CREATE, two for the UPDATE and for the copy
                // of the unit values. The insert from Copia and the DROP have no placeholder and
                // leave the list empty.
                QVariantList v;
                if (sql.startsWith(QLatin1String("CREATE")))
                    v = { prodotto };
                else if (sql.startsWith(QLatin1String("UPDATE")))
                    v = { QString::fromLatin1(codice), QString::fromLatin1(descrizione) };
                else if (sql.contains(QLatin1String("Indici")))
                    v = { QString::fromLatin1(codice), prodotto };
                ASSERT_TRUE(db().exec(sql, v)) << sql.toStdString() << db().lastError().toStdString();
            }
        }
    }

    // The stored shape of the case's code: on the movement (in the book and
    // in the situation's copy) or on its mandate.
    void memorizza(const Caso& c) const
    {
        // The shape is written by SQL and not through an editor, so its blanks reach the book
        // exactly as the case gives them, as an older book would hold them.
        const QString forma = QString::fromLatin1(c.forma);
        if (c.casella == 4) {
            ASSERT_TRUE(
                db().exec(QStringLiteral("UPDATE Mandati SET ManProdotto = ? WHERE trim(ManMandato) = ?"),
                    { forma, m_mandato.trimmed() }));
        } else if (c.casella == 5) {
            // The causal is written to both tables so that they agree before the editor opens.
            // With the shape in one of them alone, an editor could load a different code from the
            // one the case describes.
            for (const char* t : { "Movimenti", "MovCliente" })
                ASSERT_TRUE(
                    db().exec(QStringLiteral("UPDATE %1 SET MovCausale = ? WHERE MovCodice = ?").arg(t),
                        { forma, m_movimento }));
        } else {
            // The modality belongs to the mandate, in ManPiano, and not to the movement. The
            // mandate's code is compared trimmed on both sides, so blanks around it in the book do
            // not keep the update from finding its row.
            ASSERT_TRUE(
                db().exec(QStringLiteral("UPDATE Mandati SET ManPiano = ? WHERE trim(ManMandato) = ?"),
                    { forma, m_mandato.trimmed() }));
        }
    }
    // Reads back the field memorizza wrote, in brackets so that a blank at either end shows in a
    // failure: "[ABC ]" against "[ABC]". A causal gives the value from Movimenti first and the one
    // from MovCliente after it, an order the movement editor's test relies on when it takes the
    // first entry.
    QStringList memorizzati(int casella) const
    {
        QStringList r;
        if (casella == 4) {
            r << QLatin1Char('[')
                    + db().scalar(
                              QStringLiteral("SELECT ManProdotto FROM Mandati WHERE trim(ManMandato) = ?"),
                              { m_mandato.trimmed() })
                          .toString()
                    + QLatin1Char(']');
        } else if (casella == 5) {
            for (const char* t : { "Movimenti", "MovCliente" }) {
                auto q = db().query(
                    QStringLiteral("SELECT MovCausale FROM %1 WHERE MovCodice = ?").arg(t), { m_movimento });
                // Adds one entry per row found. A movement gone from one table therefore shortens
                // the list, and a comparison with two entries fails instead of passing on the
                // remaining one.
                while (q.next())
                    r << QLatin1Char('[') + q.value(0).toString() + QLatin1Char(']');
            }
        } else {
            r << QLatin1Char('[')
                    + db().scalar(QStringLiteral("SELECT ManPiano FROM Mandati WHERE trim(ManMandato) = ?"),
                              { m_mandato.trimmed() })
                          .toString()
                    + QLatin1Char(']');
        }
        return r;
    }

    // In the editor on the movement: the case walked, then "&CONFERMA".
    // Gives the key that should be stored.
    QString agisci(EditorMovimento* e, const Caso& c)
    {
        // The case's box number is the editor's own index, so the same walk serves both editors
        // through their common base class.
        QLineEdit* casella = e->txt(c.casella);
        auto* descrizione = e->findChild<QLineEdit*>(c.casella == 4 ? QStringLiteral("MerDes")
                : c.casella == 5                                    ? QStringLiteral("CauDes")
                                                                    : QStringLiteral("ModDes"));
        const QString forma = QString::fromLatin1(c.forma);
        // Checks here are EXPECT and not ASSERT, because a fatal assertion returns without a value
        // and this method returns a QString. The code is compared with its blanks, the description
        // trimmed. For "PM ", which has no row, the description expected is that of "PM".
        EXPECT_EQ(casella->text(), forma) << "not the code stored";
        EXPECT_EQ(descrizione->text().trimmed(), QString::fromLatin1(c.descrizione)) << "not its row";
        // The key expected is the one loaded, unless the case types another code or picks another
        // row; those two branches replace it.
        QString attesa = forma;
        switch (c.azione) {
        case Azione::Invariata:
            break;
        case Azione::DopoTab: {
            // From the box, or the causal's when the box is locked, Tab
            // through the boxes after it.
            QLineEdit* da = casella->isEnabled() ? casella : e->txt(5);
            clic(da);
            // Tab moves the focus, so each press goes to the box that holds it by then, with the
            // starting box as a fallback when no widget has the focus. The box under test is
            // thereby entered and left without typing, which must not rewrite its code.
            for (int i = 0; i < 3; ++i)
                prova::tab(QApplication::focusWidget() ? QApplication::focusWidget() : da);
            prova::calma();
            break;
        }
        case Azione::Cambiata:
            // These rows must already exist: the causal and the modality come from SetUp, the
            // product from prodottiGemelli. The last is called by the tests themselves, before
            // their first case.
            attesa = c.casella == 4 ? QStringLiteral("PPL")
                : c.casella == 5    ? QStringLiteral("PLN")
                                    : QStringLiteral("PM");
            prova::riscrivi(casella, attesa);
            // The description is checked after the box has been left by Tab, so the check covers
            // the row found for the typed code and not just the text typed.
            prova::tab(casella);
            prova::calma();
            EXPECT_EQ(descrizione->text().trimmed(),
                c.casella == 4       ? QStringLiteral("PRODOTTO PIANO")
                    : c.casella == 5 ? QStringLiteral("CAUSALE PIANA")
                                     : QStringLiteral("MODALITA PIANA"));
            break;
        case Azione::F4:
            if (c.casella == 4) {
                // The product search on the box's code, the twin picked by a
                // double click.
                bool aperta = false;
                // The handler is set up before F4 is pressed, so that it is ready when the search
                // opens. `aperta` tells afterwards whether it did.
                quandoApre<RicProd>(
                    [&](RicProd* r) {
                        // Compares the stored code blanks included, so "G002 " and "G002" are told
                        // apart; -1 stays when neither row matches the case.
                        int riga = -1;
                        for (int i = 0; i < r->modello()->rowCount(); ++i)
                            if (r->modello()->riga(i).codice == forma)
                                riga = i;
                        ASSERT_GE(riga, 0) << "not listed";
                        doppioClic(r->griglia()->viewport(),
                            r->griglia()->visualRect(r->modello()->index(riga, 0)).center());
                    },
                    &aperta, e);
                clic(casella);
                prova::tasto(casella, Qt::Key_F4);
                EXPECT_TRUE(prova::finche([&] { return aperta; })) << "no product search";
                prova::calma();
                EXPECT_EQ(casella->text(), forma) << "not the row picked";
                EXPECT_EQ(descrizione->text().trimmed(), QString::fromLatin1(c.descrizione))
                    << "not the row picked";
                break;
            }
            {
                // The row sought by its description, picked by a double click.
                const QString scelta = c.scelta ? QString::fromLatin1(c.scelta) : forma;
                // Without a pick of its own the case takes the row it already names. For the case
                // that picks "ABC " over "ABC", `scelta` is "ABC ", this is "ABC SPAZIO", and the
                // key expected in the book changes from "ABC" to "ABC ".
                const QString descrizioneScelta
                    = QString::fromLatin1(c.scelta ? c.descrizioneScelta : c.descrizione);
                attesa = scelta;
                bool aperta = false;
                // Taken as a plain QDialog because the causal and the modality boxes share this
                // branch. The widgets are then found by name, and the assertion on the two search
                // boxes catches a dialog of another kind.
                quandoApre<QDialog>(
                    [&](QDialog* t) {
                        auto* codice = t->findChild<QLineEdit*>(QStringLiteral("CodTab"));
                        auto* ricerca = t->findChild<QLineEdit*>(QStringLiteral("DescTab"));
                        ASSERT_TRUE(codice && ricerca) << "not a code look-up";
                        // The description search is hidden at first and appears when the code box
                        // is left empty, hence the clearing and the Tab. Searching by description
                        // also avoids typing a code whose blanks the search box might not take.
                        if (ricerca->isHidden()) {
                            prova::riscrivi(codice, QString());
                            prova::tab(codice);
                            ASSERT_TRUE(prova::finche([ricerca] { return ricerca->isVisible(); }));
                        }
                        prova::riscrivi(ricerca, descrizioneScelta);
                        auto* lista = t->findChild<QListWidget*>(QStringLiteral("Lista"));
                        auto* griglia = t->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
                        // The rows may be in a list or in a grid, so the visible list is preferred
                        // and the grid is the fallback. The cast gives both arms of the choice the
                        // same type.
                        QAbstractItemView* vista
                            = lista && lista->isVisible() ? static_cast<QAbstractItemView*>(lista) : griglia;
                        ASSERT_TRUE(vista);
                        int riga = -1;
                        if (vista == lista) {
                            // The item carries the code as stored in its user data. That is
                            // compared instead of the text on show, so twins stay distinct.
                            for (int r = 0; r < lista->count() && riga < 0; ++r)
                                if (lista->item(r)->data(Qt::UserRole).toString() == scelta)
                                    riga = r;
                        } else if (const auto* m = qobject_cast<const ModelloCausali*>(griglia->model())) {
                            // For the grid the code comes from the causals' model. With a model of
                            // any other type the row stays at -1 and the assertion below reports
                            // it.
                            for (int r = 0; r < m->rowCount() && riga < 0; ++r)
                                if (m->riga(r).codice == scelta)
                                    riga = r;
                        }
                        ASSERT_GE(riga, 0) << "not listed";
                        doppioClic(
                            vista->viewport(), vista->visualRect(vista->model()->index(riga, 0)).center());
                    },
                    &aperta, e);
                clic(casella);
                prova::tasto(casella, Qt::Key_F4);
                EXPECT_TRUE(aperta) << "no look-up";
                prova::calma();
                // The box must hold the picked code with its blanks. "ABC" here after picking "ABC
                // " would mean that the twin was lost between the look-up and the editor.
                EXPECT_EQ(casella->text(), scelta) << "not the row picked";
                EXPECT_EQ(descrizione->text().trimmed(), descrizioneScelta) << "not the row picked";
                break;
            }
        }
        // Reached by each action, so a code left untouched is confirmed just like a changed one.
        // If the confirm is refused the editor stays visible, and it is the caller that reports it
        // and closes the editor.
        premi(e, QStringLiteral("&CONFERMA"));
        prova::calma();
        return attesa;
    }

    // From the movement list: the product editor (a double click on the
    // product's name), its first groups button: `passo` runs in the groups
    // editor, which it leaves; the product editor is left after it.
    static void neiGruppi(
        EleMovCl* l, bool& prodotto, bool& gruppi, const std::function<void(QDialog*)>& passo)
    {
        // The steps are nested and written in reverse: this handler waits for the product editor,
        // the one inside it for the groups editor, and the double click at the end sets them off.
        // Each must be registered before the click that opens its dialog. The two flags let the
        // caller check that both were reached.
        quandoApre<QDialog>(
            [&](QDialog* p) {
                quandoApre<QDialog>(
                    [&](QDialog* g) {
                        passo(g);
                        esci(g);
                    },
                    &gruppi, p);
                clic(p->findChild<QPushButton*>(QStringLiteral("cmdGruppi(0)")));
                esci(p);
            },
            &prodotto, l);
        // The double click goes to the centre of the label, so the label has to be found and on
        // show first.
        QLabel* merce = l->etichetta(QStringLiteral("lbMerce"));
        ASSERT_TRUE(merce && merce->isVisible());
        doppioClic(merce, merce->rect().center());
    }

    // Names the case in a failure message. The case on "ABC" that picks its twin reads: causal
    // "ABC", F4 pick of "ABC ".
    static std::string traccia(const Caso& c)
    {
        // Indexed by the value of Azione, so the order here must follow the enum.
        static const char* azioni[] = { "unchanged", "after Tab", "changed", "F4 pick" };
        return std::string(c.casella == 4 ? "product"
                       : c.casella == 5   ? "causal"
                                          : "modality")
            + " \"" + c.forma + "\", " + azioni[int(c.azione)]
            + (c.scelta ? std::string(" of \"") + c.scelta + "\"" : std::string());
    }

    // The movement whose editor is opened. SetUp takes the client's latest one; the simulated test
    // replaces it with the latest of the mandate it finds in the situation.
    int m_movimento = 0;
    // Kept as read, blanks included; the queries trim it when they compare.
    QString m_mandato;
};

// Both tests run this table from top to bottom on one movement. memorizza sets the tested field
// and leaves the other two as the previous case left them, so the first modality case, for
// instance, runs with the causal stored by the last causal case. Rows may be added freely if their
// codes exist in SetUp or prodottiGemelli, apart from shapes meant to have no row.
const Caso kCasi[] = {
    { 5, "PLN", "CAUSALE PIANA", Azione::Invariata },
    { 5, "7", "SETTE CORTO", Azione::Invariata },
    { 5, "7", "SETTE CORTO", Azione::DopoTab },
    { 5, "7", "SETTE CORTO", Azione::F4 },
    { 5, "007", "SETTE TRE CIFRE", Azione::DopoTab },
    { 5, "007", "SETTE TRE CIFRE", Azione::F4 },
    { 5, "DEF ", "DEF SPAZIO DOPO", Azione::Invariata },
    { 5, "DEF ", "DEF SPAZIO DOPO", Azione::DopoTab },
    { 5, "DEF ", "DEF SPAZIO DOPO", Azione::F4 },
    { 5, " H3", "ACCA SPAZIO PRIMA", Azione::DopoTab },
    { 5, " H3", "ACCA SPAZIO PRIMA", Azione::Cambiata },
    { 5, "ABC ", "ABC SPAZIO", Azione::DopoTab },
    { 5, "ABC ", "ABC SPAZIO", Azione::F4 },
    { 5, "ABC", "ABC PIANO", Azione::F4 },
    // The twin stored with a blank picked over the plain one the movement names.
    { 5, "ABC", "ABC PIANO", Azione::F4, "ABC ", "ABC SPAZIO" },
    { 6, "PM", "MODALITA PIANA", Azione::DopoTab },
    // A shape with no row of its own, left as loaded: the mandate keeps it.
    { 6, "PM ", "MODALITA PIANA", Azione::Invariata },
    { 6, "PM ", "MODALITA PIANA", Azione::DopoTab },
    { 6, "1", "UNO CORTO", Azione::DopoTab },
    { 6, "01", "UNO DUE CIFRE", Azione::F4 },
    { 6, "X1 ", "ICS SPAZIO DOPO", Azione::Invariata },
    { 6, "X1 ", "ICS SPAZIO DOPO", Azione::DopoTab },
    { 6, " H", "ACCA SPAZIO PRIMA", Azione::DopoTab },
    { 6, " H", "ACCA SPAZIO PRIMA", Azione::F4 },
    { 6, "Q ", "QU SPAZIO", Azione::F4 },
    { 6, "Q", "QU PIANO", Azione::DopoTab },
    { 4, "PPL", "PRODOTTO PIANO", Azione::Invariata },
    { 4, "G002 ", "G SPAZIO DOPO", Azione::Invariata },
    { 4, "G002 ", "G SPAZIO DOPO", Azione::DopoTab },
    { 4, "G002 ", "G SPAZIO DOPO", Azione::F4 },
    { 4, "G002", "G PIANO", Azione::F4 },
    { 4, " H03", "H SPAZIO PRIMA", Azione::DopoTab },
    { 4, " H03", "H SPAZIO PRIMA", Azione::Cambiata },
    { 4, "K9 ", "KAPPA SPAZIO DOPO", Azione::Invariata },
    { 4, "K9 ", "KAPPA SPAZIO DOPO", Azione::DopoTab },
};

// Gathers the messages that call a code not coded. The text stops before the last letter, so it
// matches both "CODIFICATO" and "CODIFICATA". An empty result means that none was shown since the
// messages were last cleared.
QString nonCodificati()
{
    QStringList r;
    for (const QString& t : msgbox_script::shownTexts())
        if (t.contains(QStringLiteral("NON CODIFICAT")))
            r << t;
    return r.join(QLatin1Char('|'));
}

// Runs the cases through the simulated editor, opened from a mandate's movement list. The list is
// opened anew for each case, after the shape has been stored. A causal must end up the same in the
// book and in the situation's copy, so two equal entries are expected for it and one for a field
// of the mandate.
TEST_F(CodiciNelMovimento, TheSimulatedEditorShowsAndStoresTheRowNamed)
{
    bool situazione = false;
    int aperti = 0;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            // The situation's first mandate and its last movement.
            const int riga = rigaDelMandato(sit);
            ASSERT_GE(riga, 0) << "no mandate in the situation";
            // Replaces the mandate chosen in SetUp, since the one listed first in the situation
            // may be another. The movement is then looked up again so that the two belong
            // together.
            m_mandato = sit->modello()->riga(riga).mandato;
            m_movimento
                = db().scalar(QStringLiteral("SELECT MovCodice FROM MovCliente WHERE trim(MovMandato) = ?"
                                             " ORDER BY MovData DESC, MovCodice DESC LIMIT 1"),
                          { m_mandato.trimmed() })
                      .toInt();
            // A query without a row converts to 0, which is caught here before the cases would
            // update no movement at all.
            ASSERT_GT(m_movimento, 0) << "no movement of the mandate";
            // Must follow the choice of the mandate, whose product it clones, and come before the
            // first case. The wrapper is needed because a fatal failure inside the helper ends the
            // helper alone, not this walk.
            ASSERT_NO_FATAL_FAILURE(prodottiGemelli());
            for (const Caso& c : kCasi) {
                // A simulation keeps the mandate's modality and product: a
                // changed modality is refused by design, the product's box
                // is locked.
                if ((c.casella == 6 && c.azione == Azione::Cambiata)
                    || (c.casella == 4 && (c.azione == Azione::Cambiata || c.azione == Azione::F4)))
                    continue;
                SCOPED_TRACE(traccia(c));
                // Empties the record of messages, so that nonCodificati and the failure texts
                // speak of this case and not of an earlier one.
                msgbox_script::clear();
                ASSERT_NO_FATAL_FAILURE(memorizza(c));
                // The list opened on the shape stored: it hands the editor
                // its mandate's product.
                nellElenco(sit, m_mandato, [&](EleMovCl* l) {
                    int r = -1;
                    for (int i = 0; i < l->modello()->righe().size() && r < 0; ++i)
                        if (l->modello()->righe().at(i).codice == m_movimento)
                            r = i;
                    ASSERT_GE(r, 0) << "movement not listed";
                    bool editore = false;
                    // Filled by the handler while the editor is open and read after the double
                    // click. If the editor did not open it would stay empty, and the assertion on
                    // `editore` stops the case before it is compared.
                    QString attesa;
                    quandoApre<AggMovCl>(
                        [&](AggMovCl* e) {
                            attesa = agisci(e, c);
                            // An editor still visible means the confirm was refused. It is left
                            // here so that the list beneath can be used again and the following
                            // cases still run.
                            if (e->isVisible()) {
                                ADD_FAILURE() << "not confirmed: "
                                              << msgbox_script::shownTexts().join('|').toStdString();
                                esci(e);
                            }
                        },
                        &editore);
                    QAbstractItemView* g = l->Grid1();
                    doppioClic(g->viewport(), g->visualRect(l->modello()->index(r, EmMovimento)).center());
                    ASSERT_TRUE(editore) << "no editor";
                    ++aperti;
                    EXPECT_EQ(nonCodificati(), QString());
                    const QString atteso = QLatin1Char('[') + attesa + QLatin1Char(']');
                    // For a causal "7" this gives "[7]" twice, once for each table. A confirm that
                    // updated just one of them fails here.
                    const QStringList attese
                        = c.casella == 5 ? QStringList { atteso, atteso } : QStringList { atteso };
                    EXPECT_EQ(memorizzati(c.casella), attese);
                });
            }
            sit->reject();
        },
        &situazione);
    apriSituazione(kCliente);
    EXPECT_TRUE(situazione);
    // Guards against a pass in which no editor was ever opened, where the checks inside the loop
    // would not have run.
    EXPECT_GT(aperti, 0);
}

// Runs the whole table through the ordinary movement editor, including the product changes and F4
// picks the simulated test leaves out. The movement is the one SetUp placed after the last visit.
// The list of movements stays open for all the cases, and each shape is written to the book
// beneath it before the editor is opened.
TEST_F(CodiciNelMovimento, TheMovementEditorShowsAndStoresTheRowNamed)
{
    // Called before the situation opens, since here SetUp's mandate is used as it stands and its
    // product has not yet been overwritten by a case.
    ASSERT_NO_FATAL_FAILURE(prodottiGemelli());
    bool situazione = false, visite = false, movimenti = false;
    int aperti = 0;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            quandoApre<GesVisit>(
                [&](GesVisit* v) {
                    clic(v->findChild<QRadioButton*>(QStringLiteral("Option1(1)")));
                    auto* visiteRelative = v->findChild<QAbstractItemView*>(QStringLiteral("Grid1"));
                    // The option clicked above brings up this grid, and the wait makes sure it is
                    // visible before a row in it is double clicked.
                    ASSERT_TRUE(visiteRelative && prova::finche([&] { return visiteRelative->isVisible(); }));
                    quandoApre<NewMovim>(
                        [&](NewMovim* n) {
                            for (const Caso& c : kCasi) {
                                SCOPED_TRACE(traccia(c));
                                msgbox_script::clear();
                                ASSERT_NO_FATAL_FAILURE(memorizza(c));
                                // The row is sought again in each round, so a list that changes
                                // its order after a confirm does not send the double click to
                                // another movement.
                                int r = -1;
                                for (int i = 0; i < n->modello()->righe().size() && r < 0; ++i)
                                    if (n->modello()->righe().at(i).codice == m_movimento)
                                        r = i;
                                ASSERT_GE(r, 0) << "movement not listed";
                                bool editore = false;
                                QString attesa;
                                quandoApre<GesMovim>(
                                    [&](GesMovim* e) {
                                        attesa = agisci(e, c);
                                        if (e->isVisible()) {
                                            ADD_FAILURE()
                                                << "not confirmed: "
                                                << msgbox_script::shownTexts().join('|').toStdString();
                                            esci(e);
                                        }
                                    },
                                    &editore);
                                auto* g = n->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
                                doppioClic(g->viewport(), g->visualRect(g->model()->index(r, 0)).center());
                                ASSERT_TRUE(editore) << "no editor";
                                ++aperti;
                                EXPECT_EQ(nonCodificati(), QString());
                                const QString atteso = QLatin1Char('[') + attesa + QLatin1Char(']');
                                // Takes the first entry alone: for a causal that is the value in
                                // Movimenti, the book's own table, and for a product or a modality
                                // the single value of the mandate.
                                EXPECT_EQ(memorizzati(c.casella).value(0), atteso);
                            }
                            esci(n);
                        },
                        &movimenti);
                    doppioClic(visiteRelative->viewport(),
                        visiteRelative->visualRect(visiteRelative->model()->index(0, 0)).center());
                    esci(v);
                },
                &visite);
            // The click comes after the handler for the visits has been registered. The situation
            // is closed once the visits, and the movements opened from them, have been left.
            clic(sit->findChild<QToolButton*>(QStringLiteral("cmdVisite")));
            sit->reject();
        },
        &situazione);
    apriSituazione(kCliente);
    // The three flags are printed in the order of the path, so the first 0 shows which window was
    // not reached.
    EXPECT_TRUE(situazione && visite && movimenti)
        << situazione << visite << movimenti << " " << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_GT(aperti, 0);
}

// The look-ups of a code editor hand back the row picked, twins apart:
// "GESTIONE DELLE NAZIONI" (from the exchange rates) on 'XAU ' beside 'XAU'
// and on ' XAG', which its code box holds whole and which can be changed
// and deleted there; the groups' editor from the product editor's
// "Gruppo 1" on 'Z ' beside 'Z'.
TEST_F(CodiciNelMovimento, ALookUpOpensTheTwinPicked)
{
    // The rows are added before the situation opens. The blank after 'XAU ' and 'Z ' and the one
    // before ' XAG' are the sole difference from a plain code, so a look-up that trimmed the pick
    // would land on the wrong row or on none.
    ASSERT_NO_FATAL_FAILURE(
        eseguiNelLibro({ "INSERT INTO TabNazioni (Codice, Descrizione) VALUES ('XAU', 'ORO PIANO'),"
                         " ('XAU ', 'ORO SPAZIO'), (' XAG', 'ARGENTO PRIMA')",
            "INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('Z', 'ZETA PIANO'),"
            " ('Z ', 'ZETA SPAZIO'), (' Y', 'IPSILON SPAZIO PRIMA')" }));
    const auto righe = &righeCodiceTesto;
    // In an editor's code box: F4, `cercato` typed in the look-up's code
    // box key by key (emptied again when `tutti`), a double click on the
    // row stored as `forma`.
    const auto scegli
        = [](QWidget* editore, QLineEdit* codice, const QString& cercato, bool tutti, const QString& forma) {
              bool aperta = false;
              quandoApre<QDialog>(
                  [&](QDialog* t) {
                      auto* ricerca = t->findChild<QLineEdit*>(QStringLiteral("CodTab"));
                      auto* lista = t->findChild<QListWidget*>(QStringLiteral("Lista"));
                      ASSERT_TRUE(ricerca && lista) << "not a code look-up";
                      prova::riscrivi(ricerca, cercato);
                      if (tutti)
                          prova::tasto(ricerca, Qt::Key_Backspace);
                      int riga = -1;
                      // The list is scanned repeatedly until the row turns up, and the predicate
                      // stores its index on the way. Comparing the assigned value with 0 matters
                      // for the first row: the bare assignment would give 0, which counts as
                      // false, and the wait would go on.
                      prova::finche([&] {
                          for (int r = 0; r < lista->count(); ++r)
                              if (lista->item(r)->data(Qt::UserRole).toString() == forma)
                                  return (riga = r) >= 0;
                          return false;
                      });
                      ASSERT_GE(riga, 0) << "not listed among " << lista->count();
                      prova::calma();
                      // A row outside the visible part has a rectangle outside the viewport, and a
                      // double click at its centre would miss it.
                      lista->scrollToItem(lista->item(riga));
                      prova::calma();
                      doppioClic(lista->viewport(), lista->visualItemRect(lista->item(riga)).center());
                  },
                  &aperta, editore);
              clic(codice);
              prova::tasto(codice, Qt::Key_F4);
              EXPECT_TRUE(aperta) << "no look-up";
              prova::calma();
          };
    bool situazione = false, nazioni = false, prodotto = false, gruppi = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            neiCambi(&menu, sit, [&](GesCambi* c) {
                quandoApre<QDialog>(
                    [&](QDialog* n) {
                        auto* codice = n->findChild<QLineEdit*>(QStringLiteral("Cod1"));
                        auto* descrizione = n->findChild<QLineEdit*>(QStringLiteral("Btxt(1)"));
                        ASSERT_TRUE(codice && descrizione) << "not the nations";
                        ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); }));
                        struct Passo {
                            const char* forma;
                            const char* descrizione;
                            const char* azione; // "", "&CONFERMA" after a new description, "&ELIMINA"
                        };
                        // The order is part of the test. The first step renames "XAU ", the second
                        // expects the new name on that row and deletes it, and the third finds
                        // "XAU" still there with its old description. A step moved or removed
                        // changes what the next one must find.
                        for (const Passo& p : { Passo { "XAU ", "ORO SPAZIO", "&CONFERMA" },
                                 Passo { "XAU ", "ORO NUOVO", "&ELIMINA" },
                                 Passo { "XAU", "ORO PIANO", "&ANNULLA" },
                                 Passo { " XAG", "ARGENTO PRIMA", "&ANNULLA" } }) {
                            SCOPED_TRACE(std::string("nation \"") + p.forma + "\" " + p.azione);
                            msgbox_script::clear();
                            scegli(n, codice, QStringLiteral("XA"), false, QString::fromLatin1(p.forma));
                            EXPECT_EQ(codice->text(), QString::fromLatin1(p.forma)) << "not the row picked";
                            // In the nations the pick fills the code box and Tab then loads the
                            // row. The focus reaching the description is the sign that the data
                            // can be read.
                            prova::tab(codice);
                            ASSERT_TRUE(prova::finche([descrizione] { return descrizione->hasFocus(); }));
                            EXPECT_EQ(descrizione->text().trimmed(), QString::fromLatin1(p.descrizione));
                            const QString azione = QString::fromLatin1(p.azione);
                            if (azione == QLatin1String("&CONFERMA"))
                                prova::riscrivi(descrizione, QStringLiteral("ORO NUOVO"));
                            // The answer is queued before the button is pressed, because the
                            // question is asked while the press is being handled.
                            if (azione == QLatin1String("&ELIMINA"))
                                msgbox_script::pushAnswer(vbYes);
                            premi(n, azione);
                            prova::calma();
                            // The code box is enabled again when the editor is back in its search,
                            // which the next step needs for its F4. If it stays locked the
                            // messages shown are printed.
                            ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); }))
                                << msgbox_script::shownTexts().join('|').toStdString();
                        }
                        esci(n);
                    },
                    &nazioni, c);
                premi(c, QStringLiteral("&MONETE"));
            });
            nellElenco(sit, QString(), [&](EleMovCl* l) {
                neiGruppi(l, prodotto, gruppi, [&](QDialog* g) {
                    auto* codice = g->findChild<QLineEdit*>(QStringLiteral("Cod1"));
                    auto* descrizione = g->findChild<QLineEdit*>(QStringLiteral("Btxt(1)"));
                    ASSERT_TRUE(codice && descrizione) << "not the groups' editor";
                    for (const char* forma : { "Z ", "Z" }) {
                        SCOPED_TRACE(std::string("group \"") + forma + "\"");
                        const QString f = QString::fromLatin1(forma);
                        scegli(g, codice, QStringLiteral("Z"), false, f);
                        EXPECT_EQ(codice->text(), f) << "not the row picked";
                        // Here no Tab is sent: the pick itself is expected to load the group and
                        // move the focus to the description, unlike in the nations.
                        ASSERT_TRUE(prova::finche([descrizione] { return descrizione->hasFocus(); }));
                        EXPECT_EQ(descrizione->text().trimmed(),
                            f == QLatin1String("Z ")      ? QStringLiteral("ZETA SPAZIO")
                                : f == QLatin1String("Z") ? QStringLiteral("ZETA PIANO")
                                                          : QStringLiteral("IPSILON SPAZIO PRIMA"));
                        premi(g, QStringLiteral("&ANNULLA"));
                        prova::calma();
                    }
                });
            });
            sit->reject();
        },
        &situazione);
    apriSituazione(kCliente);
    EXPECT_TRUE(situazione && nazioni && prodotto && gruppi) << situazione << nazioni << prodotto << gruppi;
    // The trimmed comparison would also return a surviving "XAU " or a new "XAG". The two rows
    // expected show that the deletion took the picked twin and that the new description did not
    // reach "XAU".
    EXPECT_EQ(righe(QStringLiteral(
                  "SELECT Codice, Descrizione FROM TabNazioni WHERE trim(Codice) IN ('XAU', 'XAG')")),
        (QStringList { "[ XAG]=ARGENTO PRIMA", "[XAU]=ORO PIANO" }));
    // Each group was opened and cancelled, so the three rows must be as inserted. The list follows
    // the order of the bracketed texts, where "[Z ]" comes before "[Z]" because a blank sorts
    // before a bracket.
    EXPECT_EQ(righe(QStringLiteral(
                  "SELECT GrpCodice, GrpDescrizione FROM TabGruppi WHERE trim(GrpCodice) IN ('Z', 'Y')")),
        (QStringList { "[ Y]=IPSILON SPAZIO PRIMA", "[Z ]=ZETA SPAZIO", "[Z]=ZETA PIANO" }));
}

// A code editor's box completes a typed prefix to the row stored, whatever
// blanks surround its code: in "GESTIONE DELLE NAZIONI" (from the exchange
// rates) "QA" opens ' QAG' and "QP" opens 'QPD ', and a confirm with nothing
// changed stores nothing new; in the groups' editor (the product editor's
// "Gruppo 1") "Q" opens ' QB'. A prefix no code begins with offers the
// insert, answered No.
TEST_F(CodiciNelMovimento, ACodeEditorCompletesATypedPrefixToTheRowStored)
{
    ASSERT_NO_FATAL_FAILURE(
        eseguiNelLibro({ "INSERT INTO TabNazioni (Codice, Descrizione) VALUES (' QAG', 'QU A PRIMA'),"
                         " ('QPD ', 'QU P DOPO')",
            "INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES (' QB', 'QU B PRIMA')" }));
    // Joins the rows into one std::string, which a failed comparison prints in readable form.
    const auto righe
        = [](const QString& sql) { return righeCodiceTesto(sql).join(QLatin1Char('|')).toStdString(); };
    // quote() keeps a NULL apart from an empty text, and a number from the same digits stored as
    // text. It also keeps one NULL column from turning the whole joined value into NULL, so a
    // confirm that alters any of these columns shows up.
    const QString nazioniSql
        = QStringLiteral("SELECT Codice, quote(Descrizione) || '/' || quote(CodiceISO) || '/'"
                         " || quote(TipoNaz) || '/' || quote(GesCmb) FROM TabNazioni");
    const QString gruppiSql = QStringLiteral("SELECT GrpCodice, GrpDescrizione FROM TabGruppi");
    // Taken after the rows are inserted and before an editor opens, over the whole tables. The
    // comparison at the end thus covers other nations and groups as well as the rows just added.
    const std::string nazioniPrima = righe(nazioniSql), gruppiPrima = righe(gruppiSql);
    // When `chiave` is null the step ends after the message, and neither the description nor the
    // button is read.
    struct Passo {
        const char* digitato;
        const char* chiave; // the row shown; nullptr: the insert is offered
        const char* descrizione;
        const char* pulsante;
    };
    // In the editor: each prefix typed key by key and the box left by Tab.
    const auto passi = [](QWidget* editore, std::initializer_list<Passo> elenco) {
        auto* codice = editore->findChild<QLineEdit*>(QStringLiteral("Cod1"));
        auto* descrizione = editore->findChild<QLineEdit*>(QStringLiteral("Btxt(1)"));
        ASSERT_TRUE(codice && descrizione) << "not a code editor";
        for (const Passo& p : elenco) {
            SCOPED_TRACE(std::string(editore->metaObject()->className()) + " typed \"" + p.digitato + "\"");
            // An enabled code box means the editor is in its search and can take a prefix. After a
            // refused insert, this wait in the next step, or the one after the loop, checks that
            // the editor came back to it.
            ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); })) << "not in the search";
            msgbox_script::clear();
            prova::riscrivi(codice, QString::fromLatin1(p.digitato));
            prova::tab(codice);
            if (!p.chiave) {
                EXPECT_TRUE(prova::finche([] { return !msgbox_script::shown().empty(); }));
                EXPECT_TRUE(msgbox_script::shownTexts().value(0).contains(QStringLiteral("INESISTENTE")))
                    << msgbox_script::shownTexts().join('|').toStdString();
                continue;
            }
            // The box is locked once a row is on show, so this tells a completed prefix from one
            // that found nothing.
            EXPECT_TRUE(prova::finche([codice] { return !codice->isEnabled(); })) << "no row shown";
            EXPECT_TRUE(msgbox_script::shown().empty())
                << msgbox_script::shownTexts().join('|').toStdString();
            // The typed prefix must be replaced by the full code with its blanks: "QA" becomes "
            // QAG" and "QP" becomes "QPD ".
            EXPECT_EQ(codice->text().toStdString(), p.chiave);
            EXPECT_EQ(descrizione->text().trimmed().toStdString(), p.descrizione);
            premi(editore, QString::fromLatin1(p.pulsante));
            prova::calma();
        }
        ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); }));
    };
    bool situazione = false, nazioni = false, prodotto = false, gruppi = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            neiCambi(&menu, sit, [&](GesCambi* c) {
                quandoApre<QDialog>(
                    [&](QDialog* n) {
                        // The two confirms come with nothing changed and must leave the table as
                        // it was. "Q" alone fits both new codes and is expected to give " QAG", so
                        // the book must hold no other nation that this prefix would complete to
                        // first. "QZ" fits neither and leads to the offer to insert.
                        passi(n,
                            { { "QA", " QAG", "QU A PRIMA", "&CONFERMA" },
                                { "QP", "QPD ", "QU P DOPO", "&CONFERMA" },
                                { "Q", " QAG", "QU A PRIMA", "&ANNULLA" }, { "QZ", nullptr, "", nullptr } });
                        esci(n);
                    },
                    &nazioni, c);
                premi(c, QStringLiteral("&MONETE"));
            });
            nellElenco(sit, QString(), [&](EleMovCl* l) {
                neiGruppi(l, prodotto, gruppi, [&](QDialog* g) {
                    passi(g, { { "Q", " QB", "QU B PRIMA", "&ANNULLA" } });
                });
            });
            sit->reject();
        },
        &situazione);
    apriSituazione(kCliente);
    EXPECT_TRUE(situazione && nazioni && prodotto && gruppi) << situazione << nazioni << prodotto << gruppi;
    // A confirm that stored the code trimmed would leave a "QAG" or a "QPD" here, either as an
    // extra row or in place of the shape with its blank.
    EXPECT_EQ(righe(nazioniSql), nazioniPrima);
    EXPECT_EQ(righe(gruppiSql), gruppiPrima);
}

} // namespace
} // namespace vestra::test
