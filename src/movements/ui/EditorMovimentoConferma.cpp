// The movement editor's calendar and buttons: the checks before a save
// (every box again, however the confirm is given), the columns stored, the
// questions asked, and the save or deletion in each variant.
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EditorMovimentoComune.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/CodiciTabelle.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/db/Archivi.h"
#include "core/lookups/Indici.h"
#include "core/ui/Riprova.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "movements/ElencoProdotti.h"
#include "movements/ScritturaMovimenti.h"
#include "platform/db/Database.h"
#include "platform/ui/CasellaInMano.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

using namespace editore;

namespace {

// The modality as its box's check leaves it: the stored key it names (a
// stored key kept as loaded), so another shape is another modality.
bool stessaModalita(const QString& a, const QString& b)
{
    return a == b || (a.trimmed().isEmpty() && b.trimmed().isEmpty());
}

} // namespace

// ---- Calendar and buttons -----------------------------------------------------------

void EditorMovimento::cmdDataClick()
{
    const QString entrata = testoData();
    sessione().gdtData = dayNumber(QDate::fromString(entrata, QStringLiteral("dd/MM/yyyy")));
    m_periodo.imposta(kPeriodoDataSemplice);
    calendario()(this);
    const double scelto = sessione().gdtData;
    if (scelto > 0) {
        m_occupato = true;
        m_txt[7]->setText(GiornoDueCifre(scelto));
        m_txt[8]->setText(MeseDueCifre(scelto));
        m_txt[9]->setText(AnnoQuattroCifre(scelto));
        m_occupato = false;
    }
    // The day is a source of the unit value and of the units: picked, it
    // goes the road a typed day goes.
    if (testoData() != entrata)
        figureDalleFonti();
}

void EditorMovimento::azionePulsante(int indice)
{
    const bool conferma = gesMovim() ? indice == 0 : indice == 1 || indice == 2;
    if (conferma) {
        // The box left for the button was just refused and the focus is on
        // its way back to it: that refusal stands for the confirm.
        if (m_rifiutoInSospeso)
            return;
        if (!lasciaCasellaInMano())
            return;
    }
    if (gesMovim())
        m_txt[1]->setEnabled(true);
    statoFinestre().gfCampoGestito = true;
    try {
        if (gesMovim()) {
            switch (indice) {
            case 0:
                confermaGesMovim();
                break;
            case 1:   // &USCITA
                reject();
                break;
            case 2:   // &ANNULLA
                PulisciMovimento();
                daiFuoco(1);
                break;
            case 3:
                eliminaGesMovim();
                break;
            default:
                break;
            }
            return;
        }
        std::optional<int> giorno;
        if (indice == 1 || indice == 2) {
            giorno = controlliSalvataggio();
            if (!giorno)
                return;
        }
        bool numerico = false;
        const int codice = m_txt[1]->text().trimmed().toInt(&numerico);
        sessione().glMovimento = numerico ? codice : 0;
        switch (indice) {
        case 0:   // &USCITA
            reject();
            break;
        case 1:
            salvaSimulato(*giorno);
            break;
        case 2:
            confermaReale(*giorno);
            break;
        case 3:
            eliminaSimulato();
            break;
        case 4:
            eliminaReale();
            break;
        default:
            break;
        }
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
    }
}

