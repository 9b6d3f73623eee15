// GesMand1: the opening, the holders and the product of the mandate.
#include "mandates/ui/GesMand1.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/CodiciTabelle.h"
#include "core/Sessione.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/TastiFunzione.h"
#include "mandates/EditorMandato.h"
#include "mandates/RecordMandato.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

GesMand1::GesMand1(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GesMand1"));
    setWindowTitle(QStringLiteral("GESTIONE CARATTERISTICHE DEI MANDATI"));
    setModal(true);
    // The window runs the program-wide keys itself, around its own flag.
    escludiTastiFunzione(this);
    costruisci();

    connect(cmbTipoMand, &QComboBox::currentIndexChanged, this, [this] { cmbTipoMand_Click(); });
    connect(cmdDalProd, &QPushButton::clicked, this, [this] { cmdDalProd_Click(); });
    connect(cmdProdotto, &QPushButton::clicked, this, [this] { cmdProdotto_Click(); });
    connect(cmdTipo, &QPushButton::clicked, this, [this] { cmdTipo_Click(); });
    connect(cmdCreaCedole, &QPushButton::clicked, this, [this] { cmdCreaCedole_Click(); });
    connect(cmdCedole[0], &QPushButton::clicked, this, [this] { cmdCedole_Click(0); });
    connect(cmdCedole[1], &QPushButton::clicked, this, [this] { cmdCedole_Click(1); });
    connect(cmdDataC, &QPushButton::clicked, this, [this] { cmdDataC_Click(); });
    connect(cmdTipiPrel, &QPushButton::clicked, this, [this] { cmdTipiPrel_Click(); });
    for (int i = 1; i <= 3; ++i)
        if (CampoEdit* c = CampoEdit::di(txtC[size_t(i)]))
            connect(c, &CampoEdit::uscito, this, [this, i] {
                if (PctCedole->isVisible())
                    txtC_Uscita(i);
            });
    // The figures worked out from other boxes, each from the boxes it
    // comes from: a box entered and left as it was works nothing out again,
    // so a stored coupon amount or first coupon day stays as stored, and
    // comes back once the boxes it comes from are back as loaded.
    m_figure.figura({Txt(13), Txt(14)}, {Txt(19)},
                    [this] { impostaTesto(19, CalcolaPrezzoRata(testo(13), testo(14))); });
    m_figure.figura({Txt(9), cmbPeriodo, Txt(10), Txt(11), Txt(12)}, {Txt(16), Txt(17), Txt(18)},
                    [this] { PrimaCedolaDaAcquisto(); });
    // Choosing another unit proposes the first coupon; the same one chosen
    // again proposes nothing.
    connect(cmbPeriodo, &QComboBox::activated, this, [this] {
        if (InCaricamento)
            return;
        InCaricamento = true;
        m_figure.uscita(cmbPeriodo);
        InCaricamento = false;
    });
    for (int i = 0; i < 4; ++i) {
        // A click on a command leaves the box being edited where it is (no
        // leave check runs): the confirm checks every box itself.
        CmdI[size_t(i)]->setFocusPolicy(Qt::TabFocus);
        connect(CmdI[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdI_Click(i); });
    }
    for (int i = 0; i < 4; ++i)
        connect(cmdData[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdData_Click(i); });
    connect(cmdPercorso, &QPushButton::clicked, this, [this] { cmdPercorso_Click(); });
}

GesMand1::~GesMand1()
{
    // The controls go after the window's own values: none may call back
    // into the window while they are destroyed (a box losing the focus).
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    for (CampoEdit* c : findChildren<CampoEdit*>())
        c->disconnect(this);
}

QString GesMand1::testo(int i) const
{
    if (auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)]))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(m_txt[size_t(i)]))
        return p->toPlainText();
    return QString();
}

QLineEdit* GesMand1::casella(int i) const
{
    return qobject_cast<QLineEdit*>(m_txt[size_t(i)]);
}

void GesMand1::mettiProdotto(const QString& chiave)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_txt[1]))
        MettiChiave(e, chiave);
    else
        impostaTesto(1, chiave);
}

void GesMand1::impostaTesto(int i, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)]))
        e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(m_txt[size_t(i)]))
        p->setPlainText(t);
}

