/*
 * Opens, clears and loads either of the two movement editors and takes them down again. exec runs
 * prepara, which opens the tables, sizes the window, empties the boxes with PulisciMovimento and
 * then loads: GesMovim by checking the session's movement code, AggMovCl through caricaDaSessione.
 * Stored rows reach the boxes through caricaRiga, after which ricordaCaricato notes what was
 * loaded. The session carries client, mandate, product and movement code into the load, so the
 * clearing has to come before it. While the window writes its own boxes, m_occupato is held true.
 */
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EditorMovimentoComune.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <utility>

#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/ui/CasellaCodice.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/Formati.h"
#include "core/lookups/Indici.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/Riprova.h"
#include "core/ui/kit/Kit.h"
#include "movements/ElencoProdotti.h"
#include "movements/ScritturaMovimenti.h"
#include "movements/ui/HooksMovimenti.h"
#include "movements/ui/ListeMovimento.h"
#include "platform/db/Database.h"
#include "platform/ui/CaselleCifra.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/ui/Datario.h"

#include "movements/ui/ChkMov.h"

namespace vestra {

HooksMovimenti& hooksMovimenti()
{
    static HooksMovimenti h;
    return h;
}

namespace editore {

// Returned by reference to a static, so one replacement serves every editor until it is set again.
std::function<long(QWidget*)>& ricercaMovimento()
{
    static std::function<long(QWidget*)> f = [](QWidget* w) { return ChkMov::Cerca(w); };
    return f;
}

std::function<void(QWidget*)>& calendario()
{
    static std::function<void(QWidget*)> f = [](QWidget* w) { Datario::mostra(w); };
    return f;
}

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

void sfondo(QWidget* w, int numero)
{
    // Text boxes paint their background from Base, labels and frames from Window, so both roles
    // are set; without the automatic fill a plain child widget would stay transparent.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ColoreDaNumero(numero));
    p.setColor(QPalette::Window, ColoreDaNumero(numero));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

bool illeggibile(const QLineEdit* t)
{
    return RifiutoCasella(t) != RifiutoCifra::Nessuno;
}

bool senzaCifra(const QLineEdit* t)
{
    // A blank box counts as lacking its figure only while it is enabled, but a text that
    // RifiutoCasella refuses counts even in a disabled one.
    return (t->isEnabled() && t->text().trimmed().isEmpty()) || illeggibile(t);
}

QString testoNumero(double v)
{
    // Up to 15 significant digits with the Italian decimal comma and no trailing zeros: 1.25 gives
    // "1,25" and 1.0 gives "1".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'g', 15);
}

} // namespace editore

using namespace editore;

void EditorMovimento::impostaRicercaMovimento(std::function<long(QWidget*)> f)
{
    // An empty function puts the default search back, so the holder never ends up without a target
    // to call.
    ricercaMovimento() = f ? std::move(f) : [](QWidget* w) { return ChkMov::Cerca(w); };
}

void EditorMovimento::impostaCalendario(std::function<void(QWidget*)> f)
{
    calendario() = f ? std::move(f) : [](QWidget* w) { Datario::mostra(w); };
}

EditorMovimento::EditorMovimento(VarianteEditor variante, QWidget* parent)
    : QDialog(parent), m_var(variante)
{
    costruisci();
}

GesMovim::GesMovim(QWidget* parent) : EditorMovimento(VarianteEditor::GesMovim, parent) {}
AggMovCl::AggMovCl(QWidget* parent) : EditorMovimento(VarianteEditor::AggMovCl, parent) {}

// ---- Load and unload ------------------------------------------------------------

bool EditorMovimento::apriTabelle()
{
    if (gesMovim()) {
        if (!RiprovaApertura([] { return ApriMovimenti(); }))
            return false;
    } else {
        // The simulated archive: a work table of the known names.
        for (;;) {
            // The name is read again at each turn, so a retry sees a change made to the session
            // meanwhile. Its form is checked before hasTable, and the same check then picks which
            // of the two messages is shown.
            const QString nome = sessione().gsTabMovLavoro;
            if (TabellaMovLavoroValida(nome) && db().hasTable(nome))
                break;
            const QString errore = TabellaMovLavoroValida(nome)
                                       ? QStringLiteral("Tabella '%1' inesistente").arg(nome)
                                       : QStringLiteral("Nome di tabella non valido: '%1'").arg(nome);
            if (MsgBox(errore, vbRetryCancel + vbExclamation,
                       QStringLiteral("ERRORE IN APERTURA ARCHIVIO MOVIMENTI SIMULATI")) != vbRetry)
                return false;
        }
    }
    // Both variants need the co-holder and mandate tables. A refusal here can leave earlier tables
    // open; for GesMovim prepara closes them.
    if (!RiprovaApertura([] { return ApriCointestatari(); }))
        return false;
    if (!RiprovaApertura([] { return ApriMandati(); }))
        return false;
    return true;
}

void EditorMovimento::chiudiTabelle()
{
    // Makes a second call harmless: the flag is set only after every table opened, and is dropped
    // before closing. For AggMovCl dropping the flag is all that happens.
    if (!m_tabelleAperte)
        return;
    m_tabelleAperte = false;
    if (gesMovim()) {
        ChiudiMovimenti();
        ChiudiCointestatari();
        ChiudiMandati();
    }
}

bool EditorMovimento::prepara()
{
    // The load runs once. A later call, such as exec after an explicit prepara, gets the first
    // outcome back, and a failed load is not tried again.
    if (m_preparato)
        return m_pronto;
    m_preparato = true;
    sessione().gyRicalcola = 0;
    if (!apriTabelle()) {
        // Nothing is loaded: the window does not open on closed tables.
        if (gesMovim()) {
            // Closed directly, because m_tabelleAperte is still false here and chiudiTabelle would
            // return without closing.
            ChiudiMovimenti();
            ChiudiCointestatari();
            ChiudiMandati();
        }
        return false;
    }
    m_tabelleAperte = true;
    if (gesMovim())
        RipristinaFinestra(this, true);
    else
        CentraForm(this);
    m_periodo.imposta(kPeriodoDataSemplice);
    if (gesMovim())
        setWindowTitle(QStringLiteral("GESTIONE MOVIMENTI"));
    // The mandate box is made as wide as its code plus one character, at 120 twips each: 10 digits
    // give 11 * 120 = 1320 twips. From 255 up the box keeps its built size and length.
    const int cifre = impostazioni().gyCifreMandato2;
    if (cifre < 255) {
        m_txt[2]->resize(twipsToPx((cifre + 1) * 120), m_txt[2]->height());
        m_txt[2]->setMaxLength(cifre);
    }
    m_monetaProdotto = impostazioni().gsCodEuro;
    m_giorni = GiorniFinestraDaIni();
    ImpostaFiltriCampi();
    // The pick list reaches down to the buttons.
    if (gesMovim())
        m_lista->resize(m_lista->width(), m_cmd[0]->y() - m_lista->y());
    else
        m_lista->resize(m_lista->width(), m_picture2->y() + m_cmd[2]->y() - m_lista->y());
    // Has to precede the load, since it empties every box. In GesMovim it also clears the
    // session's mandate and client but leaves glMovimento, which is read just below; in AggMovCl
    // the session is left alone, as caricaDaSessione still needs it.
    PulisciMovimento();

    try {
        if (gesMovim()) {
            // Zero or a negative code opens an empty window; from 1 up the window opens on that
            // movement.
            const int codice = sessione().glMovimento;
            if (codice < 1) {
                m_apertoSuMovimento = false;
                m_cmd[2]->show();
                m_cmd[3]->hide();
            } else {
                m_apertoSuMovimento = true;
                m_occupato = true;
                m_txt[1]->setText(QString::number(codice));
                // The code goes through the same check as one typed by the user. The error, if
                // any, is shown only once m_occupato is false again.
                const int esito = ControllaCampoMovimento(1);
                m_occupato = false;
                if (esito > 0)
                    ErroreMovimento(esito);
                // Set after the check because CaricaMovimento shows both buttons. Boxes 2 and 3
                // are locked so that the movement stays with its mandate and client.
                m_cmd[2]->hide();
                m_cmd[3]->show();
                m_txt[2]->setEnabled(false);
                m_txt[3]->setEnabled(false);
            }
        } else {
            if (sessione().gfMovDaMandato)
                m_picture1->hide();
            m_occupato = true;
            caricaDaSessione();
            m_occupato = false;
        }
    } catch (const ErroreDati& e) {
        // The throw may have come while the flag was raised, so it is lowered here. The tables are
        // closed here too, since exec returns before its own chiudiTabelle when prepara fails;
        // m_pronto stays false.
        m_occupato = false;
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        chiudiTabelle();
        return false;
    }
    m_pronto = true;
    return true;
}

int EditorMovimento::exec()
{
    if (!prepara())
        return QDialog::Rejected;
    const int r = QDialog::exec();
    chiudiTabelle();
    return r;
}

void EditorMovimento::showEvent(QShowEvent* e)
{
    m_primoFuoco = true;
    QDialog::showEvent(e);
    if (!gesMovim()) {
        // Each activation: nothing recomputed yet, not from a real movement.
        sessione().gyRicalcola = 0;
        m_daReale = false;
    }
}

// ---- Clearing and loading -------------------------------------------------------------

void EditorMovimento::PulisciMovimento()
{
    m_modo = 0;
    // Raised for the whole clearing and lowered at the end whatever it was before, so a caller
    // that wants it held must raise it after this call, as prepara does.
    m_occupato = true;
    m_salta = false;
    m_campoCorrente = 1;
    m_giI = 0;
    m_check1->setChecked(false);
    if (gesMovim())
        m_ltipo->hide();
    // After the two loops below, only boxes 3, 4, 5, 11, 12, 13 and 15 to 17 still hold the single
    // blank.
    for (int i = 1; i <= kUltimoCampo; ++i)
        m_txt[size_t(i)]->setText(QStringLiteral(" "));
    // No date is proposed: the three boxes start empty.
    for (int i : {7, 8, 9})
        m_txt[size_t(i)]->clear();
    // The code boxes too (movement code, mandate, modality, the two
    // currencies): a blank kept before a code typed after a click would fill
    // the box one character early, leave it on a prefix and send the code's
    // last character on to the next box.
    for (int i : {1, 2, 6, 10, 14})
        m_txt[size_t(i)]->clear();
    m_lbCcli->clear();
    for (QLineEdit* t : {m_merDes, m_cauDes, m_modDes, m_numQuote, m_valQuote})
        t->clear();
    m_lbCmb->setText(gesMovim() ? QStringLiteral(" ") : QString());
    m_lista->clear();
    m_pick->nascondi();
    m_quote = 0;
    // With no loaded movement and no loaded figures kept, what is typed next is treated as a new
    // movement.
    m_caricato.reset();
    m_indiciMancanti.clear();
    m_valoreDigitato.clear();
    m_prodottoLetto.clear();
    m_figureCaricate.reset();
    m_ritorno = nullptr;
    if (gesMovim()) {
        sessione().gsMandato.clear();
        sessione().glCliCodice = 0;
        m_cmd[2]->hide();
        m_cmd[3]->hide();
        for (QWidget* w : {static_cast<QWidget*>(m_lbIndice), static_cast<QWidget*>(m_lbQuote)})
            w->setEnabled(true);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_numQuote), static_cast<QWidget*>(m_valQuote),
                       static_cast<QWidget*>(m_txt[14]), static_cast<QWidget*>(m_txt[15])})
        w->setEnabled(true);
    // Taken once the boxes are empty, so that figureDalleFonti finds a change only when a source
    // really moves from this state.
    m_fontiInPasso = fonti();
    m_occupato = false;
}

