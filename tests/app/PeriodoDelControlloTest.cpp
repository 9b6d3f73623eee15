// The check's period, its figures and the situation it opens (F11) agree,
// however the check's start was set: left as the picker's last choice fills
// it, picked in the check's own calendar (a day, then the period option), or
// typed key by key after "Range di date" opened the boxes. On an empty book
// of one's own given one client (with limits and without): a fund bought
// twice and sold once, whose unit values stop before the sale. An option
// gives one end on every road, the last priced day (the year's end for
// "Anno"), and the sale after that day is said in the situation.
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <optional>
#include <utility>
#include <string>
#include <tuple>

#include "app/CalendarioControllo.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Libro.h"

namespace vestra::test {
namespace {

const QString kMandato = QStringLiteral("000000001");
const QString kFondo = QStringLiteral("FEUR");
// Today is 31/12/2025 (the tests' clock). Two deposits, a withdrawal two
// days before today; the unit values stop on kUltimoIndice, before it.
const QDate kPrimo(2025, 11, 16), kSecondo(2025, 12, 4), kPrelievo(2025, 12, 29), kUltimoIndice(2025, 12, 26),
    kInizioScelto(2025, 11, 24);

int giorno(const QDate& d) { return static_cast<int>(dayNumber(d)); }
void esegui(const QString& sql, const QVariantList& valori = {})
{
    EXPECT_TRUE(db().exec(sql, valori)) << sql.toStdString() << ": " << db().lastError().toStdString();
}
// An amount as a grid shows it ("1.234,50", blank for 0).
double importo(QString testo)
{
    return testo.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}
QString testo(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
// The situation's start and end as its boxes show them, and its TOTALI row
// by column code.
void periodoETotale(SitCliente* sit, QString* inizio, QString* fine, QMap<int, double>* totale)
{
    *inizio = sit->campo(3)->text() + QLatin1Char('/') + sit->campo(4)->text() + QLatin1Char('/')
              + sit->campo(5)->text();
    *fine = sit->campo(6)->text() + QLatin1Char('/') + sit->campo(7)->text() + QLatin1Char('/')
            + sit->campo(8)->text();
    const LayoutGriglia& l = sit->modello()->layout();
    for (int r = 0; r < sit->modello()->rowCount(); ++r) {
        const RigaSituazione& x = sit->modello()->riga(r);
        if (x.tipo == RigaSituazione::Tipo::Totale)
            for (size_t i = 0; i < l.colonne.size(); ++i)
                (*totale)[l.colonne[i].codice] = importo(x.celle.value(int(i)));
    }
}

// How the check's start was set.
enum class Inizio { Lasciato, Scelto, Digitato };
using Caso = std::tuple<Inizio, int, bool>;   // the start, the picker's last choice, the client has limits

class PeriodoDelControllo : public ProgrammaProva, protected Libro, public ::testing::WithParamInterface<Caso> {
public:
    PeriodoDelControllo() { m_conLibro = false; }

    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        cliente({.codice = 1, .nome = QStringLiteral("ROSSI MARIO"), .categoria = QStringLiteral(" ")});
        prodotto(kFondo);
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('AZI', 'AZIONARI', ' ')"));
        indice(kFondo, 2, 0);
        mandato(kMandato, kFondo);
        for (const auto& [codice, segno, tipo] : {std::tuple{"VER", "+", "V"}, std::tuple{"PRE", "-", "P"}})
            esegui(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES (?, ?, ?, ?)"),
                   {QString::fromLatin1(codice), QString::fromLatin1(codice), QString::fromLatin1(segno),
                    QString::fromLatin1(tipo)});
        for (const auto& [d, valore] : {std::pair{kPrimo, 10.0}, std::pair{QDate(2025, 11, 20), 10.2},
                                         std::pair{kInizioScelto, 10.5}, std::pair{kSecondo, 11.0},
                                         std::pair{QDate(2025, 12, 12), 11.4}, std::pair{kUltimoIndice, 12.0}})
            indice(kFondo, giorno(d), valore);
        for (const auto& [d, causale, importo, valore] :
             {std::tuple{kPrimo, "VER", 50000.0, 10.0}, std::tuple{kSecondo, "VER", 44000.0, 11.0},
              std::tuple{kPrelievo, "PRE", 12000.0, 12.0}}) {
            const int v = movimento(kMandato, QString::fromLatin1(causale), giorno(d), importo, importo / valore);
            esegui(QStringLiteral("UPDATE Movimenti SET MovIndice = ?, MovIndiceMon = ?, MovImportoMon = MovImporto,"
                                  " MovMonetaImp = 'EUR', MovMonetaInd = 'EUR', MovIndiceCmb = 1, MovTipo = ' '"
                                  " WHERE MovCodice = ?"),
                   {valore, valore, v});
        }
        if (std::get<2>(GetParam()))
            esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                                  " PpPercRendim, PpPercVarian, PpData, PpOut) VALUES (1, '   z', -3, 6, 4, 6, ?, ' ')"),
                   {giorno(kPrimo)});
        // The picker's last choice, which the check opens with; the year
        // of "Anno" is that of the book's movements (the settings' solar
        // year).
        sessione().giPeriodo = std::get<1>(GetParam());
        riattivazione() = attivazione(std::get<1>(GetParam()));
        modificaImpostazioni().giAnnoSolare = kPrimo.year();
    }