void GesMand1::mostraData(int primo, int giorno)
{
    const QStringList c = CampiGiorno(giorno);
    for (int k = 0; k < 3; ++k)
        impostaTesto(primo + k, c.at(k));
}

void GesMand1::Carica()
{
    BusyCursor attesa;
    const Sessione& s = sessione();
    CodiceMandato = s.gsMandato.trimmed();

    // 1. Geometry from the window's own section, never written back.
    RipristinaFinestra(this, true);
    // 2.
    fSaltaControllo = false;
    m_giI = 0;
    InCaricamento = true;
    m_figure.azzera();
    ImpostaTipiCampo();
    // 3. The fixed lists.
    cmbPeriodo->clear();
    cmbPeriodo->addItems(UnitaPeriodoMandato());
    cmbPeriodo->setCurrentIndex(0);
    cmbStato->clear();
    cmbStato->addItems(EtichetteStatoMandato());
    cmbStato->setCurrentIndex(0);
    for (QComboBox* c : cmbPac) {
        c->clear();
        c->addItems({QStringLiteral(" "), QStringLiteral("giorni"), QStringLiteral("mesi"), QStringLiteral("anno")});
        c->setCurrentIndex(0);
    }
    // 4. Paths and types.
    CaricaPercorsi();
    CaricaTipiPac();
    cmbTipoMand->clear();
    const EsitoLista tipi = VociTipiMandato();
    if (!tipi.ok)
        MsgBox(tipi.messaggio + QStringLiteral("\nContattare il fornitore del programma"), vbOKOnly + vbCritical);
    m_tipi = tipi.voci;
    for (const VoceLista& v : m_tipi)
        cmbTipoMand->addItem(v.testo, v.dato);
    // 5. The mandate and the holder it is edited through.
    lbMandato->setText(QLatin1Char(' ') + CodiceMandato + QLatin1Char(' '));
    TxtCodCli->setText(QString::number(s.glCliCodice));
    TxtNomeCli->setText(s.gCliente.CliRagsoc.trimmed());
    // 6.
    IntestatoReale = 0;
    CodiceProdotto = QStringLiteral(" ");
    impostaTesto(1, QStringLiteral(" "));
    m_txt[1]->setEnabled(false);
    // 7-8. The record.
    m_posizioneTipo = 0;
    std::optional<RecMandato> m;
    try {
        m = LeggiRecMandato(CodiceMandato);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical);
    }
    if (!m) {
        cmbStato->setCurrentIndex(std::clamp(m_plTipo, 0, int(cmbStato->count()) - 1));
        // A mandate without a type is a fund to every reader: so it shows.
        m_posizioneTipo = PosizioneMappaMandato(m_tipi, LetteraTipoMandato(QString()));
    } else {
        chkClose->setChecked(m->chiuso);
        CodiceProdotto = m->prodotto.isEmpty() ? QStringLiteral(" ") : m->prodotto;
        mettiProdotto(CodiceProdotto);
        impostaTesto(4, m->isin);
        PeriodoMandato = m->periodo;
        impostaTesto(9, QString::number(PeriodoMandato));
        cmbPeriodo->setCurrentIndex(m->tipoPeriodo >= 0 && m->tipoPeriodo < cmbPeriodo->count() ? m->tipoPeriodo : 0);
        mostraData(5, m->emissioneDat);
        MostraCifra(casella(8), m->emissioneImp);
        mostraData(10, m->acquistoDat);
        MostraCifra(casella(13), m->acquistoImp);
        MostraCifra(casella(14), m->cedola);
        MostraCifra(casella(15), m->tassazione);
        mostraData(16, m->rata);
        MostraCifra(casella(19), m->rataImp);
        MostraCifra(casella(20), m->commissioni);
        mostraData(21, m->scadenza);
        MostraCifra(casella(24), m->scadenzaImp);
        cmbStato->setCurrentIndex(m->stato >= 0 && m->stato < cmbStato->count() ? m->stato : 0);
        impostaTesto(25, m->contraente);
        impostaTesto(27, m->assicurato);
        impostaTesto(29, m->sito);
        impostaTesto(30, m->uid);
        impostaTesto(83, m->uid);
        impostaTesto(31, m->passWd);
        impostaTesto(32, m->note);
        impostaTesto(84, m->note);
        for (int i = 0; i < cmbPercor->count(); ++i)
            if (cmbPercor->itemText(i).trimmed() == m->percorso) {
                cmbPercor->setCurrentIndex(i);
                break;
            }
        CaricaRighePac();
        chkDAS->setChecked(m->das);
        m_posizioneTipo = PosizioneMappaMandato(m_tipi, LetteraTipoMandato(m->mappa));
    }
    // 9. The product.
    try {
        const ProdottoMandato p = vestra::LeggiProdottoMandato(testo(1));
        const bool conCodice = !testo(1).trimmed().isEmpty();
        ClasseProdotto = conCodice ? p.classe : QString();
        TxtDescrProd->setText(conCodice ? p.descrizione : QString());
        cmdDalProd->setVisible(conCodice);
    } catch (const ErroreDati&) {
        // The class stays as it was.
    }
    // 10-11. Real holder and holders.
    mostraNomeIntestatoReale();
    // 12. The product's figures are proposed to a mandate without a row,
    // never over what a stored one holds (choosing another product proposes
    // them again).
    if (!m)
        DatiDalProdotto(testo(5));
    cmbTipoMand->setEnabled(false);
    cmdTipo->show();
    // 13. A new mandate is proposed the instalment amount and the first
    // coupon from its purchase; a stored one shows what it holds, 0
    // included (a box it comes from changed proposes them again).
    if (!m) {
        if (ValoreNumerico(testo(19)) == 0)
            impostaTesto(19, CalcolaPrezzoRata(testo(13), testo(14)));
        PrimaCedolaDaAcquisto();
    }
    // 14.
    cmdCreaCedole->setVisible(CedoleGenerabili() && s.gdImportoIniziale == 0);
    PctCedole->hide();
    const QDate oggiData = oggi();
    txtC[1]->setText(GiornoDueCifre(oggiData));
    txtC[2]->setText(MeseDueCifre(oggiData));
    txtC[3]->setText(AnnoQuattroCifre(oggiData));
    // 15. The coupons as of today.
    DataRigenerazione = 0;
    if (m)
        CaricaCedoleVideo(int(dayNumber(oggiData)));
    // 16. The type's layout.
    InCaricamento = false;
    {
        const QSignalBlocker blocco(cmbTipoMand);
        cmbTipoMand->setCurrentIndex(m_posizioneTipo);
    }
    cmbTipoMand_Click();
    if (m) {
        m_caricate.carica(caselleMandato());
        m_figure.carica();
    } else {
        m_caricate.nuovo();
    }
    m_righeCaricate = righePac();
}