void EditorMovimento::caricaRiga(const RigaMovimento& r)
{
    const Impostazioni& imp = impostazioni();
    const QString euro = imp.gsCodEuro;
    // Causal: description and sign.
    // Each code is shown as the movement names it, with the row it names.
    MettiChiave(m_txt[5], r.causale);
    m_cauDes->clear();
    // GesMovim skips the look-up for a blank causal, while AggMovCl looks up even a blank one.
    if (!r.causale.trimmed().isEmpty() || !gesMovim()) {
        // gsNomeTabella names the table CercaCodiceTabella works on, so it is set before each
        // look-up. The sign is read from the current row while the table is still open.
        statoCore().gsNomeTabella = QStringLiteral("TabCausali");
        const auto c = CercaCodiceTabella(r.causale, 1);
        if (c) {
            m_cauDes->setText(c->descrizione);
            m_segnoCausale = grsTabella().text(QStringLiteral("Segno"));
        }
        ChiudiTabella();
    }
    statoCore().gsNomeTabella = QStringLiteral("TabModalita");
    // The modality comes from box 6 and not from the row, so callers must fill that box before
    // calling caricaRiga.
    const auto mod = CercaCodiceTabella(m_txt[6]->text(), 1);
    m_modDes->setText(mod ? mod->descrizione : QString());
    ChiudiTabella();

    if (r.data > 0) {
        m_txt[7]->setText(GiornoDueCifre(double(r.data)));
        m_txt[8]->setText(MeseDueCifre(double(r.data)));
        m_txt[9]->setText(AnnoQuattroCifre(double(r.data)));
    } else {
        for (int i : {7, 8, 9})
            m_txt[size_t(i)]->clear();
    }
    // A movement without a currency is shown in euro. The box is filled first because the amount,
    // fees and commissions are formatted by its currency.
    m_txt[10]->setText(r.monetaImp ? *r.monetaImp : euro);
    const QString moneta = m_txt[10]->text();
    // Stored figures are shown whole, however long their text.
    MostraCifra(m_txt[11], r.importoMon, FormattaNumeroGrande(moneta, r.importoMon, QStringLiteral("0")));
    MostraCifra(m_txt[12], r.spese, FormattaNumeroGrande(moneta, r.spese, QStringLiteral("0")));
    MostraCifra(m_txt[13], r.commissioni, FormattaNumeroGrande(moneta, r.commissioni, QStringLiteral("0")));
    m_txt[14]->setText(r.monetaInd ? *r.monetaInd : euro);
    // A missing rate counts as 1, which leaves amounts unconverted.
    const double cambio = r.indiceCmb ? *r.indiceCmb : 1.0;
    MostraCifra(m_txt[15], cambio, testoNumero(cambio));
    MostraCifra(m_txt[16], r.perc1, testoNumero(r.perc1));
    MostraCifra(m_txt[17], r.perc2, testoNumero(r.perc2));
    CalcolaFee();
    // m_quote keeps the stored units in full, whereas an enabled units box shows three decimals.
    // Box 14 is already filled, as the disabled format depends on it.
    m_quote = r.quote;
    mostraQuote(r.quote);
    mostraValore(r.indiceMon);
}

