// The movement editor's product, category, rates and units: what the
// product and the date bring into the boxes, and the units worked out from
// the amount and the unit value.
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EditorMovimentoComune.h"

#include <QScopedValueRollback>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/Formati.h"
#include "core/lookups/Indici.h"
#include "core/ui/kit/Kit.h"
#include "movements/ScritturaMovimenti.h"
#include "platform/db/Database.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

using namespace editore;

// ---- Product, category and rates -----------------------------------------------------

void EditorMovimento::leggiProdotto(const QString& codice)
{
    const auto p = LeggiProdottoMovimento(codice, impostazioni().gsCodEuro);
    if (!p)
        return;
    m_merDes->setText(p->descrizione);
    m_monetaProdotto = p->moneta;
    m_prodottoLetto = p->chiave;
    if (gesMovim()) {
        if (m_modo != 2) {
            m_txt[10]->setText(m_monetaProdotto);
            cambioDataMovimento(m_monetaProdotto, true);
        }
        m_txt[14]->setText(m_monetaProdotto);
        m_txt[15]->setText(testoNumero(cambioDataMovimento(m_monetaProdotto, false)));
    } else {
        m_txt[14]->setText(m_monetaProdotto);
    }
}

void EditorMovimento::leggiTipoCategoria()
{
    const TipoCategoria t = LeggiTipoCategoria(m_txt[4]->text(), impostazioni().gsCodEuro);
    m_tipoCategoria = t.tipo;
    m_monetaProdotto = t.moneta;
    if (t.trovato) {
        const bool libere = !t.quoteFisse();
        for (QWidget* w : {static_cast<QWidget*>(m_numQuote), static_cast<QWidget*>(m_valQuote),
                           static_cast<QWidget*>(m_txt[14]), static_cast<QWidget*>(m_txt[15])})
            w->setEnabled(libere);
        if (gesMovim())
            for (QWidget* w : {static_cast<QWidget*>(m_lbIndice), static_cast<QWidget*>(m_lbQuote),
                               static_cast<QWidget*>(m_lbCambio), static_cast<QWidget*>(m_label2)})
                w->setEnabled(libere);
        if (!libere) {
            m_numQuote->setText(QStringLiteral("1"));
            m_valQuote->setText(QStringLiteral("1"));
            m_quote = 1;
            if (gesMovim())
                m_check1->setChecked(true);
        }
        const bool nuovo = gesMovim() ? m_modo != 2 : sessione().glMovimento < 1;
        for (int i : {10, 14})
            if (nuovo || m_txt[size_t(i)]->text().trimmed().isEmpty())
                m_txt[size_t(i)]->setText(m_monetaProdotto);
    }
    if (gesMovim())
        cambioDataMovimento(m_txt[10]->text().trimmed(), true);
}