std::optional<int> EditorMovimento::controlliSalvataggio()
{
    static const char* const mancanti[] = {"INDICARE IL MANDATO ", "INDICARE IL CLIENTE", "INDICARE IL PRODOTTO",
                                           "INDICARE LA CAUSALE"};
    for (int i = 2; i <= 5; ++i) {
        if (m_txt[size_t(i)]->text().trimmed().isEmpty()) {
            MsgBox(QString::fromLatin1(mancanti[i - 2]), vbOKOnly + vbExclamation,
                   titolo() + QStringLiteral(" -DATI ASSENTI"));
            daiFuoco(i);
            return std::nullopt;
        }
    }
    // Every box is checked again as leaving it checks it: a confirm from the
    // keyboard leaves no box, and a box refused on leaving may have been
    // passed by a click elsewhere, or skipped after a look-up that found
    // nothing. Nothing is stored past the first refusal.
    if (gesMovim()) {
        if (!LeggiMandatoMovimento(m_txt[2]->text())) {
            rifiutaAlSalvataggio(2, m_txt[2]);
            return std::nullopt;
        }
        if (!TitolareDelMandato(m_txt[2]->text(), sessione().glCliCodice)) {
            rifiutaAlSalvataggio(3, m_txt[3]);
            return std::nullopt;
        }
    }
    const Impostazioni& imp = impostazioni();
    if (!LeggiProdottoMovimento(m_txt[4]->text(), imp.gsCodEuro)) {
        rifiutaAlSalvataggio(4, m_txt[4]);
        return std::nullopt;
    }
    for (int campo : {5, 6, 7, 8}) {
        if (const int errore = ControllaCampoMovimento(campo)) {
            rifiutaAlSalvataggio(errore, m_txt[size_t(campo)]);
            return std::nullopt;
        }
    }
    const auto dataMov = DataDaCampi(m_txt[7]->text(), m_txt[8]->text(), m_txt[9]->text());
    if (!dataMov) {
        MsgBox(QStringLiteral("DATA MOVIMENTO ERRATA"), vbOKOnly + vbExclamation,
               titolo() + QStringLiteral(" -DATI ERRATI"));
        daiFuoco(7);
        return std::nullopt;
    }
    const int giorno = int(dayNumber(*dataMov));
    // The date window holds at the save too: the day or the month may have
    // been changed after the year was checked.
    const bool polizza = prodottoVitaRivOBancaRete(m_txt[4]->text());
    if (VerificaDataMovimento(giorno, oggiGiorno(), polizza ? m_giorni.polizze : m_giorni.fondi)
        == FinestraData::Errata) {
        rifiutaAlSalvataggio(9, m_txt[7]);
        return std::nullopt;
    }
    if (const int errore = casellaErrata()) {
        rifiutaAlSalvataggio(errore, casellaDiErrore(errore));
        return std::nullopt;
    }
    return giorno;
}

int EditorMovimento::casellaErrata()
{
    const Impostazioni& imp = impostazioni();
    // A blank currency is refused, never taken as the euro.
    if (vuota(m_txt[10]))
        return 10;
    for (int campo : {10, 11}) {
        if (const int errore = ControllaCampoMovimento(campo))
            return errore;
    }
    for (const auto& [errore, casella] : std::initializer_list<std::pair<int, QLineEdit*>>{
             {12, m_txt[12]}, {13, m_txt[13]}}) {
        if (illeggibile(casella))
            return errore;
    }
    const QString monetaIndice = m_txt[14]->text().trimmed();
    if (vuota(m_txt[14]))
        return 14;
    if (!monetaIndice.isEmpty()
        && !MonetaConosciuta(monetaIndice, imp.gsCodEuro, gesMovim() ? QString() : imp.gsCodLire))
        return 14;
    for (const auto& [errore, casella] : std::initializer_list<std::pair<int, QLineEdit*>>{
             {15, m_txt[15]}, {kErroreValore, m_valQuote}, {kErroreQuote, m_numQuote}}) {
        if (senzaCifra(casella) && !tornataCaricata(casella))
            return errore;
    }
    for (int campo : {16, 17}) {
        if (ControllaCampoMovimento(campo))
            return campo;
    }
    return 0;
}

void EditorMovimento::rifiutaAlSalvataggio(int errore, QLineEdit* casella)
{
    ErroreMovimento(errore);
    // Leaving the box in hand for the refused one runs no check; the refused
    // box, reached or already in hand, is checked again when it is left.
    if (casella->isEnabled() && !casella->hasFocus())
        casella->setFocus(Qt::OtherFocusReason);
    m_giI = 0;
}

bool EditorMovimento::lasciaCasellaInMano()
{
    // A confirm from the keyboard (Alt+C) leaves the box in hand as a click
    // on the button would: its check and what follows from it (the units
    // recomputed, a question on the date) run first.
    return LasciaCasellaInMano(this, [this](QWidget* f) {
        if (indiceCampo(f) < 1 && f != m_valQuote && f != m_numQuote)
            return true;
        QFocusEvent uscita(QEvent::FocusOut, Qt::OtherFocusReason);
        m_uscitaPerConferma = true;
        eventFilter(f, &uscita);
        m_uscitaPerConferma = false;
        const bool rifiutata = m_rifiutoInSospeso;
        // The box stays in hand: it is entered again, as when the focus
        // comes back to a refused box.
        m_salta = false;
        if (focusWidget() == f) {
            QFocusEvent entrata(QEvent::FocusIn, Qt::OtherFocusReason);
            eventFilter(f, &entrata);
        }
        return !rifiutata;
    });
}

bool EditorMovimento::uscitaVersoConferma(Qt::FocusReason motivo) const
{
    if (m_uscitaPerConferma)
        return true;
    // A click gives the button the focus before the box hears it is left.
    const QWidget* verso = QApplication::focusWidget();
    if (motivo != Qt::MouseFocusReason || !verso)
        return false;
    const auto conferma = [this](int i) { return i < int(m_cmd.size()) ? m_cmd[size_t(i)] : nullptr; };
    if (gesMovim())
        return verso == conferma(0);
    return verso == conferma(1) || verso == conferma(2);
}