void EditorMovimento::mostraQuote(double quote)
{
    // An enabled box gets a plain three-decimal figure for typing; a disabled one is formatted by
    // the currency in box 14, which must therefore be current.
    MostraCifra(m_numQuote, quote,
                m_numQuote->isEnabled() ? formatNumber(quote, QStringLiteral("#0.000"))
                                        : FormattaNumeroGrande(m_txt[14]->text(), quote, QStringLiteral("0")));
}

void EditorMovimento::mostraValore(double valore)
{
    MostraCifra(m_valQuote, valore,
                m_valQuote->isEnabled() ? formatNumber(valore, impostazioni().gsFormatoImporti)
                                        : FormattaNumeroGrande(m_txt[14]->text(), valore, QStringLiteral("0")));
}

void EditorMovimento::CaricaMovimento(const RigaMovimento* riga)
{
    if (!riga)
        return;
    const RigaMovimento& r = *riga;
    m_salta = false;
    m_campoCorrente = 1;
    // Type: Extra ticked and the letter shown for any type but " ".
    m_ltipo->setText(r.tipo);
    const bool extra = r.tipo != QLatin1String(" ");
    m_check1->setChecked(extra);
    m_ltipo->setVisible(extra);
    m_txt[10]->setText(r.monetaImp.value_or(QStringLiteral(" ")));
    m_txt[14]->setText(r.monetaInd.value_or(QStringLiteral(" ")));
    m_txt[2]->setText(r.mandato.trimmed());
    // The client shown is the mandate's first holder.
    if (const auto t = PrimoTitolareMandato(r.mandato)) {
        sessione().gsMandato = r.mandato.trimmed();
        sessione().glCliCodice = t->cliente;
        sessione().gCliente.CliRagsoc = t->nome;
    }
    m_txt[3]->setText(sessione().gCliente.CliRagsoc.trimmed());
    m_lbCcli->setText(QString::number(sessione().glCliCodice));
    // Product and modality belong to the mandate, not to the movement row. They are set before
    // caricaRiga, which looks up the modality's description from box 6.
    if (const auto m = LeggiMandatoMovimento(r.mandato)) {
        MettiChiave(m_txt[4], m->prodotto);
        MettiChiave(m_txt[6], m->piano);
    }
    // Comes before caricaRiga, so that the currencies, rate and figures finally shown are those
    // stored with the movement.
    leggiProdotto(m_txt[4]->text());
    leggiTipoCategoria();
    caricaRiga(r);
    // Comes last because it records the boxes as the load left them; a box written afterwards
    // would look like a change by the user.
    ricordaCaricato(r);
    m_cmd[2]->show();
    m_cmd[3]->show();
}

