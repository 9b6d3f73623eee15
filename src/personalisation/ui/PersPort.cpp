#include "personalisation/ui/PersPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/kit/Kit.h"
#include "personalisation/Limiti.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/ui/AvvisiCheck.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

const QString kGenerale = QStringLiteral("General Number");

QString due(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool coloreNumerico(const RigaPers& r)
{
    if (!r.colore || r.colore->trimmed().isEmpty())
        return false;
    bool ok = false;
    r.colore->trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QVector<ColonnaPersPort> ColonnePersPort(GrigliaPersPort griglia, bool tipoPerformance, int larghezzaArea)
{
    const bool totale = griglia == GrigliaPersPort::Totale;
    QVector<ColonnaPersPort> c = {
        {QStringLiteral("WkMandato"), QStringLiteral("CATEGORIA"), 2595},
        {QStringLiteral("WkProdotto"), QStringLiteral("PROD"), 525},
        {QStringLiteral("WkProdDescr"),
         griglia == GrigliaPersPort::Mandati ? QStringLiteral("PRODOTTO") : QStringLiteral("GRUPPO"), 2595},
        {QStringLiteral("WkInvEff"), QStringLiteral("INVEST. EFF."), 1275, true, true},
        {QStringLiteral("WkSaldo"), QStringLiteral("SALDO"), 1275, true, true},
        {QStringLiteral("WkDifferenza"), QStringLiteral("DIFFERENZA"), 1155, true, true},
        {QStringLiteral("WkDiffPerc"), QStringLiteral("%"), 795},
        {QStringLiteral("WkPercPrfMin"), QStringLiteral("LOSE %"), 735},
        {QStringLiteral("WkPercRendim"), QStringLiteral("RENDIM"), 735},
        {QStringLiteral("WkPercPrfMax"), QStringLiteral("EARN %"), 735},
        {QStringLiteral("WkPercVarian"), QStringLiteral("VAR"), 630},
    };
    if (totale) {
        c << ColonnaPersPort{QStringLiteral("WkPesoInvEff"), QStringLiteral("peso %"), 735}
          << ColonnaPersPort{QStringLiteral("WkPercVarInf"), QStringLiteral("INF"), 495}
          << ColonnaPersPort{QStringLiteral("WkPercVarSup"), QStringLiteral("SUP"), 495}
          << ColonnaPersPort{QStringLiteral("WkColore"), QString(), 375}
          << ColonnaPersPort{QStringLiteral("WkGruppo"), QString(), 375};
    } else {
        c << ColonnaPersPort{QStringLiteral("WkPercVarInf"), QStringLiteral("INF"), 495}
          << ColonnaPersPort{QStringLiteral("WkPercVarSup"), QStringLiteral("SUP"), 495}
          << ColonnaPersPort{QStringLiteral("WkPesoInvEff"), QStringLiteral("pesoI %"), 735}
          << ColonnaPersPort{QStringLiteral("WkPesoSaldo"), QStringLiteral("pesoS %"), 735}
          << ColonnaPersPort{QStringLiteral("WkPercAlcMin"), QStringLiteral("MIN %"), 735}
          << ColonnaPersPort{QStringLiteral("WkPercAlcMax"), QStringLiteral("MAX %"), 735}
          << ColonnaPersPort{QStringLiteral("WkColore"), QStringLiteral("WkColore"), 375}
          << ColonnaPersPort{QStringLiteral("WkGruppo"), QStringLiteral("WkGruppo"), 375};
    }
    if (tipoPerformance) {
        c[2].larghezza = larghezzaArea > 13000 ? 3600 : 2600;
        c[8] = {QStringLiteral("WkAdeguaMin"), QStringLiteral("ADEG%"), 690};
        c[10] = {QStringLiteral("WkAdeguaMax"), QStringLiteral("ADEG%"), 690};
    } else {
        c[7].visibile = false;
        c[9].visibile = false;
        c[8] = {QStringLiteral("WkPercRendim"), QStringLiteral("RENDIM"), 740};
        c[10] = {QStringLiteral("WkPercVarian"), QStringLiteral("VAR."), 630};
    }
    return c;
}

MisureTitoliPersPort CalcolaMisureTitoli(const QVector<ColonnaPersPort>& c)
{
    MisureTitoliPersPort m;
    for (int i = 0; i < c.size(); ++i) {
        if (!c[i].visibile)
            continue;
        const int w = c[i].larghezza;
        m.colonne += w;
        if (i <= 5)
            m.gruppo1 += w;
        else if (i <= 12)
            m.gruppo2 += w + 5;
        else
            m.gruppo3 += w + 5;
        if (i <= 12)
            m.gruppi12 += w;
    }
    return m;
}

QString TitoloPrestazioniPersPort(bool tipoPerformance)
{
    return tipoPerformance ? QStringLiteral("PERFORMANCE ASSOLUTA") : QStringLiteral("RENDIM. MEDIO ANNUO");
}

// ---- ModelloPersPort -----------------------------------------------------------------

ModelloPersPort::ModelloPersPort(GrigliaPersPort griglia, QObject* parent)
    : QAbstractTableModel(parent), m_griglia(griglia)
{
}

bool ModelloPersPort::appartiene(GrigliaPersPort griglia, const RigaPers& r)
{
    switch (griglia) {
    case GrigliaPersPort::Mandati: return r.mandato > kChiavePortafoglio && coloreNumerico(r);
    case GrigliaPersPort::Gruppi: return r.mandato < kChiavePortafoglio && coloreNumerico(r);
    case GrigliaPersPort::Totale: return r.mandato == kChiavePortafoglio;
    }
    return false;
}

void ModelloPersPort::imposta(const QVector<ColonnaPersPort>& colonne, const QVector<RigaPers>& righe)
{
    beginResetModel();
    m_colonne = colonne;
    m_righe.clear();
    for (const RigaPers& r : righe)
        if (appartiene(m_griglia, r))
            m_righe << r;
    endResetModel();
}

int ModelloPersPort::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_righe.size();
}

int ModelloPersPort::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colonne.size();
}