bool EditorMovimento::vuota(const QLineEdit* t)
{
    return t->isEnabled() && t->text().trimmed().isEmpty();
}

CampiMovimento EditorMovimento::campi(int giorno) const
{
    CampiMovimento c;
    c.mandato = m_txt[2]->text();
    c.causale = m_txt[5]->text();
    c.data = giorno;
    c.quote = m_quote;
    c.monetaImporto = m_txt[10]->text();
    // A box the user did not change gives its stored figure to its last
    // digit; a changed one its text as typed.
    c.importo = CifraCasella(m_txt[11]);
    c.spese = CifraCasella(m_txt[12]);
    c.commissioni = CifraCasella(m_txt[13]);
    c.monetaIndice = m_txt[14]->text();
    c.valoreQuota = CifraCasella(m_valQuote);
    c.cambioIndice = CifraCasella(m_txt[15]);
    c.perc1 = CifraCasella(m_txt[16]);
    c.perc2 = CifraCasella(m_txt[17]);
    c.quoteFisse = m_tipoCategoria == QLatin1String("S");
    c.extra = m_check1->isChecked();
    return c;
}

void EditorMovimento::ricordaCaricato(const RigaMovimento& r)
{
    MovimentoCaricato m;
    m.campi = campi(r.data);
    m.colonne = r.salvate;
    m.prodotto = m_txt[4]->text();
    m.piano = m_txt[6]->text();
    m_caricato = m;
    ricordaFigure();
}

std::optional<ColonneMovimento> EditorMovimento::colonne(int giorno)
{
    const ColonneCalcolate r = CalcolaColonne(campi(giorno), m_caricato ? &*m_caricato : nullptr);
    if (!r.colonne) {
        ErroreMovimento(r.campoErrato);
        daiFuoco(r.campoErrato);
    }
    return r.colonne;
}

