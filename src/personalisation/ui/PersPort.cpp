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
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/kit/Kit.h"
#include "core/lookups/MovimentiCliente.h"
#include "personalisation/Limiti.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/ui/AvvisiCheck.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

namespace {

const QString kGenerale = QStringLiteral("General Number");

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

namespace {

// The number a text starts with (0 when it starts with anything else).
int numeroIniziale(const QString& t)
{
    int n = 0, i = 0;
    const QString s = t.trimmed();
    while (i < s.size() && s[i].isDigit() && n < 100000)
        n = n * 10 + s[i++].digitValue();
    return n;
}

} // namespace

int ValidaCampoDataPersPort(int indice, const QStringList& testi)
{
    if (indice < 3 || indice > 8 || testi.size() < 9)
        return 0;
    const int primo = indice <= 5 ? 3 : 6;
    switch (indice - primo) {
    case 0: {
        const int g = numeroIniziale(testi[indice]);
        return g >= 0 && g <= 31 ? 0 : indice;
    }
    case 1: {
        const int m = numeroIniziale(testi[indice]);
        return m >= 0 && m <= 12 ? 0 : indice;
    }
    default: {
        const CampiData c{testi[primo].trimmed(), testi[primo + 1].trimmed(), testi[primo + 2].trimmed()};
        if (c.giorno.isEmpty() && c.mese.isEmpty() && c.anno.isEmpty())
            return 0;
        return DataDaCampi(c).isValid() ? 0 : indice;
    }
    }
}

QString MessaggioCampoPersPort(int indice)
{
    static const char* const messaggi[] = {"",
                                           "CODICE CLIENTE INESISTENTE",
                                           "CLIENTE NON CODIFICATO",
                                           "GIORNO INIZIALE ERRATO",
                                           "MESE INIZIALE ERRATO",
                                           "DATA INIZIALE ERRATA",
                                           "GIORNO FINALE ERRATO",
                                           "MESE FINALE ERRATO",
                                           "DATA FINALE ERRATA"};
    return indice >= 1 && indice <= 8 ? QString::fromLatin1(messaggi[indice]) : QString();
}

QString TitoloErroreCampoPersPort(int indice)
{
    return QStringLiteral("VESTRA - ERRORE N. ") + QString::number(indice);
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

Qt::ItemFlags ModelloPersPort::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_colonne.size() && CampoLimitePersPort(m_colonne[index.column()].campo))
        f |= Qt::ItemIsEditable;
    return f;
}

void ModelloPersPort::metti(RigaPers& r, const QString& campo, double v)
{
    double* campi[] = {&r.percPrfMin, &r.percPrfMax, &r.percAlcMin, &r.percAlcMax, &r.rendim,
                       &r.varian,     &r.varInf,     &r.varSup,     &r.adeguaMin,  &r.adeguaMax};
    const char* nomi[] = {"WkPercPrfMin", "WkPercPrfMax", "WkPercAlcMin", "WkPercAlcMax", "WkPercRendim",
                          "WkPercVarian", "WkPercVarInf", "WkPercVarSup", "WkAdeguaMin",  "WkAdeguaMax"};
    for (int i = 0; i < 10; ++i)
        if (campo == QLatin1String(nomi[i]))
            *campi[i] = v;
}

bool ModelloPersPort::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The cell is known by its field, whatever its place in the grid.
    const QString& campo = m_colonne[index.column()].campo;
    RigaPers& r = m_righe[index.row()];
    const QString testo = value.toString().trimmed();
    double nuovo = 0;
    if (testo.isEmpty()) {
        nuovo = *ValoreLimiteSvuotato(campo);
    } else {
        bool ok = false;
        nuovo = parseNumber(testo, &ok);
        if (!ok)
            return false;
    }
    const double prima = valore(r, campo).toDouble();
    if (nuovo == prima)
        return true;
    const Esito e = ScriviLimitePersPort(r.mandato, campo, nuovo);
    if (!e.ok) {
        MsgBox(e.testo(), vbCritical + vbOKOnly);
        return false;
    }
    metti(r, campo, nuovo);
    Q_EMIT dataChanged(index, index);
    Q_EMIT limiteCambiato();
    return true;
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
    // period handed over, valued at once; without one, the list of the
    // personalised clients to choose from.
    const int cliente = sessione().glCliCodice;
    caricaClienti(cliente <= 0);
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
            m_txt[primo]->setText(GiornoDueCifre(d));
            m_txt[primo + 1]->setText(MeseDueCifre(d));
            m_txt[primo + 2]->setText(AnnoQuattroCifre(d));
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
    m_command1[1]->hide();   // shown by a changed limit
    m_command1[2]->hide();   // shown once rows are built
    const char* immagini[] = {"imgPrimo", "imgLeft", "imgRight", "imgUltimo"};
    const char* testi[] = {"|<", "<", ">", ">|"};
    const char* suggerimenti[] = {"Al primo Clinete della lista", "Al Clinete precedente", "Al Clinete successivo",
                                  "All'ultimo Clinete della lista"};
    const char* mosse[] = {"P", "-", "+", "U"};
    auto* picture3 = new QWidget(this);
    picture3->setObjectName(QStringLiteral("Picture3"));
    auto* frecce = new QHBoxLayout(picture3);
    frecce->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        m_img[i] = new QToolButton(picture3);
        m_img[i]->setObjectName(QString::fromLatin1(immagini[i]));
        m_img[i]->setText(QString::fromLatin1(testi[i]));
        m_img[i]->setToolTip(QString::fromLatin1(suggerimenti[i]));
        m_img[i]->setFocusPolicy(Qt::NoFocus);
        const QString mossa = QString::fromLatin1(mosse[i]);
        connect(m_img[i], &QToolButton::clicked, this, [this, mossa] { spostaCliente(mossa); });
        frecce->addWidget(m_img[i]);
    }
    testa->addWidget(picture3);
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
    connect(m_listCli, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        m_posizione = m_listCli->row(it) + 1;
        m_listCli->hide();
        spostaCliente(QStringLiteral("="));
    });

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
        connect(m_modelli[g], &ModelloPersPort::limiteCambiato, this, [this] { m_command1[1]->show(); });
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

    for (int i : {1, 3, 4, 5, 6, 7, 8})
        connect(m_txt[i], &QLineEdit::editingFinished, this, [this, i] { lasciaCampo(i); });
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this] { CalcolaPortafoglioPers(); });
    connect(m_chkMarry, &QCheckBox::toggled, this, [this](bool on) {
        sessione().gfCointestazioni = on;
        CalcolaPortafoglioPers();
    });
    // Every button hides "&RIPRISTINA" first.
    for (QPushButton* b : m_command1)
        connect(b, &QPushButton::clicked, this, [this] { m_command1[1]->hide(); });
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
    connect(azione(nullptr, "MuP_Person", QStringLiteral("&Elenco")), &QAction::triggered, this,
            [this] { mostraClienti(); });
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