QVariant ModelloPersPort::valore(const RigaPers& r, const QString& campo)
{
    static const QHash<QString, std::function<QVariant(const RigaPers&)>> campi = {
        {QStringLiteral("WkMandato"), [](const RigaPers& x) { return QVariant(x.mandato); }},
        {QStringLiteral("WkGruppo"), [](const RigaPers& x) { return QVariant(x.gruppo); }},
        {QStringLiteral("WkProdotto"), [](const RigaPers& x) { return QVariant(x.prodotto); }},
        {QStringLiteral("WkProdDescr"), [](const RigaPers& x) { return QVariant(x.descrizione); }},
        {QStringLiteral("WkVersato"), [](const RigaPers& x) { return QVariant(x.versato); }},
        {QStringLiteral("WkInvEff"), [](const RigaPers& x) { return QVariant(x.invEff); }},
        {QStringLiteral("WkSaldo"), [](const RigaPers& x) { return QVariant(x.saldo); }},
        {QStringLiteral("WkDifferenza"), [](const RigaPers& x) { return QVariant(x.differenza); }},
        {QStringLiteral("WkDiffPerc"), [](const RigaPers& x) { return QVariant(x.diffPerc); }},
        {QStringLiteral("WkPesoInvEff"), [](const RigaPers& x) { return QVariant(x.pesoInvEff.value_or(0)); }},
        {QStringLiteral("WkPesoSaldo"), [](const RigaPers& x) { return QVariant(x.pesoSaldo.value_or(0)); }},
        {QStringLiteral("WkColore"), [](const RigaPers& x) { return x.colore ? QVariant(*x.colore) : QVariant(); }},
        {QStringLiteral("WkPercPrfMin"), [](const RigaPers& x) { return QVariant(x.percPrfMin); }},
        {QStringLiteral("WkPercPrfMax"), [](const RigaPers& x) { return QVariant(x.percPrfMax); }},
        {QStringLiteral("WkPercAlcMin"), [](const RigaPers& x) { return QVariant(x.percAlcMin); }},
        {QStringLiteral("WkPercAlcMax"), [](const RigaPers& x) { return QVariant(x.percAlcMax); }},
        {QStringLiteral("WkPercRendim"), [](const RigaPers& x) { return QVariant(x.rendim); }},
        {QStringLiteral("WkPercVarian"), [](const RigaPers& x) { return QVariant(x.varian); }},
        {QStringLiteral("WkPercVarInf"), [](const RigaPers& x) { return QVariant(x.varInf); }},
        {QStringLiteral("WkPercVarSup"), [](const RigaPers& x) { return QVariant(x.varSup); }},
        {QStringLiteral("WkAdeguaMin"), [](const RigaPers& x) { return QVariant(x.adeguaMin); }},
        {QStringLiteral("WkAdeguaMax"), [](const RigaPers& x) { return QVariant(x.adeguaMax); }},
    };
    const auto it = campi.constFind(campo);
    return it == campi.constEnd() ? QVariant() : (*it)(r);
}

