// The movement editor's box checks: each numbered box's check as it is
// left, the holder and mandate taken from the pick list, and the error
// messages.
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EditorMovimentoComune.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/CodiciTabelle.h"
#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/lookups/Indici.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/Riprova.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "movements/ElencoProdotti.h"
#include "movements/ScritturaMovimenti.h"
#include "movements/ui/ListeMovimento.h"
#include "platform/db/Database.h"
#include "platform/ui/CaselleCifra.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

using namespace editore;

namespace {

// The whole number at the start of the trimmed text, 0 when there is none.
int numeroIniziale(const QString& testo)
{
    const QString t = testo.trimmed();
    int fine = 0;
    while (fine < t.size() && fine < 9 && t.at(fine).isDigit())
        ++fine;
    return fine == 0 ? 0 : t.left(fine).toInt();
}

// A typed percentage above 100 (a stored one shown unchanged stays).
bool oltreCento(const QLineEdit* t)
{
    if (CifraMostrata(t))
        return false;
    return LeggiCifraDigitata(t->text(), RegolaCasella(t)).valore > 100;
}


} // namespace

// ---- Field checks ---------------------------------------------------------------------

void EditorMovimento::codiceLasciato(QLineEdit* t, const QString& tabella, const QString& caricato)
{
    // The code the movement was loaded with stays as it is stored: a
    // confirm that changed nothing names the same row.
    if (!caricato.trimmed().isEmpty() && t->text() == caricato)
        return;
    MettiChiave(t, CodiceLetto(tabella, QStringLiteral("Codice"), t->text()));
}