QList<const QWidget*> GesMand1::caselleMandato() const
{
    QList<const QWidget*> c{chkClose, chkDAS, cmbTipoMand, cmbPeriodo, cmbStato, cmbPercor};
    for (int i = 1; i <= kCampi; ++i)
        c << m_txt[size_t(i)];
    for (int r = 0; r < int(cmbPac.size()); ++r)
        c << cmbPac[size_t(r)] << cmbTipo[size_t(r)];
    return c;
}

void GesMand1::mostraNomeIntestatoReale()
{
    try {
        IntestatoReale = vestra::IntestatoReale(CodiceMandato, TxtCodCli->text().toInt());
    } catch (const ErroreDati&) {
        IntestatoReale = 0;
    }
    if (IntestatoReale < 1) {
        CmdI[3]->hide();
    } else {
        impostaTesto(2, QString::number(IntestatoReale));
        // Read without making him the session's current client.
        impostaTesto(3, NomeCliente(IntestatoReale).value_or(QStringLiteral("???")));
        CmdI[3]->show();
    }
    try {
        NumeroIntestatari = ContaIntestatari(CodiceMandato);
    } catch (const ErroreDati&) {
        NumeroIntestatari = 0;
    }
    CmdI[2]->show();
    if (NumeroIntestatari == 0)
        CmdI[2]->hide();
    else if (NumeroIntestatari == 1)
        CmdI[2]->setText(QStringLiteral("&ELIMINA IL MANDATO"));
    else
        CmdI[2]->setText(QStringLiteral("&DISABBINA  IL COINTESTATARIO"));
}