QVariant ModelloPersPort::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size() || index.column() >= m_colonne.size())
        return {};
    const ColonnaPersPort& c = m_colonne[index.column()];
    const QVariant v = valore(m_righe[index.row()], c.campo);
    switch (role) {
    case Qt::DisplayRole:
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::Double)
            return formatNumber(v.toDouble(), c.numeroGenerale ? kGenerale : QString());
        return v;
    case Qt::EditRole: return v;
    case Qt::TextAlignmentRole:
        return v.typeId() == QMetaType::Double ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default: return {};
    }
}

QVariant ModelloPersPort::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_colonne.size())
        return m_colonne[section].intestazione;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- PersPort ------------------------------------------------------------------------------

PersPort::PersPort(QWidget* parent)
    : FinestraPersonalizzazione(parent)
{
    setObjectName(QStringLiteral("PersPort"));
    setWindowTitle(QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO") + QStringLiteral("   | Tipo: ")
                   + impostazioni().gasTipoEC[4]);
    m_tipoPerformance = impostazioni().gyTipoPersonalizzazione == 0;
    m_misure = CalcolaMisureTitoli(
        ColonnePersPort(GrigliaPersPort::Mandati, m_tipoPerformance, impostazioni().giLarghezzaArea));
    creaControlli();
    applicaTipo();

    // Opened on a client (from the check screen): its code, name and the
    // period handed over, valued at once.
    const int cliente = sessione().glCliCodice;
    if (cliente > 0) {
        m_txt[1]->setText(QString::number(cliente));
        m_txt[2]->setText(sessione().gCliente.NomeVisualizzato.isEmpty()
                              ? db().scalar(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"), {cliente})
                                    .toString()
                              : sessione().gCliente.NomeVisualizzato);
        const auto campiData = [&](int primo, int giorno) {
            if (giorno < 2)
                return;
            const QDate d = dateFromDayNumber(giorno);
            m_txt[primo]->setText(due(d.day()));
            m_txt[primo + 1]->setText(due(d.month()));
            m_txt[primo + 2]->setText(QString::number(d.year()));
        };
        campiData(3, sessione().glDataDa);
        campiData(6, sessione().glDataA);
        CalcolaPortafoglioPers();
    }
}

void PersPort::creaControlli()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 0, 2, 2);
    auto* menu = new QMenuBar(this);
    creaMenu(menu);
    v->setMenuBar(menu);

    auto* testa = new QHBoxLayout;
    auto etichetta = [&](int i, const QString& testo) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        testa->addWidget(l);
    };
    for (int i = 1; i <= 8; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i));
    }
    kit::campo(m_txt[1], TipoCampo::Cifre, 9);
    kit::campo(m_txt[2], TipoCampo::Testo, 35);
    kit::campiData(m_txt[3], m_txt[4], m_txt[5]);
    kit::campiData(m_txt[6], m_txt[7], m_txt[8]);
    etichetta(0, QStringLiteral("Cliente"));
    testa->addWidget(m_txt[1]);
    testa->addWidget(m_txt[2], 1);
    etichetta(2, QStringLiteral("Dal "));
    for (int i = 3; i <= 5; ++i)
        testa->addWidget(m_txt[i]);
    etichetta(3, QStringLiteral("al "));
    for (int i = 6; i <= 8; ++i)
        testa->addWidget(m_txt[i]);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QStringLiteral("cmdData(%1)").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        testa->addWidget(b);
    }
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    testa->addWidget(m_combo1);
    m_chkMarry = new QCheckBox(QStringLiteral("marriage"), this);
    m_chkMarry->setObjectName(QStringLiteral("chkMarry"));
    m_chkMarry->setChecked(sessione().gfCointestazioni);
    testa->addWidget(m_chkMarry);
    const char* pulsanti[] = {"&USCITA", "&RIPRISTINA", "&CONFERMA"};
    for (int i = 0; i < 3; ++i) {
        m_command1[i] = new QPushButton(QString::fromLatin1(pulsanti[i]), this);
        m_command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        testa->addWidget(m_command1[i]);
    }
    m_command1[0]->setFocusPolicy(Qt::NoFocus);
    m_command1[2]->hide();   // shown once rows are built
    for (int i = 0; i < 2; ++i) {
        m_lbRec[i] = new QLabel(QStringLiteral("9999"), this);
        m_lbRec[i]->setObjectName(QStringLiteral("LbRec(%1)").arg(i));
        testa->addWidget(m_lbRec[i]);
    }
    v->addLayout(testa);

    m_listCli = new QListWidget(this);
    m_listCli->setObjectName(QStringLiteral("ListCli"));
    m_listCli->hide();
    v->addWidget(m_listCli);

    m_lbUltData = new QLabel(QString(), this);
    m_lbUltData->setObjectName(QStringLiteral("lbUltData"));
    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    m_msgAspetta->hide();
    auto* stato = new QHBoxLayout;
    stato->addWidget(m_lbUltData);
    stato->addWidget(m_msgAspetta);
    stato->addStretch(1);
    v->addLayout(stato);

    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    auto* p = new QVBoxLayout(m_picture1);
    p->setContentsMargins(0, 0, 0, 0);
    p->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        m_lbTitolo[i] = new QLabel(m_picture1);
        m_lbTitolo[i]->setObjectName(QStringLiteral("LbTitolo(%1)").arg(i));
        m_lbTitolo[i]->setAlignment(Qt::AlignCenter);
        m_lbTitolo[i]->setFrameShape(QFrame::Panel);
    }
    for (int g = 0; g < 3; ++g) {
        m_griglie[g] = new Griglia(m_picture1);
        m_griglie[g]->setObjectName(QStringLiteral("TDBGrid1(%1)").arg(g));
        m_griglie[g]->setOrdinamentoAutomatico(false);
        m_modelli[g] = new ModelloPersPort(GrigliaPersPort(g), this);
        m_griglie[g]->setModel(m_modelli[g]);
        m_griglie[g]->verticalHeader()->hide();
    }
    m_griglie[2]->horizontalHeader()->hide();
    m_griglie[2]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bands start where the performance columns start.
    auto banda = [&](int a, int b) {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addSpacing(twipsToPx(m_misure.gruppo1));
        h->addWidget(m_lbTitolo[a]);
        h->addWidget(m_lbTitolo[b]);
        h->addStretch(1);
        return h;
    };
    p->addLayout(banda(2, 3));
    p->addWidget(m_griglie[2]);
    p->addWidget(m_griglie[1]);
    p->addLayout(banda(0, 1));
    p->addWidget(m_griglie[0], 1);
    m_picture1->hide();
    v->addWidget(m_picture1, 1);

    connect(m_txt[1], &QLineEdit::editingFinished, this, [this] {
        if (m_txt[1]->text().trimmed().toInt() != m_esito.cliente)
            CalcolaPortafoglioPers();
    });
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this] { CalcolaPortafoglioPers(); });
    connect(m_chkMarry, &QCheckBox::toggled, this, [this](bool on) {
        sessione().gfCointestazioni = on;
        CalcolaPortafoglioPers();
    });
    connect(m_command1[0], &QPushButton::clicked, this, [this] { close(); });
    connect(m_command1[1], &QPushButton::clicked, this, [this] { CalcolaPortafoglioPers(); });
    connect(m_command1[2], &QPushButton::clicked, this, [this] { conferma(); });
}