int EditorMovimento::ControllaCampoMovimento(int campo)
{
    const Impostazioni& imp = impostazioni();
    m_giI = 0;
    QLineEdit* t = m_txt[size_t(campo)];
    auto rifiuta = [this](int n) {
        m_giI = n;
        return n;
    };
    switch (campo) {
    case 1: {
        if (!gesMovim())
            return 0;
        if (t->text().trimmed().isEmpty())
            t->setText(QStringLiteral("0"));
        const int codice = t->text().trimmed().toInt();
        if (codice < 1) {
            m_modo = 1;
            m_caricato.reset();
            m_check1->setChecked(true);
            m_cmd[2]->show();
            // A new movement takes its own mandate and client, also in a
            // window opened on a movement (which locked them): the move on
            // from here, worked out while they were locked, goes to them.
            const bool bloccati = gesMovim() && !m_txt[2]->isEnabled();
            m_txt[2]->setEnabled(true);
            m_txt[3]->setEnabled(true);
            if (bloccati)
                spostaFuoco(2);
            return 0;
        }
        const auto r = LeggiMovimento(percorsi().gsTabMovimenti, codice);
        if (!r)
            return rifiuta(1);
        m_modo = 2;
        CaricaMovimento(&*r);
        t->setEnabled(false);
        return 0;
    }
    case 2: {
        Sessione& se = sessione();
        se.gsMandato.clear();
        if (t->text().trimmed().isEmpty())
            return 0;
        const int clientePrima = se.glCliCodice;
        const RiempimentoLista r = m_pick->cointestatariMandato(t->text(), clientePrima);
        if (!r.ok || r.mandati == 0)
            return rifiuta(2);
        se.gsMandato = r.primoMandato;
        if (r.mandati > 1) {
            // The mandates to pick from are shown without the focus: keys
            // typed on (the box may have moved on by itself, full) go to the
            // box that has it, never into the list; the user moves into the
            // list with the Down arrow or a click. Shown once the focus has
            // settled, as entering a box hides the list.
            QTimer::singleShot(0, this, [this] {
                if (m_lista->count() > 0 && !m_pick->attiva())
                    m_pick->mostraSenzaFuoco();
            });
            return 0;
        }
        // One mandate: its full code, never the prefix typed.
        t->setText(r.primoMandato.trimmed());
        if (gesMovim()) {
            applicaCliente(r, clientePrima);
            m_lbCcli->setText(QString::number(se.glCliCodice));
            ProdottoMandato();
            spostaFuoco(m_txt[4]->isEnabled() ? 4 : 3);
        } else {
            const RigaListaMovimento& l = r.righe.first();
            se.glCliCodice = l.cliente;
            se.gCliente.CliRagsoc = l.nome;
            m_txt[3]->setText(l.nome);
            m_lbCcli->setText(QString::number(l.cliente));
            ProdottoMandato();
            m_campoCorrente = 3;
            CampoSuccessivo();
            spostaFuoco(m_campoCorrente);
        }
        return 0;
    }
    case 3: {
        Sessione& se = sessione();
        if (!gesMovim() || numeroIniziale(m_lbCcli->text()) != 0)
            return 0;
        se.glCliCodice = 0;
        if (t->text().trimmed().isEmpty())
            return 0;
        const RiempimentoLista r = m_pick->mandatiCliente(t->text(), m_txt[2]->text(), se.gsMandato);
        if (!r.ok)
            return rifiuta(3);
        if (!m_txt[2]->text().trimmed().isEmpty() && r.righe.size() != 1)
            return rifiuta(3);
        if (r.righe.isEmpty())
            return 0;
        const RigaListaMovimento& l = r.righe.first();
        se.gsMandato = l.mandato.trimmed();
        se.glCliCodice = l.cliente;
        se.gCliente.CliRagsoc = l.nome;
        t->setText(l.nome);
        m_lbCcli->setText(QString::number(l.cliente));
        return 0;
    }
    case 4: {
        if (t->text().trimmed().isEmpty())
            return 0;
        codiceLasciato(t, QStringLiteral("TabProdotti"), m_caricato ? m_caricato->prodotto : QString());
        const auto p = LeggiProdottoMovimento(t->text(), imp.gsCodEuro);
        if (!p)
            return rifiuta(4);
        // The product already read (loaded with the movement, or read when
        // typed) changes nothing when its box is left unchanged: a stored
        // movement keeps its currencies and rate.
        if (p->chiave == m_prodottoLetto)
            return 0;
        leggiProdotto(t->text());
        leggiTipoCategoria();
        return 0;
    }
    case 5: {
        if (t->text().trimmed().isEmpty())
            return gesMovim() ? 0 : rifiuta(5);
        codiceLasciato(t, QStringLiteral("TabCausali"), m_caricato ? m_caricato->campi.causale : QString());
        statoCore().gsNomeTabella = QStringLiteral("TabCausali");
        const auto c = CercaCodiceTabella(t->text(), 1);
        if (!c) {
            ChiudiTabella();
            return rifiuta(5);
        }
        m_cauDes->setText(c->descrizione);
        m_segnoCausale = grsTabella().text(QStringLiteral("Segno"));
        ChiudiTabella();
        return 0;
    }
    case 6: {
        if (t->text().trimmed().isEmpty()) {
            m_modDes->clear();
            return 0;
        }
        codiceLasciato(t, QStringLiteral("TabModalita"), m_caricato ? m_caricato->piano : m_pianoCaricato);
        statoCore().gsNomeTabella = QStringLiteral("TabModalita");
        const auto m = CercaCodiceTabella(t->text(), 1);
        ChiudiTabella();
        if (!m)
            return rifiuta(6);
        m_modDes->setText(m->descrizione);
        return 0;
    }
    case 7:
    case 8: {
        const int n = numeroIniziale(t->text());
        const int massimo = campo == 7 ? 31 : 12;
        return n >= 1 && n <= massimo ? 0 : rifiuta(campo);
    }
    case 9: {
        // The window applies to the date of the boxes, today when they do
        // not form one (the save refuses that).
        const int giorno = int(dayNumber(QDate::fromString(testoData(), QStringLiteral("dd/MM/yyyy"))));
        const bool polizza = prodottoVitaRivOBancaRete(m_txt[4]->text());
        const FinestraData verifica =
            VerificaDataMovimento(giorno, oggiGiorno(), polizza ? m_giorni.polizze : m_giorni.fondi);
        switch (verifica) {
        case FinestraData::Errata:
            return rifiuta(9);
        case FinestraData::Futura:
        case FinestraData::Vecchia: {
            // Enter answers No: back to the day, and a confirm that left the
            // year stores nothing on a date the user did not confirm.
            const bool futura = verifica == FinestraData::Futura;
            const bool si = MsgBox(futura ? QStringLiteral("DATA OLTRE L'ODIERNA: CONFERMI?")
                                          : QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"),
                                   vbYesNo + vbQuestion + vbDefaultButton2,
                                   titolo() + (futura ? QStringLiteral(" -DATA FUTURA")
                                                      : QStringLiteral(" -DATA VECCHIA")))
                            == vbYes;
            if (!si)
                segnaRifiuto();
            spostaFuoco(si ? 10 : 7);
            return 0;
        }
        case FinestraData::Valida:
            return 0;
        }
        return 0;
    }
    case 10: {
        // Blank, once the product's currency could not be proposed: the
        // save refuses it, never takes the euro for it.
        if (t->text().trimmed().isEmpty()) {
            m_lbCmb->setText(gesMovim() ? QStringLiteral(" ") : QString());
            return 0;
        }
        const QString moneta = t->text().trimmed();
        const int giorno = int(dayNumber(QDate::fromString(testoData(), QStringLiteral("dd/MM/yyyy"))));
        double cambio = 1;
        bool trovato = true;
        if (moneta != imp.gsCodEuro) {
            const Cambio c = CambioAllaData(moneta, double(giorno));
            cambio = c.valore;
            // A currency nobody knows, or one with no rate up to the day,
            // would be stored at the rate 1 the look-up falls back to.
            trovato = MonetaConosciuta(moneta, imp.gsCodEuro, imp.gsCodLire)
                      && (moneta == imp.gsCodLire || c.data != 99999);
        }
        if (gesMovim())
            m_lbCmb->setText(testoNumero(cambio));
        else
            m_lbCmb->setText(QStringLiteral("( ") + testoNumero(cambio) + QStringLiteral(" )"));
        return cambio == 0 || !trovato ? rifiuta(10) : 0;
    }
    case 11:
        return t->text().trimmed().isEmpty() || illeggibile(t) ? rifiuta(11) : 0;
    case 15:
    case 12:
    case 13:
        return illeggibile(t) && !tornataCaricata(t) ? rifiuta(campo) : 0;
    case 16:
    case 17:
        return illeggibile(t) || oltreCento(t) ? rifiuta(campo) : 0;
    case 14: {
        // Blank, once the product's currency could not be proposed: the
        // save refuses it.
        if (t->text().trimmed().isEmpty())
            return 0;
        if (!MonetaConosciuta(t->text(), imp.gsCodEuro, gesMovim() ? QString() : imp.gsCodLire))
            return rifiuta(14);
        if (!m_txt[15]->text().trimmed().isEmpty() && t->text().trimmed() == statoFinestre().gsTestoAttivo)
            return 0;
        // A currency with no rate up to the day gives none, never 1.
        return proponiCambio() ? 0 : rifiuta(14);
    }
    default:
        return 0;
    }
}