bool EditorMovimento::domandaDuplicato(int giorno, int codice)
{
    if (!prodottoVitaRiv(m_txt[4]->text())
        || !MovimentoGiaEsistente(m_txt[2]->text(), giorno, codice))
        return true;
    if (MsgBox(QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -DATI ERRATI"))
        == vbYes)
        return true;
    daiFuoco(7);
    return false;
}

void EditorMovimento::domandaExtra(bool chiedi)
{
    if (!chiedi || m_check1->isChecked() || m_tipoCategoria == QLatin1String("S"))
        return;
    // The answer Enter gives keeps the movement as it is.
    if (MsgBox(QStringLiteral("MOVIMENTO DA NON CANCELLARE\nIN CASO DI INTEGRAZIONE DATI?"),
               vbYesNo + vbQuestion + vbDefaultButton2, titolo() + QStringLiteral(" -MOVIMENTO EXTRA"))
        == vbYes)
        m_check1->setChecked(true);
}

bool EditorMovimento::mostraEsito(const Esito& e)
{
    if (e)
        return true;
    MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
    return false;
}

void EditorMovimento::confermaGesMovim()
{
    const std::optional<int> giorno = controlliSalvataggio();
    if (!giorno)
        return;
    const std::optional<ColonneMovimento> c = colonne(*giorno);
    if (!c)
        return;
    const int codice = m_txt[1]->text().trimmed().toInt();
    if (!domandaDuplicato(*giorno, codice))
        return;
    domandaExtra(true);
    SalvataggioGesMovim s;
    s.codice = codice;
    // Again with the answer on Extra, which the type depends on.
    s.colonne = colonne(*giorno).value_or(*c);
    s.prodotto = m_txt[4]->text();
    // An untouched modality stays as stored, however its box pads it.
    s.piano = m_caricato && stessaModalita(m_txt[6]->text(), m_caricato->piano) ? m_caricato->piano
                                                                               : m_txt[6]->text();
    s.extra = m_check1->isChecked();
    s.tipoCaricato = m_ltipo->isHidden() ? QStringLiteral(" ") : m_ltipo->text();
    s.cliente = sessione().glCliCodice;
    s.caricato = m_caricato;
    const EsitoScrittura r = SalvaGesMovim(s);
    if (!mostraEsito(r.esito))
        return;
    m_modo = r.nuovo ? 1 : 2;
    m_txt[1]->setText(QString::number(r.codice));
    if (m_apertoSuMovimento) {
        sessione().gyRicalcola = 1;
        accept();
        return;
    }
    if (r.nuovo)
        MsgBox(QStringLiteral("MOVIMENTO INSERITO COL CODICE ") + QString::number(r.codice), vbOKOnly, titolo());
    PulisciMovimento();
    daiFuoco(m_campoCorrente);
}

void EditorMovimento::eliminaGesMovim()
{
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    const int codice = m_txt[1]->text().trimmed().toInt();
    if (!mostraEsito(cancella(codice, QString(), false)))
        return;
    if (m_apertoSuMovimento) {
        sessione().gyRicalcola = 1;
        accept();
        return;
    }
    PulisciMovimento();
    daiFuoco(m_campoCorrente);
}

Esito EditorMovimento::cancella(int codice, const QString& archivio, bool mandatoRifilato)
{
    const CancellazionePrevista p = PreparaCancellazione(codice);
    bool ancheMandato = false;
    if (p.trovato && p.ultimo) {
        const QString mandato = mandatoRifilato ? p.mandato.trimmed() : p.mandato;
        ancheMandato = MsgBox(QStringLiteral("NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  ")
                                  + mandato,
                              vbYesNo + vbQuestion, titolo() + QStringLiteral(" -ELIMINAZIONE"))
                       == vbYes;
    }
    return CancellaMovimento(codice, ancheMandato, archivio);
}

void EditorMovimento::confermaReale(int giorno)
{
    Sessione& se = sessione();
    const int codice = se.glMovimento;
    const bool reale = codice < kPrimoSimulato;
    if (MsgBox(reale ? QStringLiteral("CONFERMI IL MOVIMENTO REALE")
                     : QStringLiteral("CONFERMI IL MOVIMENTO REALE DAL SIMULATO"),
               vbYesNo + vbQuestion, titolo() + QStringLiteral(" -MOV. REALE"))
        != vbYes) {
        daiFuoco(5);
        return;
    }
    if (!RiprovaApertura([] { return ApriMovimenti(); })) {
        reject();
        return;
    }
    se.gyRicalcola = 1;
    const std::optional<ColonneMovimento> c = colonne(giorno);
    if (!c)
        return;
    const bool esistente = codice > 0 && LeggiMovimento(percorsi().gsTabMovimenti, codice).has_value();
    if (!esistente && !domandaDuplicato(giorno, codice))
        return;
    domandaExtra(m_tipoCaricato != QLatin1String("K"));
    SalvataggioReale s;
    s.codice = codice;
    s.colonne = colonne(giorno).value_or(*c);
    s.extra = m_check1->isChecked();
    s.tipoCaricato = m_tipoCaricato;
    s.cliente = se.glCliCodice;
    s.copia = reale && (prodottoVitaRivOBancaRete(se.gsProdotto) || giorno <= se.glDataA);
    s.archivio = se.gsTabMovLavoro;
    if (!stessaModalita(m_txt[6]->text(), m_pianoCaricato))
        s.piano = m_txt[6]->text().trimmed().isEmpty() ? QString() : m_txt[6]->text();
    const EsitoScrittura r = SalvaReale(s);
    ChiudiMovimenti();
    if (!mostraEsito(r.esito))
        return;
    se.glMovimento = r.codice;
    m_txt[1]->setText(QString::number(r.codice));
    accept();
}

void EditorMovimento::eliminaReale()
{
    sessione().gyRicalcola = 1;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    if (!RiprovaApertura([] { return ApriMovimenti(); })) {
        reject();
        return;
    }
    const Esito e = cancella(sessione().glMovimento, sessione().gsTabMovLavoro, true);
    ChiudiMovimenti();
    if (mostraEsito(e))
        accept();
}

void EditorMovimento::salvaSimulato(int giorno)
{
    // The modality is the mandate's, and a simulation keeps none: a changed
    // one would be lost without a word. Only the real confirm writes it.
    if (!stessaModalita(m_txt[6]->text(), m_pianoCaricato)) {
        MsgBox(QStringLiteral("LA MODALITA' SI MEMORIZZA SOLO CON LA CONFERMA DEI MOVIMENTI REALI"),
               vbOKOnly + vbExclamation, titolo() + QStringLiteral(" -MODALITA'"));
        daiFuoco(6);
        return;
    }
    sessione().gyRicalcola = 1;
    const std::optional<ColonneMovimento> c = colonne(giorno);
    if (!c)
        return;
    const EsitoScrittura r = SalvaSimulato(sessione().gsTabMovLavoro, sessione().glMovimento, *c);
    if (!mostraEsito(r.esito))
        return;
    sessione().glMovimento = r.codice;
    m_txt[1]->setText(QString::number(r.codice));
    accept();
}

void EditorMovimento::eliminaSimulato()
{
    sessione().gyRicalcola = 1;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    if (mostraEsito(CancellaSimulato(sessione().gsTabMovLavoro, sessione().glMovimento)))
        accept();
}

} // namespace vestra