void PersPort::creaMenu(QMenuBar* menu)
{
    auto azione = [&](QMenu* m, const char* nome, const QString& testo) {
        QAction* a = m ? m->addAction(testo) : menu->addAction(testo);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    connect(azione(nullptr, "Mu_end", QStringLiteral("&Fine")), &QAction::triggered, this, [this] { close(); });
    azione(nullptr, "MuP_Person", QStringLiteral("&Elenco"));
    QMenu* utilita = menu->addMenu(QStringLiteral("U&tilità"));
    utilita->menuAction()->setObjectName(QStringLiteral("Mpf_base"));
    azione(utilita, "Mup_Stampa", QStringLiteral("&Stampa"));
    utilita->addSeparator()->setObjectName(QStringLiteral("f1"));
    azione(utilita, "MuP_gescli", QStringLiteral("&Gestione Anagrafica"))->setShortcut(Qt::Key_F9);
    azione(utilita, "MuP_SitCli", QStringLiteral("Situazione &Cliente"))->setShortcut(Qt::Key_F11);
    utilita->addSeparator()->setObjectName(QStringLiteral("ft"));
    azione(utilita, "Mup_TipEc", QStringLiteral("&Tipo elenco"));
    utilita->addSeparator()->setObjectName(QStringLiteral("f2"));
    connect(azione(utilita, "MuP_Cancel", QStringLiteral("&Cancella pers. cliente")), &QAction::triggered, this,
            [this] { cancella(); });
    azione(nullptr, "Mu_help", QStringLiteral("&?"));
}

void PersPort::applicaTipo()
{
    const int area = impostazioni().giLarghezzaArea;
    for (int g = 0; g < 3; ++g)
        m_modelli[g]->imposta(ColonnePersPort(GrigliaPersPort(g), m_tipoPerformance, area), {});
    m_misure = CalcolaMisureTitoli(m_modelli[0]->colonne());
    const QString prestazioni = TitoloPrestazioniPersPort(m_tipoPerformance);
    m_lbTitolo[0]->setText(prestazioni);
    m_lbTitolo[2]->setText(prestazioni);
    m_lbTitolo[1]->setText(QStringLiteral("ALLOCATION"));
    m_lbTitolo[3]->setText(QStringLiteral("ALLOCATION"));
    // The bands only fit a work area of 10000 twips or more.
    for (QLabel* l : m_lbTitolo)
        l->setVisible(area >= 10000);
    mostraRighe();
}

void PersPort::mostraRighe()
{
    QVector<RigaPers> righe;
    if (m_esito.cliente > 0 && m_esito.esito.ok) {
        try {
            righe = LeggiRighePortafoglioPers();
        } catch (const ErroreDati& x) {
            MsgBox(x.testo(), vbCritical + vbOKOnly);
        }
    }
    for (int g = 0; g < 3; ++g) {
        m_modelli[g]->imposta(m_modelli[g]->colonne(), righe);
        const QVector<ColonnaPersPort>& c = m_modelli[g]->colonne();
        for (int i = 0; i < c.size(); ++i) {
            m_griglie[g]->setColumnHidden(i, !c[i].visibile);
            m_griglie[g]->setLarghezzaTwips(i, c[i].larghezza);
        }
    }
    // Band widths follow the mandate grid's column groups.
    m_lbTitolo[0]->setFixedWidth(twipsToPx(m_misure.gruppo2));
    m_lbTitolo[1]->setFixedWidth(twipsToPx(m_misure.gruppo3));
    m_lbTitolo[2]->setFixedWidth(twipsToPx(m_misure.gruppo2 - 10));
    m_lbTitolo[3]->setFixedWidth(twipsToPx(m_misure.gruppo3));
    disponi();
}

void PersPort::disponi()
{
    // The group grid is as tall as its rows (one more for a horizontal
    // scroll bar when the columns do not fit), the total strip one row.
    const int righeGruppo = m_esito.righeGruppo;
    const int altezzaRiga = m_griglie[1]->verticalHeader()->defaultSectionSize();
    const bool stretta = pxToTwips(width()) < m_misure.colonne;
    m_griglie[1]->setFixedHeight(altezzaRiga * (righeGruppo + (stretta ? 2 : 1)) + 4);
    m_griglie[2]->setFixedHeight(altezzaRiga + 4 + (stretta ? m_griglie[2]->horizontalScrollBar()->sizeHint().height() : 0));
    const int larghezza = stretta ? width() - twipsToPx(50) : twipsToPx(m_misure.colonne + 250);
    if (larghezza > 0) {
        m_griglie[0]->setMaximumWidth(larghezza);
        m_griglie[1]->setMaximumWidth(larghezza);
        m_griglie[2]->setMaximumWidth(twipsToPx(m_misure.gruppi12 + 20));
    }
}

void PersPort::resizeEvent(QResizeEvent* e)
{
    FinestraPersonalizzazione::resizeEvent(e);
    disponi();
}

void PersPort::CalcolaPortafoglioPers()
{
    m_listCli->hide();
    const int cliente = m_txt[1]->text().trimmed().toInt();
    if (cliente <= 0) {
        m_esito = EsitoPortafoglioPers{};
        m_picture1->hide();
        return;
    }
    sessione().glCliCodice = cliente;
    m_msgAspetta->show();
    m_lbUltData->setText(QString());
    const PeriodoCheck periodo =
        LeggiDatePeriodo({m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text()},
                         {m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text()});
    const CampiData* campi[] = {&periodo.da, &periodo.a};
    for (int k = 0; k < 2; ++k) {
        m_txt[3 + 3 * k]->setText(campi[k]->giorno);
        m_txt[4 + 3 * k]->setText(campi[k]->mese);
        m_txt[5 + 3 * k]->setText(campi[k]->anno);
    }
    OpzioniPortafoglioPers o = OpzioniPortafoglioPers::daGlobali(
        cliente, periodo.dataDa, periodo.dataA, m_combo1->currentIndex() == 0,
        impostazioni().gsPercAss != QStringLiteral("V"));
    m_esito = vestra::CalcolaPortafoglioPers(o);
    for (const QString& m : m_esito.messaggi)
        MsgBox(m, vbExclamation + vbOKOnly, kTitoloErroreRendimento);
    if (!m_esito.esito.ok)
        MsgBox(m_esito.esito.testo(), vbCritical + vbOKOnly);
    m_lbUltData->setText(m_esito.testoUltimaImpostazione());
    mostraRighe();
    m_msgAspetta->hide();
    m_picture1->show();
    m_command1[2]->show();
    if (m_esito.righeGruppo > 0)
        m_griglie[0]->setFocus();
}

void PersPort::conferma()
{
    const EsitoSalvataggioPers s = SalvaPersonalizzazione(m_esito.cliente, m_txt[1]->text());
    if (!s.esito.ok) {
        MsgBox(s.esito.testo(), vbCritical + vbOKOnly);
        return;
    }
    if (s.salvato) {
        sessione().gyRicalcola = s.primaVolta ? 2 : 1;
        CalcolaPortafoglioPers();
    }
}

void PersPort::cancella()
{
    const int cliente = m_esito.cliente;
    if (ChiediCancellaPersonalizzazione(cliente, m_txt[2]->text()))
        CalcolaPortafoglioPers();
}

void PersPort::Form_Unload()
{
    if (impostazioni().glClienteAvvio >= 1 || m_fine)
        FineProgramma();
}

} // namespace vestra