    void TearDown() override
    {
        riattivazione() = Riattivazione::NellaChiusura;
        ProgrammaProva::TearDown();
    }

    // A closed window's opener activated inside the close (offscreen) for
    // the even options, later as a window manager gives it for the odd.
    static Riattivazione attivazione(int opzione)
    {
        return opzione % 2 == 0 ? Riattivazione::NellaChiusura : Riattivazione::ComeGestoreFinestre;
    }

    static QString data(CkPersCl* ck, int primo)
    {
        return ck->Txt(primo)->text().trimmed() + QLatin1Char('/') + ck->Txt(primo + 1)->text().trimmed()
               + QLatin1Char('/') + ck->Txt(primo + 2)->text().trimmed();
    }
};

// The check's portfolio row: effective investment and balance; nothing when
// it shows none.
std::optional<std::pair<double, double>> cifreDelControllo(CkPersCl* ck)
{
    const ModelloRigheControllo* totale = ck->modelloRighe(2);
    if (!ck->Picture1()->isVisible() || totale->rowCount() == 0)
        return std::nullopt;
    return std::pair{importo(totale->data(totale->index(0, ModelloRigheControllo::InvEff)).toString()),
                     importo(totale->data(totale->index(0, ModelloRigheControllo::Saldo)).toString())};
}

TEST_P(PeriodoDelControllo, TheChecksBoxesFiguresAndSituationAgree)
{
    const auto [inizio, opzione, conLimiti] = GetParam();
    CkPersCl* ck = nullptr;
    ASSERT_NO_FATAL_FAILURE(controlloDelCliente(frame(), menu, 1, &ck));

    // Picked: a day, then the option. Typed: "Range di date" on the day the
    // boxes held opens the boxes (and checks that period), then the start
    // typed key by key.
    if (inizio == Inizio::Scelto) {
        ASSERT_NO_FATAL_FAILURE(calendarioInizio(ck, kInizioScelto, opzione));
    }
    if (inizio == Inizio::Digitato) {
        ASSERT_NO_FATAL_FAILURE(calendarioInizio(ck, QDate(), kPeriodoRangeDate));
        ASSERT_TRUE(ck->Txt(3)->isEnabled()) << "the start boxes are closed";
        clicETasti(ck->Txt(3), QString());
        prova::tasti(kInizioScelto.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("\t"));
        prova::calma();
    }

    const QString inizioCk = data(ck, 3), fineCk = data(ck, 6);
    const auto cifreCk = cifreDelControllo(ck);

    QString inizioSit, fineSit, riga;
    QMap<int, double> totaleSit;
    ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, menu, [&](SitCliente* sit) {
        periodoETotale(sit, &inizioSit, &fineSit, &totaleSit);
        if (auto* l = sit->findChild<QLabel*>(QStringLiteral("MsgMovimentiDopo")); l && l->isVisible())
            riga = l->text();
    }));

    SCOPED_TRACE(("check " + inizioCk + " - " + fineCk + ", situation " + inizioSit + " - " + fineSit).toStdString());
    // The situation's period is the check's: an empty start is the first
    // movement's day.
    EXPECT_EQ(inizioSit.toStdString(),
              (inizioCk == QLatin1String("//") ? testo(kPrimo) : inizioCk).toStdString());
    EXPECT_EQ(fineSit.toStdString(), fineCk.toStdString());
    // The check's figures, when it shows any, are those of that period; a
    // check that ran on the period it shows shows them. The start typed
    // runs nothing: the figures of the period before it are gone, and the
    // check asked again over the typed period ("Range di date" on its
    // day) gives the situation's.
    std::optional<std::pair<double, double>> attese = cifreCk;
    if (inizio == Inizio::Digitato) {
        EXPECT_EQ(inizioCk.toStdString(), testo(kInizioScelto).toStdString());
        EXPECT_FALSE(cifreCk.has_value()) << "figures of another period: " << cifreCk->first;
        ASSERT_NO_FATAL_FAILURE(calendarioInizio(ck, QDate(), kPeriodoRangeDate));
        EXPECT_EQ(data(ck, 3).toStdString(), inizioCk.toStdString());
        attese = cifreDelControllo(ck);
    }
    if (inizio != Inizio::Lasciato || conLimiti) {
        EXPECT_TRUE(attese.has_value()) << "the check shows no figures";
    }
    if (attese) {
        EXPECT_NEAR(attese->first, totaleSit.value(8), 0.005) << "effective investment";
        EXPECT_NEAR(attese->second, totaleSit.value(10), 0.005) << "balance";
    }
    // One end for an option on every road: the last priced day (the
    // year's last day for "Anno"). The withdrawal after that day is said:
    // left out of a period that ends on it, valued at its unit values in
    // one that ends past it.
    EXPECT_EQ(fineCk.toStdString(),
              testo(opzione == kPeriodoAnno ? QDate(kPrimo.year(), 12, 31) : kUltimoIndice).toStdString());
    EXPECT_TRUE(riga.contains(testo(kPrelievo)) && riga.contains(testo(kUltimoIndice))) << riga.toStdString();
    EXPECT_EQ(riga.contains(QStringLiteral("NON VALUTATI")), opzione != kPeriodoAnno) << riga.toStdString();
}