double EditorMovimento::cambioDataMovimento(const QString& moneta, bool mostra)
{
    const QDateTime giorno = QDateTime(
        QDate::fromString(testoData(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    const double cambio = CambioAllaData(moneta.trimmed(), dayNumber(giorno.date())).valore;
    if (mostra)
        m_lbCmb->setText(cambio == 0 ? QString() : testoNumero(cambio));
    return cambio;
}

QString EditorMovimento::testoData() const
{
    return TestoDataMovimento(m_txt[7]->text(), m_txt[8]->text(), m_txt[9]->text());
}

void EditorMovimento::CalcolaFee()
{
    if (m_lbFee && m_txt[16] && m_txt[17])
        m_lbFee->setText(vestra::CalcolaFee(m_txt[16]->text(), m_txt[17]->text()));
}

EditorMovimento::FontiFigure EditorMovimento::fonti() const
{
    FontiFigure f;
    const QString prodotto = m_txt[4]->text().trimmed();
    const QString monetaImporto = m_txt[10]->text().trimmed();
    const QString monetaIndice = m_txt[14]->text().trimmed();
    // The day the three boxes form ("3" is "03"); boxes that form none are
    // told apart by their texts.
    const auto dataMov = DataDaCampi(m_txt[7]->text(), m_txt[8]->text(), m_txt[9]->text());
    const QString giorno = dataMov ? dataMov->toString(Qt::ISODate)
                                : QStringLiteral("?%1/%2/%3").arg(m_txt[7]->text(), m_txt[8]->text(),
                                                                  m_txt[9]->text());
    f.cambio = prodotto + QLatin1Char('|') + monetaIndice;
    f.valore = prodotto + QLatin1Char('|') + giorno;
    // Fixed units (category "S") come from the amount alone: the unit value
    // is the category's 1, whatever the box shows (a stored row may hold
    // another), and neither its currency nor its rate enters.
    const bool fisse = m_tipoCategoria == QLatin1String("S");
    const bool cambioEntra = !fisse && (monetaImporto.isEmpty() || monetaImporto != monetaIndice);
    f.quote = QStringList{f.valore,
                          m_segnoCausale == QLatin1String("+") ? QStringLiteral("+") : QString(),
                          monetaImporto,
                          m_txt[11]->text().trimmed(),
                          m_txt[12]->text().trimmed(),
                          m_txt[13]->text().trimmed(),
                          fisse ? QString() : monetaIndice,
                          cambioEntra ? m_txt[15]->text().trimmed() : QString(),
                          fisse ? QString() : m_valQuote->text().trimmed()};
    return f;
}

void EditorMovimento::ricordaFigure()
{
    FigureCaricate c;
    for (QLineEdit* t : {m_txt[11], m_txt[12], m_txt[13], m_txt[15], m_txt[16], m_txt[17], m_valQuote, m_numQuote})
        c.caselle.push_back(CasellaCaricata{t, t->text(), CifraMostrata(t)});
    c.quote = m_quote;
    c.fonti = fonti();
    m_figureCaricate = c;
    m_fontiInPasso = c.fonti;
}

const EditorMovimento::CasellaCaricata* EditorMovimento::caricata(const QLineEdit* casella) const
{
    if (!m_caricato || !m_figureCaricate)
        return nullptr;
    for (const CasellaCaricata& c : m_figureCaricate->caselle)
        if (c.casella == casella)
            return &c;
    return nullptr;
}

void EditorMovimento::mostraCaricata(const QLineEdit* casella)
{
    const CasellaCaricata* c = caricata(casella);
    if (!c)
        return;
    if (c->cifra) {
        if (c->casella->text() != c->testo || CifraMostrata(c->casella) != c->cifra)
            MostraCifra(c->casella, *c->cifra, c->testo);
    } else if (c->casella->text() != c->testo) {
        c->casella->setText(c->testo);
    }
}

bool EditorMovimento::tornataCaricata(QLineEdit* casella)
{
    const CasellaCaricata* c = caricata(casella);
    if (!c || !c->cifra || !casella->isEnabled() || casella->text().trimmed().isEmpty())
        return false;
    bool ok = false;
    const double letta = ValoreCifra(CifraCasella(casella), &ok);
    if (casella->text() != c->testo && !(ok && letta == *c->cifra))
        return false;
    mostraCaricata(casella);
    return true;
}

void EditorMovimento::figureDalleFonti(bool forza)
{
    const QScopedValueRollback<bool> occupato(m_occupato, true);

    // A figure box typed back to the text it was loaded with, or to the
    // very figure behind that text, is back: it takes that figure again, so
    // that what depends on it and the save see the stored figure, not the
    // rounded text. A rate or unit value the window itself filled (the
    // day's, looked up) is another figure, whatever its text: those come
    // back with their sources below.
    if (m_caricato && m_figureCaricate) {
        for (const CasellaCaricata& c : m_figureCaricate->caselle) {
            if (c.casella == m_numQuote || !c.cifra || !c.casella->isEnabled())
                continue;
            if ((c.casella == m_txt[15] || c.casella == m_valQuote) && CifraMostrata(c.casella))
                continue;
            tornataCaricata(c.casella);
        }
    }
    const FontiFigure prima = m_fontiInPasso;
    FontiFigure ora = fonti();
    if (ora == prima && !forza)
        return;
    const FigureCaricate* caricate = m_caricato && m_figureCaricate ? &*m_figureCaricate : nullptr;
    // The rate: its product and currency back as loaded give back the
    // loaded rate, which the window proposed over on the way.
    if (caricate && ora.cambio != prima.cambio && ora.cambio == caricate->fonti.cambio)
        mostraCaricata(m_txt[15]);
    // The unit value: its product and day back as loaded give back the
    // loaded one; another product or day looks it up.
    if (ora.valore != prima.valore) {
        if (caricate && ora.valore == caricate->fonti.valore) {
            mostraCaricata(m_valQuote);
            m_dataEntrata = testoData();
            m_prodottoEntrata = m_txt[4]->text().trimmed();
        } else {
            m_dataEntrata.clear();
        }
    } else {
        // The unit value shown is the one of this day and product.
        m_dataEntrata = testoData();
        m_prodottoEntrata = m_txt[4]->text().trimmed();
    }
    ora = fonti();
    if (!caricate || ora.quote != caricate->fonti.quote) {
        CalcolaQuote();
        // The look-up may itself bring the last source back (a blank unit
        // value taking the loaded one).
        ora = fonti();
    }
    if (caricate && ora.quote == caricate->fonti.quote) {
        mostraCaricata(m_numQuote);
        // Fixed units: the units worked out on the way wrote the unit value
        // 1; the stored units come back with the unit value stored beside
        // them.
        if (m_tipoCategoria == QLatin1String("S"))
            mostraCaricata(m_valQuote);
        m_quote = caricate->quote;
    }
    m_fontiInPasso = fonti();
}

void EditorMovimento::CalcolaQuote()
{
    const QScopedValueRollback<bool> occupato(m_occupato, true);

    const auto dataMov = DataDaCampi(m_txt[7]->text(), m_txt[8]->text(), m_txt[9]->text());
    // A blank amount or fee is none; a text no reading fits stays as typed
    // for its box's check to refuse, and nothing is worked out from it. A
    // blank rate or unit value stands for no figure: it is proposed (the
    // day's) or stays blank for the save to refuse.
    auto predefinito = [](QLineEdit* t, const char* difetto) {
        if (t->text().trimmed().isEmpty())
            t->setText(QLatin1String(difetto));
    };
    if (gesMovim() || dataMov) {
        predefinito(m_txt[11], "0");
        predefinito(m_txt[12], "0");
        predefinito(m_txt[13], "0");
    }
    if (!dataMov)
        return;
    for (const QLineEdit* t : {m_txt[11], m_txt[12], m_txt[13], m_txt[15], m_valQuote})
        if (illeggibile(t))
            return;
    if (vuota(m_txt[15]))
        proponiCambio();
    const QString prodotto = m_txt[4]->text().trimmed();
    const QString dataTesto = testoData();
    double v = 0;
    if (m_tipoCategoria == QLatin1String("S")) {
        m_valQuote->setText(QStringLiteral("1"));
        v = 1;
    }
    if (dataTesto != m_dataEntrata || prodotto != m_prodottoEntrata || ValoreDaTesto(m_valQuote->text()) == 0) {
        // A unit value the user typed stays when the fund has none stored
        // to put in its place.
        const double digitato =
            m_valQuote->text() == m_valoreDigitato ? ValoreDaTesto(m_valQuote->text()) : 0;
        const std::optional<double> mostrato = CifraMostrata(m_valQuote);
        QString monetaIndice;
        v = ValoreQuotaMovimento(prodotto, int(dayNumber(*dataMov)), &monetaIndice);
        // The rate is read again only for another currency (or a blank
        // rate): the unit value looked up leaves the rate in hand alone.
        const bool altraMoneta = !monetaIndice.trimmed().isEmpty()
                                 && monetaIndice.trimmed() != m_txt[14]->text().trimmed();
        if (altraMoneta)
            m_txt[14]->setText(monetaIndice);
        if (m_txt[10]->text().trimmed().isEmpty() && !monetaIndice.trimmed().isEmpty()) {
            m_txt[10]->setText(monetaIndice);
            cambioDataMovimento(monetaIndice, true);
        }
        // None stored for the day: the box keeps what it shows (typed, or
        // stored: a stored 0 is a fund valued by what was put in it); a
        // blank one stays blank for the save to refuse.
        if (v > 0)
            MostraCifra(m_valQuote, v, formatNumber(v, impostazioni().gsFormatoImporti));
        else if (digitato != 0)
            v = digitato;
        else if (mostrato)
            v = *mostrato;
        else
            v = ValoreDaTesto(m_valQuote->text());
        if (altraMoneta || vuota(m_txt[15]))
            proponiCambio();
        // Looked up for this day and product: leaving the unit-value box,
        // which is no numbered field, keeps what the user types there.
        m_dataEntrata = dataTesto;
        m_prodottoEntrata = prodotto;
    } else {
        v = CifraMostrata(m_valQuote).value_or(ValoreDaTesto(m_valQuote->text()));
    }
    if (v == 0) {
        // No units follow from no unit value: a blank units box stays blank
        // for the save to refuse, unless the fund is valued by what was put
        // in it (its stored unit value 0 shown), which has none.
        if (vuota(m_numQuote) && CifraMostrata(m_valQuote)) {
            MostraCifra(m_numQuote, 0, QStringLiteral("0"));
            m_quote = 0;
        }
        // Told once for a product and day, not at every box left after.
        const QString avviso = prodotto + QLatin1Char('|') + dataTesto;
        if (avviso != m_indiciMancanti) {
            m_indiciMancanti = avviso;
            MsgBox(QStringLiteral("AL PRODOTTO '%1' MANCANO GLI INDICI").arg(prodotto), vbOKOnly);
            if (m_txt[4]->isEnabled())
                spostaFuoco(4);
        }
        return;
    }
    // A blank currency takes the product's, shown in its box.
    if (m_txt[10]->text().trimmed().isEmpty() && !m_monetaProdotto.trimmed().isEmpty()) {
        m_txt[10]->setText(m_monetaProdotto);
        cambioDataMovimento(m_monetaProdotto, true);
    }
    if (m_txt[14]->text().trimmed().isEmpty() && !m_monetaProdotto.trimmed().isEmpty()) {
        m_txt[14]->setText(m_monetaProdotto);
        proponiCambio();
    }
    // A blank rate (the unit value's currency has none for the day) gives
    // no units.
    if (vuota(m_txt[15]))
        return;
    // The figures of the boxes the user did not change, not their rounded
    // texts.
    DatiQuote d;
    d.importo = CifraCasella(m_txt[11]);
    d.spese = CifraCasella(m_txt[12]);
    d.commissioni = CifraCasella(m_txt[13]);
    d.segnoCausale = m_segnoCausale;
    d.monetaImporto = m_txt[10]->text().trimmed();
    d.monetaIndice = m_txt[14]->text().trimmed();
    d.cambioImporto = CambioAllaData(d.monetaImporto, dayNumber(*dataMov)).valore;
    d.cambioIndice = CifraMostrata(m_txt[15]).value_or(ValoreDaTesto(m_txt[15]->text()));
    d.valoreQuota = v;
    d.quoteFisse = m_tipoCategoria == QLatin1String("S");
    d.codLire = impostazioni().gsCodLire;
    d.lireEuro = impostazioni().gdLireEuro;
    if (const auto q = QuoteProposte(d)) {
        m_quote = *q;
        // Shown as a stored movement's units are: three decimals.
        mostraQuote(*q);
    }
}

} // namespace vestra
