// GesProd: the four commands, the checks of the boxes and of the period, the
// currency look-up, the date, category and group buttons, the class hint and
// the quote page.
#include "mandates/products/ui/GesProd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "core/CodiciTabelle.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Clienti.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/MenuHooks.h"
#include "mandates/EditorMandato.h"
#include "mandates/products/EditorProdotto.h"
#include "mandates/products/ListeProdotto.h"
#include "mandates/products/TabellaCategorie.h"
#include "mandates/products/ui/AggGruppi.h"
#include "mandates/products/ui/ModelloRipartizione.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "services/ProdottiRicerca.h"
#include "services/ui/Datario.h"
#include "services/ui/PeriodoCustodito.h"

namespace vestra {

namespace {

// The share-search page of the stock exchange, when LinkSkdProd is blank.
const QString kPaginaQuotazioni = QStringLiteral(
    "https://www.borsaitaliana.it/borsa/quotazioni/azioni/cerca-titolo.html?target=search&go=y&fromhp=true&param=");

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

} // namespace

QString GesProd::titoloErrore() const
{
    return titoloProgramma() + QStringLiteral(" -ERRORE N. ") + QString::number(m_giI);
}

void GesProd::CmdT_Click(int indice)
{
    switch (indice) {
    case 0:
        conferma();
        break;
    case 1:
        m_pgChange = false;
        reject();
        break;
    case 2:
        elimina();
        break;
    case 3:
        TxtNC->clear();
        TxtNC->show();
        TxtNC->raise();
        TxtNC->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

int GesProd::Combo3_Uscita()
{
    m_giI = 0;
    const ControlloPeriodo c = ControllaPeriodo(Combo3->currentIndex(), Combo3->currentText(), testo(15), true);
    if (c.giI == 0)
        return 0;
    fSaltaControllo = true;
    MsgBox(c.messaggio, vbOKOnly);
    if (c.fuocoSuLista)
        Combo3->setFocus(Qt::OtherFocusReason);
    else
        VaiACampo(15);
    fSaltaControllo = false;
    m_giI = c.giI;
    return m_giI;
}

bool GesProd::ControllaCampo(int i)
{
    const QString codEuro = impostazioni().gsCodEuro;
    if (i == 1 && testo(1).trimmed().isEmpty()) {
        const bool era = InCaricamento;
        InCaricamento = true;
        impostaTesto(1, codEuro);
        InCaricamento = era;
    }
    CaselleProdotto caselle(kCampi + 1);
    for (int k = 1; k <= kCampi; ++k)
        caselle[k] = testo(k);
    m_giI = ControllaCampoProdotto(i, caselle, codEuro);
    if (m_giI < 1)
        return true;
    fSaltaControllo = true;
    MostraErroreProdotto();
    fSaltaControllo = false;
    VaiACampo(m_giI);
    return false;
}

bool GesProd::ricontrolla()
{
    // The box in hand as leaving it checks it (a click on "&CONFERMA" leaves
    // no box, nor does its Alt key), then every figure: a text no reading of
    // numbers fits is never stored as 0.
    QList<int> campi;
    if (iCampoAttivo > 0)
        campi << iCampoAttivo;
    campi << CampiCifraProdotto();
    for (int i : std::as_const(campi)) {
        if (!ControllaCampo(i)) {
            m_giI = 0;
            return false;
        }
    }
    return true;
}

void GesProd::MostraErroreProdotto()
{
    const QString t = TestoErroreProdotto(m_giI);
    if (!t.isEmpty())
        MsgBox(t, vbOKOnly + vbCritical, titoloErrore());
    m_giI = CampoErroreProdotto(m_giI);
}

void GesProd::TxtNC_Uscita()
{
    if (fSaltaControllo) {
        fSaltaControllo = false;
        return;
    }
    NuovoCodiceValido();
}

bool GesProd::NuovoCodiceValido()
{
    // The new code as the windows that use products read it ("12" is 0012).
    const QString nuovo = CodiceProdotto(TxtNC->text());
    QString messaggio;
    if (nuovo.isEmpty()) {
        messaggio = QStringLiteral("INDICARE IL NUOVO CODICE");
    } else {
        try {
            if (ProdottoEsiste(nuovo))
                messaggio = QStringLiteral("NUOVO CODICE GIA' ESISTENTE");
        } catch (const ErroreDati& e) {
            messaggio = e.testo();
        }
    }
    if (messaggio.isEmpty()) {
        Cod2->setText(nuovo);
        return true;
    }
    fSaltaControllo = true;
    MsgBox(messaggio, vbOKOnly);
    TxtNC->setFocus(Qt::OtherFocusReason);
    fSaltaControllo = false;
    return false;
}

void GesProd::conferma()
{
    if (!ricontrolla())
        return;
    if (Combo3_Uscita() > 0)
        return;
    if (cmbIndici->currentIndex() < 0)
        cmbIndici->setCurrentIndex(0);
    const bool duplicato = TxtNC->isVisible();
    // A duplicate goes only to a new code, however the command was reached.
    if (duplicato && !NuovoCodiceValido())
        return;
    // A stored product keeps its code as stored; a new one is read as the
    // windows that use products read it ("12" is 0012).
    const QString codice = m_caricate.caricato() ? Cod2->text().trimmed() : CodiceProdotto(Cod2->text());
    // A new product goes only to a code no product has: the code typed in
    // a window opened without one never writes over a stored product.
    if (!duplicato && !m_caricate.caricato() && !codice.isEmpty()) {
        bool esiste = false;
        try {
            esiste = ProdottoEsiste(codice);
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbOKOnly + vbCritical);
            return;
        }
        if (esiste) {
            MsgBox(QStringLiteral("NUOVO CODICE GIA' ESISTENTE"), vbOKOnly);
            (Cod2->isEnabled() ? static_cast<QWidget*>(Cod2) : Des2)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const double totale = TotaleMostrato(m_ripartizione->righe());
    if (Des2->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("INDICARE LA DESCRIZIONE"), vbOKOnly);
        Des2->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int classe = cmbBuoniCattivi->currentIndex();
    const bool ripartito = classe == 9;
    if ((ripartito && totale != 100) || (!ripartito && totale != 0)) {
        const QString t = ripartito ? QStringLiteral("PERCENTUALE RIPARTIZIONE NON = 100%")
                                    : QStringLiteral("PERCENTUALE RIPARTIZIONE NON = 0%");
        if (MsgBox(t, vbOKCancel + vbQuestion, QStringLiteral("RIPARTIZIONE ERRATA")) == vbCancel)
            return;
    }
    if (classe < 0) {
        MsgBox(QStringLiteral("INDICARE BUONI/CATTIVI"), vbOKOnly);
        cmbBuoniCattivi->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (cmbCateg->currentIndex() < 1) {
        MsgBox(QStringLiteral("INDICARE LA CATEGORIA DI APPARTENENZA"), vbOKOnly);
        cmbCateg->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (codice.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE IL CODICE"), vbOKOnly);
        (duplicato ? TxtNC : Cod2)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (duplicato && !CodiceEsportabile(codice))
        MsgBox(QStringLiteral("CODICE OLTRE 4 CARATTERI: NESSUNA RIGA DI ESPORTAZIONE"), vbOKOnly + vbInformation);

    const QString codEuro = impostazioni().gsCodEuro;
    auto senzaBlankFinali = [](QString s) {
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s;
    };
    RecProdotto p;
    p.codice = codice;
    p.descrizione = senzaBlankFinali(Des2->text());
    p.descrDitta = senzaBlankFinali(DesDitta->text());
    p.finanziaria = chkCorvel->isChecked() ? QStringLiteral("A") : QStringLiteral("R");
    p.categoria = cmbCateg->currentText();
    p.gruppo = cmbGruppi[0]->currentText().left(1);
    p.gruppo2 = cmbGruppi[1]->currentText().left(1);
    // The currency as the box holds it: a stored key keeps its blanks.
    p.moneta = testo(1).trimmed().isEmpty() ? codEuro : testo(1);
    p.isin = testo(2);
    p.periodo = LeggiCifra(Txt(15));
    p.tipoPeriodo = std::max(Combo3->currentIndex(), 0);
    p.acqInvEff = std::max(cmbInvEff->currentIndex(), 0);
    p.buoniCattivi = QString::number(classe);
    p.noIndici = cmbIndici->currentIndex();
    p.emissioneDat = GiornoDaCaselle(testo(3), testo(4), testo(5));
    p.emissioneImp = LeggiCifra(Txt(6));
    p.acquistoDat = GiornoDaCaselle(testo(7), testo(8), testo(9));
    p.acquistoImp = LeggiCifra(Txt(10));
    p.scadenzaDat = GiornoDaCaselle(testo(11), testo(12), testo(13));
    p.scadenzaImp = LeggiCifra(Txt(14));
    p.tasso = LeggiCifra(Txt(16));
    p.tassazione = LeggiCifra(Txt(17));
    p.perc1 = LeggiCifra(Txt(18));
    p.perc2 = LeggiCifra(Txt(19));
    p.percSpese = LeggiCifra(Txt(22));
    p.perc3 = LeggiCifra(Txt(20));
    p.perc4 = LeggiCifra(Txt(21));

    SalvataggioProdotto s;
    s.prodotto = p;
    // A stored product is written back to the row it was read from, blanks
    // and all, beside any twin in another shape.
    if (!duplicato && m_caricate.caricato())
        s.riga = m_riga;
    s.colonne = m_caricate.colonne();
    const auto segna = [this, &s](const char* colonna, std::initializer_list<const QWidget*> caselle) {
        m_caricate.segna(s.colonne, QLatin1String(colonna), caselle);
    };
    segna("Descrizione", {Des2});
    segna("DescrDitta", {DesDitta});
    segna("Finanziaria", {chkCorvel});
    segna("Categoria", {cmbCateg});
    segna("Gruppo", {cmbGruppi[0]});
    segna("Gruppo2", {cmbGruppi[1]});
    segna("Moneta", {Txt(1)});
    segna("ISIN", {Txt(2)});
    segna("Periodo", {Txt(15)});
    segna("TipoPeriodo", {Combo3});
    segna("AcqInvEff", {cmbInvEff});
    segna("BuoniCattivi", {cmbBuoniCattivi});
    segna("NoIndici", {cmbIndici});
    segna("EmissioneDat", {Txt(3), Txt(4), Txt(5)});
    segna("EmissioneImp", {Txt(6)});
    segna("AcquistoDat", {Txt(7), Txt(8), Txt(9)});
    segna("AcquistoImp", {Txt(10)});
    segna("ScadenzaDat", {Txt(11), Txt(12), Txt(13)});
    segna("ScadenzaImp", {Txt(14)});
    segna("Tasso", {Txt(16)});
    segna("Tassazione", {Txt(17)});
    segna("Perc1", {Txt(18)});
    segna("Perc2", {Txt(19)});
    segna("Perc3", {Txt(20)});
    segna("Perc4", {Txt(21)});
    segna("PercSpese", {Txt(22)});
    s.ripartizione = m_ripartizione->righe();
    s.scriviRipartizione = !m_caricate.caricato() || s.ripartizione != m_righeCaricate;
    s.duplicato = duplicato;
    s.esportazione = &m_esportazione;
    s.codEuro = codEuro;
    Esito esito;
    {
        BusyCursor attesa;
        esito = SalvaProdotto(s);
    }
    if (!esito) {
        // Nothing was written: the data stay on screen.
        MsgBox(esito.testo(), vbOKOnly + vbCritical);
        return;
    }
    m_pgChange = true;
    sessione().gsProdotto = codice;
    statoCore().gsCodiceScelto = p.moneta;
    accept();
}

void GesProd::elimina()
{
    if (Combo3_Uscita() > 0)
        return;
    if (cmbIndici->currentIndex() < 0)
        cmbIndici->setCurrentIndex(0);
    const QString codice = Cod2->text().trimmed();
    // The row shown, as it is stored: a twin in another shape stays.
    const CodiceIndicato prodotto(m_riga, codice);
    bool esiste = false;
    try {
        esiste = !codice.isEmpty() && ProdottoEsiste(prodotto.inCasella());
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical);
        return;
    }
    // A product that is not stored has nothing to delete, nor a marker.
    if (!esiste) {
        accept();
        return;
    }
    if (MsgBox(QStringLiteral("ELIMINO IL CODICE ") + codice + QStringLiteral(" ?"),
               vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("ELIMINAZIONE RECORD"))
        != vbYes) {
        accept();
        return;
    }
    m_pgChange = true;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEI SUOI MANDATI  E DEI LORO MOVIMENTI?"), vbYesNo + vbQuestion,
               titoloProgramma() + QStringLiteral(" -CANCELLAZIONE"))
        != vbYes) {
        // The product stays, and so does its unit-value marker.
        accept();
        return;
    }
    Esito esito;
    {
        BusyCursor attesa;
        esito = CancellaProdotto(prodotto, percorsi().gsTabMovimenti, cmbIndici->currentIndex());
    }
    if (!esito) {
        MsgBox(esito.testo(), vbOKOnly + vbCritical);
        return;
    }
    accept();
}

void GesProd::ScegliValuta()
{
    // Only the currency box has a look-up.
    if (iCampoAttivo != 1)
        return;
    statoCore().gsCodiceScelto.clear();
    fSaltaControllo = true;
    m_giI = 1;
    if (menuHooks().apriGesCambi)
        menuHooks().apriGesCambi(this, 3, m_dataScratch);
    // The row picked, by its stored key: a twin stored with blanks is a row
    // of its own.
    const QString scelto = statoCore().gsCodiceScelto;
    if (!scelto.trimmed().isEmpty())
        MettiChiave(Txt(1), scelto);
    fSaltaControllo = false;
}

void GesProd::SistemaProdotti()
{
    QString errore;
    bool ok = false;
    {
        BusyCursor attesa;
        ok = CorreggiDefaultProdotti(&errore);
    }
    if (!ok)
        MsgBox(errore, vbOKOnly + vbExclamation);
}

void GesProd::cmdData_Click(int k)
{
    const int primo = 3 + 4 * k;
    Sessione& s = sessione();
    QDate mostrata = DataDaCampi({testo(primo), testo(primo + 1), testo(primo + 2)});
    if (!mostrata.isValid())
        mostrata = oggi();
    s.gdtData = dayNumber(mostrata);
    {
        PeriodoCustodito periodo;
        periodo.imposta(kPeriodoDataSemplice);
        Datario::mostra(this);
    }
    if (s.gdtData <= 0)
        return;
    const DataInCampi c = CampiDaData(dateFromDayNumber(s.gdtData));
    InCaricamento = true;
    impostaTesto(primo, c.giorno);
    impostaTesto(primo + 1, c.mese);
    impostaTesto(primo + 2, c.anno);
    InCaricamento = false;
}

void GesProd::cmdCateg_Click()
{
    // The category shown before the list is read again: the one handed
    // back proposes its class only when it is another.
    m_figure.entrata(cmbCateg);
    statoCore().gsCodiceScelto.clear();
    const QString ricordata = cmbCateg->currentText();
    if (menuHooks().apriGesCategorie)
        menuHooks().apriGesCategorie(this);
    // The row the list handed back with "&CONFERMA" (none after "&USCITA"),
    // by its stored key: a twin stored with blanks is a row of its own.
    QString scelta;
    try {
        if (const auto r = TrovaCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")},
                                       statoCore().gsCodiceScelto))
            scelta = r->chiave;
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical);
    }
    statoCore().gsCodiceScelto.clear();
    CaricaCategorie();
    // A category added before the stored one moves it down the list: the
    // stored category is told by its code, so choosing it again gives back
    // what was stored.
    m_figure.listaRiempita(cmbCateg);
    m_caricate.listaRiempita(cmbCateg);
    m_delegato->setVoci(CategorieRipartibili());
    const int posizione = scelta.isEmpty() ? -1 : CercaCategoria(m_vociCategorie, scelta);
    if (posizione > 0) {
        cmbCateg->setCurrentIndex(posizione);
        m_figure.uscita(cmbCateg);
    } else if (!ricordata.trimmed().isEmpty()) {
        cmbCateg->setCurrentIndex(CercaCategoria(m_vociCategorie, ricordata));
    }
}

void GesProd::cmdGruppi_Click(int g)
{
    QComboBox* c = cmbGruppi[size_t(g)];
    const QString lettera = c->currentText().left(1);
    {
        AggGruppi w(this);
        w.setPlQualeGruppo(g == 0 ? QString() : QStringLiteral("2"));
        w.exec();
    }
    statoCore().gsCodiceScelto.clear();
    CaricaGruppi(g);
    m_caricate.listaRiempita(c);
    if (!lettera.trimmed().isEmpty())
        for (int k = 0; k < c->count(); ++k)
            if (c->itemText(k).left(1) == lettera) {
                c->setCurrentIndex(k);
                break;
            }
}

void GesProd::cmbCateg_Click()
{
    lbBC_Categ->hide();
    const int classe = cmbBuoniCattivi->currentIndex();
    const QString categoria = cmbCateg->currentText().trimmed();
    if (classe >= 9 || categoria.isEmpty() || InCaricamento || fSaltaControllo)
        return;
    std::optional<RecordCategoria> r;
    try {
        r = LeggiCategoria(categoria);
    } catch (const ErroreDati&) {
        // No hint when the table cannot be read.
    }
    if (!r)
        return;
    const int n = int(ValoreNumerico(r->buoniCattivi));
    if (classe < 0 && n >= 0 && n < cmbBuoniCattivi->count())
        cmbBuoniCattivi->setCurrentIndex(n);
    lbBC_Categ->setText(QStringLiteral("Buoni/Cattivi = ") + QString::number(n));
    lbBC_Categ->show();
}

void GesProd::Command1_Click()
{
    const QString isin = testo(2).trimmed();
    QString pagina = LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("LinkSkdProd"))
                         .trimmed();
    if (pagina.isEmpty())
        pagina = kPaginaQuotazioni;
    if (isin.isEmpty())
        return;
    // Only a web page is opened, with the code encoded as a query value.
    const QUrl url(pagina + QString::fromLatin1(QUrl::toPercentEncoding(isin)), QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https"))) {
        MsgBox(QStringLiteral("INDIRIZZO DELLA SCHEDA NON VALIDO: ") + pagina, vbOKOnly + vbExclamation);
        return;
    }
    shell::apriConDesktop(url);
}

} // namespace vestra