bool GesMand1::LeggiProdottoMandato()
{
    // The box names a stored row by its key (a twin "G002 " beside "G002" is
    // the row of its own shape); the mandate's product is unchanged while the
    // box names the row the mandate names, in whatever shape it is stored.
    const QString tabella = QStringLiteral("TabProdotti");
    const QString colonna = QStringLiteral("Codice");
    const QString codice = testo(1).trimmed().isEmpty() ? QString() : vestra::CodiceLetto(tabella, colonna, testo(1));
    if (codice.isEmpty()) {
        TxtDescrProd->clear();
        ClasseProdotto.clear();
        cmdDalProd->hide();
        return true;
    }
    if (codice == CodiceProdotto
        || (!CodiceProdotto.trimmed().isEmpty() && codice == vestra::CodiceLetto(tabella, colonna, CodiceProdotto))) {
        mettiProdotto(CodiceProdotto);
        return true;
    }
    CodiceProdotto = codice;
    mettiProdotto(codice);
    ProdottoMandato p;
    try {
        p = vestra::LeggiProdottoMandato(codice);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical);
    }
    if (p.trovato)
        ClasseProdotto = p.classe;
    TxtDescrProd->setText(p.trovato ? p.descrizione : QString());
    cmdDalProd->setVisible(p.trovato);
    DatiDalProdotto(testo(5));
    return p.trovato;
}

void GesMand1::DatiDalProdotto(const QString& t)
{
    if (!t.trimmed().isEmpty())
        return;
    std::optional<DatiProdotto> d;
    try {
        d = vestra::DatiDalProdotto(CodiceProdotto);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical);
    }
    if (!d)
        return;
    const bool eraInCaricamento = InCaricamento;
    InCaricamento = true;
    // The period and the rate the product gives work out the figures that
    // come from them, as a box changed by the user would.
    impostaCaselle({Txt(9), cmbPeriodo, Txt(14)}, [this, &d] {
        impostaTesto(4, d->isin);
        impostaTesto(9, d->periodo);
        cmbPeriodo->setCurrentIndex(d->tipoPeriodo >= 0 && d->tipoPeriodo < cmbPeriodo->count() ? d->tipoPeriodo : 0);
        if (d->emissione)
            for (int k = 0; k < 3; ++k)
                impostaTesto(5 + k, d->emissione->at(k));
        impostaTesto(8, d->emissioneImp);
        impostaTesto(14, d->tasso);
        impostaTesto(15, d->tassazione);
        if (d->scadenza)
            for (int k = 0; k < 3; ++k)
                impostaTesto(21 + k, d->scadenza->at(k));
        impostaTesto(24, d->scadenzaImp);
    });
    InCaricamento = eraInCaricamento;
}

void GesMand1::impostaCaselle(const QList<const QWidget*>& caselle, const std::function<void()>& imposta)
{
    for (const QWidget* c : caselle)
        m_figure.entrata(c);
    imposta();
    for (const QWidget* c : caselle)
        m_figure.uscita(c);
}

void GesMand1::cmdDalProd_Click()
{
    if (!testo(5).trimmed().isEmpty()
        && MsgBox(QStringLiteral("Reimposto i dati del Prodotto"), vbYesNo + vbQuestion,
                  QStringLiteral("DATI DEL PRODOTTO")) != vbYes)
        return;
    DatiDalProdotto(QString());
}

void GesMand1::cmdProdotto_Click()
{
    m_txt[1]->setEnabled(true);
    fSaltaControllo = false;
    m_giI = 0;
    VaiACampo(1);
}

void GesMand1::cmdTipo_Click()
{
    cmbTipoMand->setEnabled(true);
    cmdTipo->hide();
    cmbTipoMand->setFocus();
}

void GesMand1::CaricaPercorsi()
{
    const bool eraInCaricamento = InCaricamento;
    InCaricamento = true;
    cmbPercor->clear();
    cmbPercor->addItems(vestra::CaricaPercorsi());
    InCaricamento = eraInCaricamento;
}

void GesMand1::Apri(QWidget* opener)
{
    GesMand1 w(opener ? opener->window() : nullptr);
    w.Carica();
    w.exec();
}

void registraGesMand1()
{
    menuHooks().apriGesMand1 = [](QWidget* opener) { GesMand1::Apri(opener); };
}

} // namespace vestra
