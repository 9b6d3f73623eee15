// GesMand1: the four commands (confirm, exit, delete or unlink, remove the
// real holder), the save of the record, the date buttons and the paths.
#include "mandates/ui/GesMand1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "mandates/ComandiMandato.h"
#include "mandates/EditorMandato.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CasellaInMano.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "services/ui/PeriodoCustodito.h"

namespace vestra {

namespace {

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

} // namespace

void GesMand1::chiudi(bool ricalcola)
{
    if (ricalcola)
        sessione().gyRicalcola = 1;
    accept();
}

void GesMand1::CmdI_Click(int indice)
{
    // A click leaves the box being edited without its check: the confirm
    // repeats them all.
    fSaltaControllo = false;
    // A confirm leaves the box in hand first, as Tab would: what its leave
    // works out is shown before anything is stored.
    if ((indice == 0 || indice == 3) && !lasciaCasellaInMano())
        return;
    switch (indice) {
    case 0:
        if (Conferma())
            chiudi(true);
        break;
    case 1:
        reject();
        break;
    case 2:
        if (NumeroIntestatari <= 1)
            eliminaMandato();
        else
            scollegaIntestatario();
        break;
    case 3: {
        InCaricamento = true;
        impostaTesto(2, QString());
        impostaTesto(3, QString());
        InCaricamento = false;
        if (Conferma())
            chiudi(true);
        break;
    }
    default:
        break;
    }
}

bool GesMand1::lasciaCasellaInMano()
{
    return LasciaCasellaInMano(this, [this](QWidget* casella) {
        m_giI = 0;
        QFocusEvent uscita(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(casella, &uscita);
        // A refused box has had its message and the focus back.
        if (m_giI >= 1) {
            m_giI = 0;
            return false;
        }
        if (casella->hasFocus()) {
            QFocusEvent entrata(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(casella, &entrata);
        }
        return true;
    });
}

RecMandato GesMand1::SalvaMandato(const RighePac& righe)
{
    RecMandato m;
    m.mandato = CodiceMandato;
    // The stored key of the row the product box names (read as the box was
    // left, and again by the confirm's checks), blanks included.
    m.prodotto = testo(1).trimmed().isEmpty() ? QString() : CodiceProdotto;
    m.chiuso = chkClose->isChecked();
    m.piano = QStringLiteral("00");
    // A complete plan row makes an accumulation plan; complete coupon data
    // (the button that creates them is offered) make it a bond, above all.
    // Each is worked out from the boxes it comes from, so only when one of
    // them changed: a stored mandate confirmed as it was keeps its type.
    const bool righeCambiate = !m_caricate.caricato() || righe != m_righeCaricate;
    if (righeCambiate && std::any_of(righe.begin(), righe.end(), [](const RigaPac& r) { return r.completa(); }))
        cmbTipoMand->setCurrentIndex(PosizioneTipoMandato(m_tipi, kTipoPac));
    if (datiCedoleCambiati() && !cmdCreaCedole->isHidden())
        cmbTipoMand->setCurrentIndex(PosizioneTipoMandato(m_tipi, kTipoTitoli));
    const int tipo = tipoMandato();
    m.tipo = QString::number(std::max(0, tipo));
    m.rata = GiornoDaCampi(testo(16), testo(17), testo(18));
    m.rataImp = LeggiCifra(casella(19));
    m.periodo = int(LeggiCifra(casella(9)));
    m.tipoPeriodo = std::max(0, cmbPeriodo->currentIndex());
    m.stato = std::max(0, cmbStato->currentIndex());
    m.isin = testo(4).trimmed();
    m.emissioneDat = GiornoDaCampi(testo(5), testo(6), testo(7));
    m.emissioneImp = LeggiCifra(casella(8));
    m.acquistoDat = GiornoDaCampi(testo(10), testo(11), testo(12));
    m.acquistoImp = LeggiCifra(casella(13));
    m.cedola = LeggiCifra(casella(14));
    m.commissioni = LeggiCifra(casella(20));
    m.tassazione = LeggiCifra(casella(15));
    m.scadenza = GiornoDaCampi(testo(21), testo(22), testo(23));
    m.scadenzaImp = LeggiCifra(casella(24));
    m.contraente = testo(25);
    m.assicurato = testo(27);
    m.sito = testo(29);
    m.uid = tipo == kTipoPac ? testo(83) : testo(30);
    m.passWd = testo(31);
    m.percorso = cmbPercor->currentText();
    m.note = tipo == kTipoPac ? testo(84) : testo(32);
    m.das = chkDAS->isChecked();
    m.mappa = cmbTipoMand->currentText().left(1);
    return m;
}

bool GesMand1::datiCedoleCambiati() const
{
    return m_caricate.cambiata({Txt(9), cmbPeriodo, Txt(10), Txt(11), Txt(12), Txt(15), Txt(16), Txt(17), Txt(18),
                                Txt(19), Txt(20), Txt(21), Txt(22), Txt(23)});
}

ColonneScritte GesMand1::colonneCambiate() const
{
    ColonneScritte c = m_caricate.colonne();
    const auto segna = [this, &c](const char* colonna, std::initializer_list<const QWidget*> caselle) {
        m_caricate.segna(c, QLatin1String(colonna), caselle);
    };
    segna("ManProdotto", {Txt(1)});
    segna("ManChiuso", {chkClose});
    segna("ManTipo", {cmbTipoMand});
    segna("ManMappa", {cmbTipoMand});
    segna("ManRata", {Txt(16), Txt(17), Txt(18)});
    segna("ManRataImp", {Txt(19)});
    segna("ManPeriodo", {Txt(9)});
    segna("ManTipoPeriodo", {cmbPeriodo});
    segna("ManStato", {cmbStato});
    segna("ManISIN", {Txt(4)});
    segna("ManEmissioneDat", {Txt(5), Txt(6), Txt(7)});
    segna("ManEmissioneImp", {Txt(8)});
    segna("ManAcquistoDat", {Txt(10), Txt(11), Txt(12)});
    segna("ManAcquistoImp", {Txt(13)});
    segna("ManCedola", {Txt(14)});
    segna("ManCommissioni", {Txt(20)});
    segna("ManTassazione", {Txt(15)});
    segna("ManScadenza", {Txt(21), Txt(22), Txt(23)});
    segna("ManScadenzaImp", {Txt(24)});
    segna("ManContraente", {Txt(25)});
    segna("ManAssicurato", {Txt(27)});
    segna("ManSito", {Txt(29)});
    // The plan's panel has its own name and note boxes: which one is read
    // follows the type.
    segna("ManUId", {Txt(30), Txt(83), cmbTipoMand});
    segna("ManPassWd", {Txt(31)});
    segna("ManPercorso", {cmbPercor});
    segna("ManNote", {Txt(32), Txt(84), cmbTipoMand});
    segna("ManDAS", {chkDAS});
    return c;
}

bool GesMand1::Conferma()
{
    // The product and every box are checked again: a click on the button
    // skipped the check of the box being left.
    if (!ricontrolla())
        return false;
    const int tipo = tipoMandato();
    m_giI = 0;
    if (tipo != kTipoContoCorrente)
        cmbPeriodo_Uscita();
    const bool classe8 = ClasseProdotto.trimmed() == QLatin1String("8");
    if (tipo == kTipoPensione && !classe8) {
        MsgBox(QStringLiteral("PENSIONE, MA IL PRODOTTO NON HA '8' COME BUONICATTIVI"), vbOKOnly,
               QCoreApplication::applicationName());
        m_giI = 0;
        return false;
    }
    if (tipo != kTipoPensione && classe8) {
        MsgBox(QStringLiteral("NON PENSIONE, MA IL PRODOTTO HA '8' COME BUONICATTIVI"), vbOKOnly,
               QCoreApplication::applicationName());
        m_giI = 0;
        return false;
    }
    if (m_giI > 0) {
        m_giI = 0;
        return false;
    }
    RichiestaConferma r;
    r.cliente = TxtCodCli->text().trimmed().toInt();
    bool numerico = false;
    const int reale = testo(2).trimmed().toInt(&numerico);
    r.intestato = numerico ? reale : 0;
    r.righe = righePac();
    r.record = SalvaMandato(r.righe);
    r.colonne = colonneCambiate();
    r.scriviRighe = !m_caricate.caricato() || r.righe != m_righeCaricate;
    r.scriviIntestato = m_caricate.cambiata(Txt(2));
    // The first coupons come with a confirm that changed their data; a
    // mandate confirmed as it was gets them from "Crea Cedole".
    if (CedoleGenerabili() && datiCedoleCambiati())
        r.cedole = datiCedole();
    Esito e;
    {
        BusyCursor attesa;
        e = ConfermaMandato(r);
    }
    if (!e) {
        fSaltaControllo = true;
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(m_giI));
        CmdI[0]->setFocus();
        fSaltaControllo = false;
        return false;
    }
    IntestatoReale = r.intestato;
    return true;
}

void GesMand1::eliminaMandato()
{
    const QString tabella = percorsi().gsTabMovimenti;
    QString domanda = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MANDATO  ") + CodiceMandato;
    if (MandatoHaMovimenti(CodiceMandato, tabella))
        domanda += QStringLiteral(" E DEI SUOI MOVIMENTI?");
    if (MsgBox(domanda, vbYesNo + vbQuestion, titolo() + QStringLiteral(" -CANCELLAZIONE")) == vbYes) {
        QString prodotto;
        bool libero = false;
        Esito e;
        {
            BusyCursor attesa;
            e = EliminaMandato(CodiceMandato, tabella, &prodotto, &libero);
        }
        if (!e) {
            MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. 0"));
            return;
        }
        // The product goes too only when no other mandate uses it.
        if (libero && !prodotto.isEmpty()
            && MsgBox(QStringLiteral("CONFERMI ANCHE LA CANCELLAZIONE DEL PRODOTTO  ") + prodotto,
                      vbYesNo + vbQuestion + vbDefaultButton2, titolo() + QStringLiteral(" -CANCELLAZIONE")) == vbYes) {
            const Esito p = EliminaProdottoMandato(prodotto);
            if (!p)
                MsgBox(p.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. 0"));
        }
    }
    chiudi(true);
}

void GesMand1::scollegaIntestatario()
{
    const QString domanda = QStringLiteral("CONFERMI IL DISABBINAMENTO DEL COINTESTATARIO ") + TxtCodCli->text().trimmed()
        + QLatin1Char('\n') + QStringLiteral("DEL MANDATO '") + CodiceMandato + QLatin1Char('\'');
    if (MsgBox(domanda, vbYesNo + vbQuestion, titolo() + QStringLiteral(" -CANCELLAZIONE")) != vbYes)
        return;
    const Esito e = ScollegaIntestatario(CodiceMandato, TxtCodCli->text().trimmed().toInt());
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. 0"));
        return;
    }
    chiudi(true);
}

void GesMand1::cmdData_Click(int indice)
{
    static const int primi[] = {5, 10, 16, 21};
    if (indice < 0 || indice > 3)
        return;
    const int primo = primi[indice];
    Sessione& s = sessione();
    QDate mostrata = DataDaCampi({testo(primo), testo(primo + 1), testo(primo + 2)});
    if (!mostrata.isValid())
        mostrata = oggi();
    s.gdtData = dayNumber(mostrata);
    fSaltaControllo = true;
    {
        PeriodoCustodito periodo;
        periodo.imposta(kPeriodoDataSemplice);
        Datario::mostra(this);
    }
    fSaltaControllo = false;
    // Left with F2: the boxes keep what they held.
    if (s.gdtData <= 0)
        return;
    const DataInCampi c = CampiDaData(dateFromDayNumber(s.gdtData));
    InCaricamento = true;
    // Another day picked works out what comes from the date, as typing it.
    impostaCaselle({Txt(primo), Txt(primo + 1), Txt(primo + 2)}, [this, primo, &c] {
        impostaTesto(primo, c.giorno);
        impostaTesto(primo + 1, c.mese);
        impostaTesto(primo + 2, c.anno);
    });
    InCaricamento = false;
}

void GesMand1::cmdPercorso_Click()
{
    if (!menuHooks().apriAggPerco) {
        MsgBox(QStringLiteral("LA GESTIONE DEI PERCORSI NON E' DISPONIBILE"), vbOKOnly + vbInformation,
               QCoreApplication::applicationName());
        return;
    }
    menuHooks().apriAggPerco(this);
    CaricaPercorsi();
}

} // namespace vestra