void EditorMovimento::caricaDaSessione()
{
    Sessione& s = sessione();
    const QString titoloFinestra =
        s.gfMovDaMandato ? QStringLiteral("MOVIMENTI REALI") : QStringLiteral("MOVIMENTI SIMULATI");
    // Code and mandate can be typed only for a new movement, which the session marks with code 0.
    m_txt[1]->setEnabled(s.glMovimento == 0);
    m_txt[2]->setEnabled(s.glMovimento == 0);
    m_salta = false;
    m_tipoCaricato = QStringLiteral(" ");
    m_txt[1]->setText(QString::number(s.glMovimento));
    m_txt[2]->setText(s.gsMandato.trimmed());
    const QString nome = NomeClienteMovimento(s.glCliCodice);
    s.gCliente.CliRagsoc = nome;
    m_txt[3]->setText(nome);
    m_lbCcli->setText(QString::number(s.glCliCodice));
    MettiChiave(m_txt[4], s.gsProdotto);
    // The modality is the mandate's, as stored ("00", the one a save writes
    // for none, shown blank).
    m_txt[6]->clear();
    if (const auto m = LeggiMandatoMovimento(s.gsMandato);
        m && !m->piano.trimmed().isEmpty() && m->piano.trimmed() != QLatin1String("00"))
        MettiChiave(m_txt[6], m->piano);
    m_pianoCaricato = m_txt[6]->text();
    statoCore().gsNomeTabella = QStringLiteral("TabModalita");
    const auto modalita = CercaCodiceTabella(m_pianoCaricato, 1);
    m_modDes->setText(modalita ? modalita->descrizione : QString());
    ChiudiTabella();
    statoCore().gsNomeTabella = QStringLiteral("TabProdotti");
    const auto p = CercaCodiceTabella(m_txt[4]->text(), 1);
    ChiudiTabella();
    m_merDes->setText(p ? p->descrizione : QString());
    leggiTipoCategoria();
    setWindowTitle(titoloFinestra + QStringLiteral(" - INSERIMENTO"));
    // Stays empty for code 0 and also when the code is not found in the work table; both cases go
    // on as an insertion with type "I".
    std::optional<RigaMovimento> r;
    if (s.glMovimento != 0)
        r = LeggiMovimento(s.gsTabMovLavoro, s.glMovimento);
    m_caricato.reset();
    m_figureCaricate.reset();
    if (!r) {
        m_tipoCaricato = QStringLiteral("I");
    } else {
        setWindowTitle(titoloFinestra + QStringLiteral(" - VARIAZIONE"));
        m_tipoCaricato = r->tipo;
        caricaRiga(*r);
        // This label shows the currency's rate on the movement's date, next to box 15, which holds
        // the rate stored with the movement.
        m_lbCmb->setText(QStringLiteral("( ")
                         + testoNumero(CambioAllaData(m_txt[10]->text().trimmed(), double(r->data)).valore)
                         + QStringLiteral(" )"));
    }
    m_ltipo->setText(m_tipoCaricato);
    // Here only types "M" and "I" tick the box, unlike CaricaMovimento, where any type but a blank
    // does.
    m_check1->setChecked(m_tipoCaricato == QLatin1String("M") || m_tipoCaricato == QLatin1String("I"));
    if (r)
        ricordaCaricato(*r);
    m_fontiInPasso = fonti();
}

// ---- Openers --------------------------------------------------------------------------

void registraEditorMovimenti()
{
    MenuHooks& h = menuHooks();
    h.apriGesMovim = [](QWidget* opener) {
        // The editor lives on the stack, which works because exec returns only when the window is
        // closed. It is parented to the opener's top-level window, or to nothing when there is no
        // opener.
        GesMovim w(opener ? opener->window() : nullptr);
        w.exec();
    };
    h.apriAggMovCl = [](QWidget* opener) {
        AggMovCl w(opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