void EditorMovimento::applicaCliente(const RiempimentoLista& r, int clientePrima)
{
    // One mandate found with no client in hand decides the client; otherwise
    // the client in hand stays.
    Sessione& se = sessione();
    if (!r.ok || !r.clienteDeciso) {
        se.glCliCodice = clientePrima;
        return;
    }
    se.glCliCodice = r.cliente;
    se.gCliente.CliRagsoc = r.nomeCliente;
    m_txt[3]->setText(r.nomeCliente.trimmed());
    m_lbCcli->setText(QString::number(r.cliente));
    ProdottoMandato();
}

void EditorMovimento::lineaScelta(const SceltaLista& l)
{
    Sessione& se = sessione();
    m_occupato = true;
    se.gsMandato = gesMovim() ? l.mandato.trimmed() : l.mandato;
    se.glCliCodice = l.cliente;
    se.gCliente.CliRagsoc = l.nome;
    m_txt[2]->setText(l.mandato.trimmed());
    m_txt[3]->setText(l.nome);
    m_lbCcli->setText(QString::number(l.cliente));
    ProdottoMandato();
    if (!gesMovim())
        m_occupato = false;
    // Enter goes on past the client; a double click lands on the causal
    // (GesMovim) or back on the field in hand.
    if (m_sceltaDaTastiera) {
        m_campoCorrente = 3;
        CampoSuccessivo();
    } else if (gesMovim()) {
        m_campoCorrente = 5;
    }
    daiFuoco(m_campoCorrente);
}

void EditorMovimento::ProdottoMandato()
{
    QLineEdit* prodotto = m_txt[4];
    // The loaded movement's own mandate, its box left as loaded: the product
    // was read with the movement, whose currencies, rate and units stay as
    // stored.
    if (m_caricato && m_txt[2]->text().trimmed() == m_caricato->campi.mandato.trimmed()
        && prodotto->text() == m_caricato->prodotto)
        return;
    prodotto->setText(QStringLiteral(" "));
    prodotto->setEnabled(true);
    const auto m = LeggiMandatoMovimento(m_txt[2]->text());
    if (!m)
        return;
    prodotto->setText(m->prodotto.isEmpty() ? QStringLiteral(" ") : m->prodotto);
    if (!prodotto->text().trimmed().isEmpty())
        prodotto->setEnabled(false);
    if (LeggiProdottoMovimento(prodotto->text(), impostazioni().gsCodEuro)) {
        leggiProdotto(prodotto->text());
        leggiTipoCategoria();
        if (gesMovim())
            figureDalleFonti();
    }
}

QString EditorMovimento::monetaProposta() const
{
    const auto p = LeggiProdottoMovimento(m_txt[4]->text(), impostazioni().gsCodEuro);
    return p ? p->moneta.trimmed() : QString();
}