void PersPort::lasciaCampo(int indice)
{
    int errore = 0;
    if (indice == 1) {
        const QString s = m_txt[1]->text().trimmed();
        bool numero = !s.isEmpty();
        for (QChar c : s)
            numero = numero && c.isDigit();
        sessione().glCliCodice = 0;
        if (numero) {
            LeggiNomeCliente(s.toInt());
            if (sessione().glCliCodice == 0)
                errore = 1;
            else
                m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
        }
    } else {
        QStringList testi{QString()};
        for (int i = 1; i <= 8; ++i)
            testi << m_txt[i]->text();
        errore = ValidaCampoDataPersPort(indice, testi);
    }
    if (errore > 0) {
        MsgBox(MessaggioCampoPersPort(errore), vbCritical + vbOKOnly, TitoloErroreCampoPersPort(errore));
        // A wrong date sends the focus back to its day field.
        const int campo = errore == 5 ? 3 : (errore == 8 ? 6 : errore);
        m_txt[campo]->setFocus();
        return;
    }
    // A change of client builds the rows again; the dates wait for the
    // date buttons or "&RIPRISTINA".
    if (indice == 1 && sessione().glCliCodice != m_esito.cliente)
        CalcolaPortafoglioPers();
}

void PersPort::caricaClienti(bool avvisa)
{
    QStringList voci;
    try {
        voci = ElencoClientiPersPort();
    } catch (const ErroreDati& x) {
        MsgBox(x.testo(), vbCritical + vbOKOnly);
        return;
    }
    m_listCli->clear();
    m_listCli->addItems(voci);
    if (voci.isEmpty()) {
        if (avvisa)
            MsgBox(QStringLiteral("Nessun cliente con personalizzazione"), vbOKOnly);
        return;
    }
    m_posizione = 0;
    m_lbRec[0]->setText(QStringLiteral("0"));
    m_lbRec[1]->setText(QString::number(voci.size()));
}

void PersPort::mostraClienti()
{
    const int n = m_listCli->count();
    const int altezza = n < 5 ? 1150 : std::min(n * 250 + 100, pxToTwips(height()) - 40);
    m_listCli->setFixedHeight(twipsToPx(std::max(altezza, 250)));
    m_listCli->show();
    m_listCli->raise();
    m_listCli->setFocus();
    if (n > 0 && !m_listCli->currentItem())
        m_listCli->setCurrentRow(0);
}

void PersPort::spostaCliente(const QString& mossa)
{
    const int n = m_listCli->count();
    if (n < 1)
        return;
    m_posizione = PosizioneDopoMossa(mossa, m_posizione, n);
    if (m_posizione < 1)
        m_posizione = 1;
    m_img[0]->setEnabled(m_posizione != 1);
    m_img[3]->setEnabled(m_posizione == 1 || m_posizione != n);
    const QString voce = m_listCli->item(m_posizione - 1)->text();
    m_listCli->setCurrentRow(m_posizione - 1);
    bool numero = false;
    const int codice = voce.left(9).trimmed().toInt(&numero);
    if (!numero) {
        sessione().glCliCodice = 0;
        return;
    }
    sessione().glCliCodice = codice;
    if (m_lbRec[0]->text().toInt() == m_posizione && m_esito.cliente == codice)
        return;
    m_lbRec[0]->setText(QString::number(m_posizione));
    m_txt[1]->setText(QString::number(codice));
    m_txt[2]->setText(voce.mid(10).trimmed());
    impostaInizioCliente();
    CalcolaPortafoglioPers();
}

void PersPort::impostaInizioCliente()
{
    // The period starts at the client's first movement unless the date
    // picker chose a period.
    if (sessione().glCliCodice == 0 || sessione().giPeriodo > 0)
        return;
    const double d = DataPrimoMovimentoCliente(4);
    m_txt[3]->setText(GiornoDueCifre(d));
    m_txt[4]->setText(MeseDueCifre(d));
    m_txt[5]->setText(AnnoQuattroCifre(d));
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
        caricaClienti(false);
        CalcolaPortafoglioPers();
    }
}

void PersPort::cancella()
{
    const int cliente = m_esito.cliente;
    if (ChiediCancellaPersonalizzazione(cliente, m_txt[2]->text())) {
        caricaClienti(false);
        CalcolaPortafoglioPers();
    }
}

void PersPort::Form_Unload()
{
    if (impostazioni().glClienteAvvio >= 1 || m_fine)
        FineProgramma();
}

} // namespace vestra