std::string nomeCaso(const ::testing::TestParamInfo<Caso>& i)
{
    static const char* const inizi[] = {"StartLeft", "StartPicked", "StartTyped"};
    return std::string(inizi[int(std::get<0>(i.param))]) + "_Option" + std::to_string(std::get<1>(i.param))
           + (std::get<2>(i.param) ? "_WithLimits" : "_WithoutLimits")
           + (PeriodoDelControllo::attivazione(std::get<1>(i.param)) == Riattivazione::NellaChiusura
                  ? "_ActivatedInsideTheClose"
                  : "_ActivatedAsAWindowManagerDoes");
}
INSTANTIATE_TEST_SUITE_P(Strade, PeriodoDelControllo,
                         ::testing::Combine(::testing::Values(Inizio::Lasciato, Inizio::Scelto, Inizio::Digitato),
                                            ::testing::Range(0, 4), ::testing::Bool()),
                         nomeCaso);

// The last unit value (kUltimoIndice) stored while the check is open, from
// the situation it opened (F11): the mandate's movements, a movement, its
// unit-value box. Back in the check, F11 again: the check's end follows it
// first (its figures then those of its new period), its start is handed as
// the option gives it for that end, and the situation shows the period and
// the figures of the check. The picker's option, its last choice; with
// limits and without.
class IndiceACheckAperto : public PeriodoDelControllo {};

TEST_P(IndiceACheckAperto, TheCheckFollowsAUnitValueStoredWhileItIsOpen)
{
    const auto [inizio, opzione, conLimiti] = GetParam();
    esegui(QStringLiteral("DELETE FROM Indici WHERE IndData = ?"), {giorno(kUltimoIndice)});
    CkPersCl* ck = nullptr;
    ASSERT_NO_FATAL_FAILURE(controlloDelCliente(frame(), menu, 1, &ck));
    if (inizio == Inizio::Scelto) {
        ASSERT_NO_FATAL_FAILURE(calendarioInizio(ck, QDate(), opzione));
    }
    const QDate fineAttesa = opzione == kPeriodoAnno ? QDate(kPrimo.year(), 12, 31) : kUltimoIndice;
    if (opzione != kPeriodoAnno) {
        ASSERT_EQ(data(ck, 6).toStdString(), testo(QDate(2025, 12, 12)).toStdString());
    }

    // The situation the check opened follows it too: its end is the check's,
    // the option's for the new day.
    QString fineSeguita;
    ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, menu, [&](SitCliente* sit) {
        nellElenco(sit, kMandato,
                   [&](EleMovCl* l) { valoreDalMovimento(l, 0, kFondo, kUltimoIndice, QStringLiteral("12")); });
        fineSeguita = sit->campo(6)->text() + QLatin1Char('/') + sit->campo(7)->text() + QLatin1Char('/')
                      + sit->campo(8)->text();
    }));
    EXPECT_EQ(fineSeguita.toStdString(), testo(fineAttesa).toStdString()) << "the open situation's end";
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndData = ?"), {giorno(kUltimoIndice)})
                  .toInt(),
              1)
        << "the unit value was not stored";

    QString inizioSit, fineSit;
    QMap<int, double> totaleSit;
    ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, menu, [&](SitCliente* sit) {
        periodoETotale(sit, &inizioSit, &fineSit, &totaleSit);
    }));
    const QString inizioCk = data(ck, 3), fineCk = data(ck, 6);
    SCOPED_TRACE(("check " + inizioCk + " - " + fineCk + ", situation " + inizioSit + " - " + fineSit).toStdString());
    EXPECT_EQ(fineCk.toStdString(), testo(fineAttesa).toStdString());
    EXPECT_EQ(fineSit.toStdString(), fineCk.toStdString());
    EXPECT_EQ(inizioSit.toStdString(), (inizioCk == QLatin1String("//") ? testo(kPrimo) : inizioCk).toStdString());
    // The check's figures, where its end follows the unit values (the
    // year's end does not move: its figures stay as the check ran them).
    const auto cifre = cifreDelControllo(ck);
    if (opzione != kPeriodoAnno && (inizio == Inizio::Scelto || conLimiti)) {
        ASSERT_TRUE(cifre.has_value()) << "the check shows no figures";
    }
    if (cifre && opzione != kPeriodoAnno) {
        EXPECT_NEAR(cifre->first, totaleSit.value(8), 0.005) << "effective investment";
        EXPECT_NEAR(cifre->second, totaleSit.value(10), 0.005) << "balance";
    }
}

INSTANTIATE_TEST_SUITE_P(Strade, IndiceACheckAperto,
                         ::testing::Combine(::testing::Values(Inizio::Lasciato, Inizio::Scelto),
                                            ::testing::Range(0, 4), ::testing::Bool()),
                         nomeCaso);

} // namespace
} // namespace vestra::test