std::optional<double> EditorMovimento::cambioProposto(const QString& moneta) const
{
    const Impostazioni& imp = impostazioni();
    const QString m = moneta.trimmed();
    if (m.isEmpty())
        return std::nullopt;
    if (m == imp.gsCodEuro)
        return 1.0;
    const int giorno = int(dayNumber(QDate::fromString(testoData(), QStringLiteral("dd/MM/yyyy"))));
    const Cambio c = CambioAllaData(m, double(giorno));
    if (c.valore <= 0 || (m != imp.gsCodLire && c.data == 99999))
        return std::nullopt;
    return c.valore;
}

bool EditorMovimento::proponiCambio()
{
    const std::optional<double> r = cambioProposto(m_txt[14]->text());
    if (r)
        MostraCifra(m_txt[15], *r, formatNumber(*r, QStringLiteral("#0.000000")));
    else
        m_txt[15]->clear();
    return r.has_value();
}

void EditorMovimento::proponiSeVuota(int campo)
{
    if (campo != 10 && campo != 14 && campo != 15)
        return;
    QLineEdit* t = m_txt[size_t(campo)];
    if (!vuota(t))
        return;
    if (campo == 15) {
        proponiCambio();
        return;
    }
    // A currency box takes the product's currency; the unit value's, its
    // rate of the day with it.
    const QString moneta = monetaProposta();
    if (moneta.isEmpty())
        return;
    t->setText(moneta);
    // The rate goes with another currency; the same one back keeps its rate.
    if (campo == 14 && (moneta != statoFinestre().gsTestoAttivo || vuota(m_txt[15])))
        proponiCambio();
}

std::array<QLineEdit*, 5> EditorMovimento::caselleProposte() const
{
    return {m_txt[10], m_txt[14], m_txt[15], m_valQuote, m_numQuote};
}

void EditorMovimento::rifiutaCasella(int errore, QLineEdit* casella)
{
    // As for a numbered box: the box reached meanwhile is not entered, the
    // focus goes back.
    m_salta = true;
    ErroreMovimento(errore);
    m_ritorno = casella;
    spostaFuoco(casella);
}

void EditorMovimento::segnaRifiuto()
{
    m_rifiutoInSospeso = true;
    QTimer::singleShot(0, this, [this] { m_rifiutoInSospeso = false; });
}

QLineEdit* EditorMovimento::casellaDiErrore(int errore) const
{
    if (errore == kErroreValore)
        return m_valQuote;
    if (errore == kErroreQuote)
        return m_numQuote;
    return errore >= 1 && errore <= kUltimoCampo ? m_txt[size_t(errore)] : nullptr;
}

void EditorMovimento::ErroreMovimento(int errore)
{
    static const QHash<int, QString> testi{
        {1, QStringLiteral("MOVIMENTO INESISTENTE")},
        {2, QStringLiteral("MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'")},
        {3, QStringLiteral("CLIENTE NON ABBINATO AL MANDATO")},
        {4, QStringLiteral("PRODOTTO NON CODIFICATO")},
        {5, QStringLiteral("CAUSALE NON CODIFICATA")},
        {6, QStringLiteral("MODALITA' NON CODIFICATA")},
        {7, QStringLiteral("GIORNO ERRATO")},
        {8, QStringLiteral("MESE ERRATO")},
        {9, QStringLiteral("DATA MOVIMENTO ERRATA")},
        {10, QStringLiteral("MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO")},
        {11, QStringLiteral("IMPORTO ERRATO O NON INDICATO")},
        {14, QStringLiteral("MONETA DELL'INDICE ERRATA O SENZA CAMBIO")},
        // The save's own refusals of a text that is no number.
        {12, QStringLiteral("SPESE ERRATE")},
        {13, QStringLiteral("COMMISSIONI ERRATE")},
        {16, QStringLiteral("PERCENTUALE ERRATA")},
        {17, QStringLiteral("PERCENTUALE ERRATA")},
        // A text no reading of numbers fits, in the rate, the unit value
        // and the units.
        {15, QStringLiteral("CAMBIO ERRATO")},
        {kErroreValore, QStringLiteral("INDICE ERRATO")},
        {kErroreQuote, QStringLiteral("NUMERO QUOTE ERRATO")},
    };
    // A figure with a point before three digits where decimals take the
    // comma: the message asks for the comma.
    MsgBox(MessaggioCifra(casellaDiErrore(errore), testi.value(errore)), vbOKOnly + vbCritical,
           titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
    segnaRifiuto();
    m_giI = errore == 9 ? 7 : errore;
}

} // namespace vestra
