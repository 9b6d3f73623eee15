#include "personalisation/ui/PersPort.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/kit/Kit.h"
#include "core/lookups/MovimentiCliente.h"
#include "personalisation/Limiti.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/StampeControllo.h"
#include "personalisation/VistaControllo.h"
#include "personalisation/ui/AvvisiCheck.h"
#include "personalisation/ui/OpzioniPersCorrenti.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "platform/ui/BusyCursor.h"
#include "services/StatoServizi.h"
#include "services/external/Applicativi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/Gstampe.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

const QString kImporto = QStringLiteral("Standard");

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
            return formatNumber(v.toDouble(), c.importo ? kImporto : QString());
        return v;
    case Qt::EditRole: return v;
    case Qt::TextAlignmentRole:
        return v.typeId() == QMetaType::Double ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole: return suggerimento(m_righe[index.row()], c.campo, data(index, Qt::DisplayRole).toString());
    case Qt::FontRole:
        if (c.campo == QLatin1String("WkDiffPerc") || c.campo == QLatin1String("WkPesoSaldo")) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole: {
        // The row takes the colour its check wrote; the limits and the
        // other columns from the deviations on stay black.
        static const QStringList colorati{QStringLiteral("WkMandato"),  QStringLiteral("WkProdotto"),
                                          QStringLiteral("WkProdDescr"), QStringLiteral("WkInvEff"),
                                          QStringLiteral("WkSaldo"),    QStringLiteral("WkDifferenza"),
                                          QStringLiteral("WkDiffPerc"), QStringLiteral("WkPesoSaldo")};
        const RigaPers& r = m_righe[index.row()];
        if (m_griglia != GrigliaPersPort::Totale && colorati.contains(c.campo) && coloreNumerico(r))
            return ColoreDaNumero(int(r.colore->trimmed().toDouble()));
        return QColor(Qt::black);
    }
    default: return {};
    }
}

QString ModelloPersPort::suggerimento(const RigaPers& r, const QString& campo, const QString& testo) const
{
    static const QHash<QString, QString> fissi = {
        {QStringLiteral("WkPercPrfMin"), QStringLiteral(" Performance % minima accettata")},
        {QStringLiteral("WkPercRendim"), QStringLiteral(" Rendimento %")},
        {QStringLiteral("WkAdeguaMin"), QStringLiteral(" Adeguamento inferiore")},
        {QStringLiteral("WkPercPrfMax"), QStringLiteral(" Performance % Massima accettata")},
        {QStringLiteral("WkPercVarian"), QStringLiteral(" Varianza %")},
        {QStringLiteral("WkAdeguaMax"), QStringLiteral(" Adeguamento superiore")},
        {QStringLiteral("WkPercVarInf"), QStringLiteral(" Scostamento var. inferiore %")},
        {QStringLiteral("WkPercVarSup"), QStringLiteral(" Scostamento var. superiore %")},
        {QStringLiteral("WkPercAlcMin"), QStringLiteral(" Allocation % minima accettata")},
        {QStringLiteral("WkPercAlcMax"), QStringLiteral(" Allocation % Massima accettata")},
    };
    if (campo == QLatin1String("WkProdDescr"))
        return m_griglia == GrigliaPersPort::Mandati ? QLatin1Char(' ') + r.mandato + QLatin1Char(' ')
                                                     : QStringLiteral(" Gruppo da personalizzare ");
    if (campo == QLatin1String("WkInvEff") || campo == QLatin1String("WkDifferenza") ||
        campo == QLatin1String("WkDiffPerc")) {
        const double n = valore(r, campo).toDouble();
        return testo.contains(QLatin1Char(',')) ? formatNumber(n, QStringLiteral("#,###,###,##0.00"))
                                                : formatNumber(n, QStringLiteral("###,###,###,##0"));
    }
    return fissi.value(campo);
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

namespace {

const QString kTabMovPersPort = QStringLiteral("MovCkPersCli");
const QString kTitoloPersPort = QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO");

bool testoNumericoPersPort(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

PersPort::PersPort(QWidget* parent)
    : FinestraPersonalizzazione(parent)
{
    setObjectName(QStringLiteral("PersPort"));
    setWindowTitle(kTitoloPersPort + QStringLiteral("   | Tipo: ") + impostazioni().gasTipoEC[4]);
    sessione().gsTabMovLavoro = kTabMovPersPort;
    m_tipoPerformance = impostazioni().gyTipoPersonalizzazione == 0;
    m_misure = CalcolaMisureTitoli(
        ColonnePersPort(GrigliaPersPort::Mandati, m_tipoPerformance, impostazioni().giLarghezzaArea));
    creaControlli();
    applicaTipo();

    sessione().gyRicalcola = 0;
    m_caricamento = true;
    sessione().gsMandato.clear();
    const ImpostazioniControllo imp = LeggiImpostazioniControllo(percorsi().gsFileIni, percorsi().gsFileIniServer,
                                                                 impostazioni().giLarghezzaArea);
    // Single-client mode: the client of the command line, whoever opened
    // the window.
    if (clienteAvvio() > 0) {
        LeggiNomeCliente(clienteAvvio());
        sessione().glCliCodice = sessione().gCliente.CliCodice;
    }
    const int cliente = sessione().glCliCodice;
    m_senzaCliente = cliente <= 0;
    if (!m_senzaCliente) {
        // Opened on a client: its code, name and the period handed over.
        m_txt[1]->setText(QString::number(cliente));
        if (sessione().gCliente.CliCodice != cliente)
            LeggiNomeCliente(cliente);
        m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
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
        m_percSuInvestito = imp.percAss != QStringLiteral("V");
    } else {
        sessione().gfCointestazioni = imp.cointestazioni;
        m_percSuInvestito = impostazioni().gsPercAss != QStringLiteral("V");
        sessione().giAnno = impostazioni().giAnnoSolare;
    }
    m_chkMarry->setChecked(sessione().gfCointestazioni);
    m_nettoLordo = imp.nettoLordo;
    {
        const QSignalBlocker blocco(m_combo1);
        m_combo1->setCurrentIndex(m_nettoLordo == QStringLiteral("N") ? 0 : 1);
    }
    // The period of the date picker fills the dates of a window opened
    // without a client; one opened on a client keeps the period handed over.
    if (m_senzaCliente)
        DataDefault(CampiPeriodo{m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8]}, 1, oggiGiorno());
    m_caricamento = false;
    if (const Esito e = SvuotaRigheLavoro(); !e)
        MsgBox(e.testo(), vbCritical + vbOKOnly);
    if (m_senzaCliente)
        caricaClienti(true);
    // The choice of the view runs as a click does (a setting other than
    // "N" or "L" becomes "L").
    cambiaNettoLordo();
    // A window opened for a client shows that client's rows at once.
    if (!m_senzaCliente && m_esito.cliente != cliente)
        CalcolaPortafoglioPers();
    // The client it opened on (none in list mode) is its own from its first
    // activation, whatever client the session holds by then.
    tieniClienteInMano();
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
    kit::campo(m_txt[2], TipoCampo::Maiuscolo, 35);
    kit::campiData(m_txt[3], m_txt[4], m_txt[5]);
    kit::campiData(m_txt[6], m_txt[7], m_txt[8]);
    // In a narrow frame the row squeezes its boxes: each keeps the room its
    // value needs (a name, "31", "2025"), the date buttons stay small.
    {
        const QFontMetrics fm(m_txt[1]->font());
        const int bordi = 12;
        m_txt[1]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000000")) + bordi);
        m_txt[2]->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * 14 + bordi);
        for (int i : {3, 4, 6, 7})
            m_txt[i]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00")) + bordi);
        for (int i : {5, 8})
            m_txt[i]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000")) + bordi);
    }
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
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">")) + 16);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdData_Click(i); });
        m_cmdData[i] = b;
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
        m_command1[i]->setMinimumWidth(m_command1[i]->fontMetrics().horizontalAdvance(m_command1[i]->text()) + 16);
        testa->addWidget(m_command1[i]);
    }
    // Leaving a field for the exit button checks nothing.
    m_command1[0]->setFocusPolicy(Qt::NoFocus);
    m_command1[1]->hide();   // shown by a changed limit
    m_command1[2]->hide();   // shown once rows are built
    const char* immagini[] = {"imgPrimo", "imgLeft", "imgRight", "imgUltimo"};
    const char* testi[] = {"|<", "<", ">", ">|"};
    const char* suggerimenti[] = {"Al primo Clinete della lista", "Al Clinete precedente", "Al Clinete successivo",
                                  "All'ultimo Clinete della lista"};
    const char* mosse[] = {"P", "-", "+", "U"};
    auto* picture3 = new QWidget(this);
    m_picture3 = picture3;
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
        connect(m_img[i], &QToolButton::clicked, this, [this, mossa] {
            m_saltaControllo = true;
            spostaCliente(mossa);
        });
        frecce->addWidget(m_img[i]);
    }
    // The client arrows and counters go on the second row, at the right: the
    // first keeps the room for the client's name and the dates.
    auto* naviga = new QHBoxLayout;
    naviga->addWidget(picture3);
    for (int i = 0; i < 2; ++i) {
        m_lbRec[i] = new QLabel(QStringLiteral("9999"), this);
        m_lbRec[i]->setObjectName(QStringLiteral("LbRec(%1)").arg(i));
        naviga->addWidget(m_lbRec[i]);
    }
    v->addLayout(testa);

    m_listCli = new QListWidget(this);
    m_listCli->setObjectName(QStringLiteral("ListCli"));
    m_listCli->hide();
    v->addWidget(m_listCli);
    m_listCli->installEventFilter(this);
    m_listCli->viewport()->installEventFilter(this);
    // Choosing an entry hands the focus back to the code field; losing the
    // focus is what moves to the entry.
    connect(m_listCli, &QListWidget::itemDoubleClicked, this, [this] { focusCampo(1); });

    m_lbUltData = new QLabel(QString(), this);
    m_lbUltData->setObjectName(QStringLiteral("lbUltData"));
    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    m_msgAspetta->hide();
    auto* stato = new QHBoxLayout;
    stato->addWidget(m_lbUltData);
    stato->addWidget(m_msgAspetta);
    stato->addStretch(1);
    stato->addLayout(naviga);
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
        // A double click opens the mandate's movements; typing edits a limit.
        m_griglie[g]->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
        m_griglie[g]->installEventFilter(this);
        m_griglie[g]->viewport()->installEventFilter(this);
        connect(m_griglie[g], &QAbstractItemView::doubleClicked, this,
                [this, g](const QModelIndex& i) { Grid_DblClick(GrigliaPersPort(g), i.row()); });
    }
    m_griglie[2]->horizontalHeader()->hide();
    m_griglie[0]->setRitardoSuggerimenti(500);
    m_griglie[1]->setRitardoSuggerimenti(500);
    // The total band has room for its one row only: a scroll bar of its own
    // would lie over it (its commas' tails cut: "85.000,00" read
    // "85.000.00"). It scrolls with the grids under it, whose columns it
    // shares.
    m_griglie[2]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_griglie[2]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int g = 0; g < 2; ++g)
        connect(m_griglie[g]->horizontalScrollBar(), &QScrollBar::valueChanged,
                m_griglie[2]->horizontalScrollBar(), &QScrollBar::setValue);
    // The bands start where the performance columns start.
    auto banda = [&](int a, int b) {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        m_rientroBanda[a / 2] = new QSpacerItem(twipsToPx(m_misure.gruppo1), 0, QSizePolicy::Fixed);
        h->addSpacerItem(m_rientroBanda[a / 2]);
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

    // The window sees the keys and the focus of its fields first.
    for (int i = 1; i <= 8; ++i)
        m_txt[i]->installEventFilter(this);
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this] { cambiaNettoLordo(); });
    connect(m_chkMarry, &QCheckBox::clicked, this, [this](bool on) {
        sessione().gfCointestazioni = on;
        if (m_caricamento || m_txt[1]->text().trimmed().toInt() <= 0)
            return;
        impostaInizioCliente();
        CalcolaPortafoglioPers();
    });
    // Every button hides "&RIPRISTINA" first.
    for (QPushButton* b : m_command1)
        connect(b, &QPushButton::clicked, this, [this] { m_command1[1]->hide(); });
    connect(m_command1[0], &QPushButton::clicked, this, [this] { chiudi(); });
    connect(m_command1[1], &QPushButton::clicked, this, [this] {
        impostaInizioCliente();
        CalcolaPortafoglioPers();
    });
    connect(m_command1[2], &QPushButton::clicked, this, [this] { conferma(); });
}

void PersPort::creaMenu(QMenuBar* menu)
{
    auto azione = [&](QMenu* m, const char* nome, const QString& testo) {
        QAction* a = m ? m->addAction(testo) : menu->addAction(testo);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    connect(azione(nullptr, "Mu_end", QStringLiteral("&Fine")), &QAction::triggered, this, [this] { chiudi(); });
    m_muPerson = azione(nullptr, "MuP_Person", QStringLiteral("&Elenco"));
    connect(m_muPerson, &QAction::triggered, this, [this] { mostraClienti(); });
    QMenu* utilita = menu->addMenu(QStringLiteral("U&tilità"));
    utilita->menuAction()->setObjectName(QStringLiteral("Mpf_base"));
    connect(azione(utilita, "Mup_Stampa", QStringLiteral("&Stampa")), &QAction::triggered, this,
            [this] { StampaLimitiCliente(); });
    utilita->addSeparator()->setObjectName(QStringLiteral("f1"));
    QAction* gescli = azione(utilita, "MuP_gescli", QStringLiteral("&Gestione Anagrafica"));
    gescli->setShortcut(Qt::Key_F9);
    connect(gescli, &QAction::triggered, this, [this] {
        sessione().glCliCodice = int(ValoreNumerico(m_txt[1]->text()));
        if (sessione().glCliCodice != 0)
            ApriAnagraficaClienti();
    });
    m_muSitCli = azione(utilita, "MuP_SitCli", QStringLiteral("Situazione &Cliente"));
    m_muSitCli->setShortcut(Qt::Key_F11);
    connect(m_muSitCli, &QAction::triggered, this, [this] {
        if (!testoNumericoPersPort(m_txt[1]->text()))
            return;
        const PeriodoCheck p =
            LeggiDatePeriodo({m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text()},
                             {m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text()});
        // The period is the situation's for its opening only: the session's
        // comes back as it was.
        Sessione& s = sessione();
        const QScopedValueRollback<int> dataDa(s.glDataDa), dataA(s.glDataA);
        s.glCliCodice = m_txt[1]->text().trimmed().toInt();
        s.glDataDa = p.dataDa;
        s.glDataA = p.dataA;
        if (menuHooks().apriSituazioneCliente)
            menuHooks().apriSituazioneCliente(this);
    });
    utilita->addSeparator()->setObjectName(QStringLiteral("ft"));
    connect(azione(utilita, "Mup_TipEc", QStringLiteral("&Tipo elenco")), &QAction::triggered, this, [this] {
        // List 4 is "PERSONALIZZ. PORTAF."; a saved type values the rows again.
        if (!menuHooks().apriTipiElenco || !menuHooks().apriTipiElenco(this, 4))
            return;
        setWindowTitle(kTitoloPersPort + QStringLiteral("   | Tipo: ") + impostazioni().gasTipoEC[4]);
        CalcolaPortafoglioPers();
    });
    utilita->addSeparator()->setObjectName(QStringLiteral("f2"));
    connect(azione(utilita, "MuP_Cancel", QStringLiteral("&Cancella pers. cliente")), &QAction::triggered, this,
            [this] { cancella(); });
    connect(azione(nullptr, "Mu_help", QStringLiteral("&?")), &QAction::triggered, this, [] {
        if (menuHooks().suVestra)
            menuHooks().suVestra();
    });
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
    if (!apriAllaLarghezzaDelleGriglie())
        misuraColonne();
}

void PersPort::misuraColonne()
{
    allargaColonne();
    // Band widths and places follow the mandate grid's column groups.
    m_lbTitolo[0]->setFixedWidth(twipsToPx(m_misure.gruppo2));
    m_lbTitolo[1]->setFixedWidth(twipsToPx(m_misure.gruppo3));
    m_lbTitolo[2]->setFixedWidth(twipsToPx(m_misure.gruppo2 - 10));
    m_lbTitolo[3]->setFixedWidth(twipsToPx(m_misure.gruppo3));
    for (QSpacerItem* r : m_rientroBanda)
        if (r)
            r->changeSize(twipsToPx(m_misure.gruppo1), 0, QSizePolicy::Fixed);
    if (layout())
        layout()->invalidate();
    disponi();
}

void PersPort::allargaColonne()
{
    // What a column of a grid needs to show its heading and its cells whole.
    const auto serve = [this](int g, int i) {
        QHeaderView* h = m_griglie[g]->horizontalHeader();
        const QAbstractItemView* v = m_griglie[g];
        return std::max(h->isHidden() ? 0 : h->sectionSizeHint(i), v->sizeHintForColumn(i));
    };
    // The mandates' and the groups' grids have the same columns; the total
    // band shares their first ones, up to the variance, and has its own
    // after them. A column keeps its own width unless its heading or a
    // figure needs more: the colour and the group, last, are narrower than
    // their headings.
    constexpr int kCondivise = 11;
    QVector<ColonnaPersPort> mostrate = m_modelli[0]->colonne();
    for (int i = 0; i < mostrate.size(); ++i) {
        if (!mostrate[i].visibile)
            continue;
        int larghezza = std::max({m_griglie[0]->columnWidth(i), serve(0, i), serve(1, i)});
        if (i < kCondivise)
            larghezza = std::max(larghezza, serve(2, i));
        for (int g = 0; g < (i < kCondivise ? 3 : 2); ++g)
            if (m_griglie[g]->columnWidth(i) != larghezza)
                m_griglie[g]->setColumnWidth(i, larghezza);
        if (larghezza > twipsToPx(mostrate[i].larghezza))
            mostrate[i].larghezza = pxToTwips(larghezza);
    }
    for (int i = kCondivise; i < m_modelli[2]->colonne().size(); ++i)
        if (m_modelli[2]->colonne()[i].visibile && serve(2, i) > m_griglie[2]->columnWidth(i))
            m_griglie[2]->setColumnWidth(i, serve(2, i));
    // The bands over the column groups and the window's measures follow
    // the columns as shown.
    m_misure = CalcolaMisureTitoli(mostrate);
    // A screen too narrow for every column: the product's description, the
    // one column with room to spare, gives up what lacks, down to the width
    // it has on a small screen, so that the last columns are not left under
    // the edge.
    constexpr int kProdotto = 2;
    const int spazio = spazioGriglie();
    const int ora = m_griglie[0]->columnWidth(kProdotto);
    const int cede = spazio > 0 ? std::min(larghezzaGriglieIntere() - spazio, ora - twipsToPx(2600)) : 0;
    if (cede > 0) {
        for (int g = 0; g < 3; ++g)
            m_griglie[g]->setColumnWidth(kProdotto, ora - cede);
        mostrate[kProdotto].larghezza = pxToTwips(ora - cede);
        m_misure = CalcolaMisureTitoli(mostrate);
    }
}

int PersPort::spazioGriglie() const
{
    // The room as far as the window can grow: the screen's free area less
    // what lies around the grids (the frame of the window they are shown
    // in, its borders); a window that cannot grow (maximised, or in a
    // maximised main frame) has the room it has. Nothing known before it
    // is shown.
    const QWidget* fuori = window();
    if (!isVisible() || !fuori->isVisible())
        return 0;
    const int margine = twipsToPx(50);
    if (fuori->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return width() - margine;
    int attorno = fuori->frameGeometry().width() - width();
    // A window not framed yet will have a frame like the main frame's.
    const QWidget* principale = finestraPrincipale();
    if (fuori->frameGeometry() == fuori->geometry() && principale && principale != fuori && principale->isVisible())
        attorno += principale->frameGeometry().width() - principale->width();
    return twipsToPx(AreaSchermoTwips().width()) - attorno - margine;
}

void PersPort::disponi()
{
    // The group grid is as tall as its rows (one more for a horizontal
    // scroll bar when the columns do not fit), the total strip one row.
    const int righeGruppo = m_esito.righeGruppo;
    const int altezzaRiga = m_griglie[1]->verticalHeader()->defaultSectionSize();
    // The grids want room for every column as shown, their frame and the
    // mandates' vertical scroll bar, which would otherwise lie over the last
    // column as soon as the rows need it. A window that cannot give it them
    // is a narrow one: the grids scroll sideways, the groups' one row taller
    // for its scroll bar.
    const int intere = larghezzaGriglieIntere();
    const bool stretta = width() - twipsToPx(50) < intere;
    m_griglie[1]->setFixedHeight(altezzaRiga * (righeGruppo + (stretta ? 2 : 1)) + 4);
    Griglia* banda = m_griglie[2];
    banda->setFixedHeight(altezzaRiga + 4);
    const int larghezza = stretta ? width() - twipsToPx(50) : intere;
    if (larghezza > 0) {
        m_griglie[0]->setMaximumWidth(larghezza);
        m_griglie[1]->setMaximumWidth(larghezza);
        // As wide as its columns and frame, but never past the grids under
        // it, where its last figures would be cut: a narrower window shows
        // the band as far as those grids reach, scrolled with them.
        banda->setMaximumWidth(std::min(banda->horizontalHeader()->length() + 2 * banda->frameWidth(), larghezza));
    }
}

int PersPort::larghezzaGriglieIntere() const
{
    const Griglia* mandati = m_griglie[0];
    return std::max(
        twipsToPx(m_misure.colonne + 250),
        mandati->horizontalHeader()->length() + 2 * mandati->frameWidth()
            + mandati->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mandati->verticalScrollBar()));
}

bool PersPort::apriAllaLarghezzaDelleGriglie()
{
    // A window of its own (beside the check screen) would otherwise open at
    // the size its layout first asked for, and the main frame at the width
    // it takes for this function: both narrower than the columns, the last
    // ones under the mandates' scroll bar until scrolled to. Once, as it
    // opens on its first rows: later the user's size stands.
    if (m_larghezzaAperta || !isVisible() || m_esito.cliente <= 0)
        return false;
    m_larghezzaAperta = true;
    // The room is known now that the window shows: the columns fit it.
    misuraColonne();
    QWidget* fuori = window();
    if (fuori->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return true;
    const int manca = larghezzaGriglieIntere() + twipsToPx(50) - width();
    if (manca <= 0)
        return true;
    // Its client area grows by what lacks, whether or not the window
    // system has framed it yet; then its frame is brought whole onto the
    // free area.
    fuori->resize(fuori->width() + manca, fuori->height());
    TieniNelloSchermo(fuori);
    return true;
}

void PersPort::resizeEvent(QResizeEvent* e)
{
    FinestraPersonalizzazione::resizeEvent(e);
    // A window of its own, framed, made narrower as the window system
    // places it: it opened before it had a frame, on a guess of the frame
    // it would get (a maximised main frame shows none), and the frame it got
    // leaves less room. Its columns fit that room as they fitted the guessed
    // one. Once placed, the window's size is the user's: the grids scroll.
    if (m_larghezzaAperta && InCollocamento(this) && frameGeometry() != geometry()
        && width() - twipsToPx(50) < larghezzaGriglieIntere()) {
        misuraColonne();
        return;
    }
    disponi();
}

void PersPort::showEvent(QShowEvent* e)
{
    FinestraPersonalizzazione::showEvent(e);
    // Before the window system maps it: the first size it is asked for is
    // already the one it opens at. Set later, it would cross the reports of
    // the size it was mapped with, and lose to them.
    apriAllaLarghezzaDelleGriglie();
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
    sessione().gsTabMovLavoro = kTabMovPersPort;
    m_msgAspetta->show();
    m_lbUltData->setText(QString());
    // The period as the fields give it: a wrong start is the earliest
    // day, a wrong valuation date today, written back into the fields.
    const PeriodoCheck periodo =
        LeggiDatePeriodo({m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text()},
                         {m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text()});
    const CampiData* campi[] = {&periodo.da, &periodo.a};
    m_caricamento = true;
    for (int k = 0; k < 2; ++k) {
        m_txt[3 + 3 * k]->setText(campi[k]->giorno);
        m_txt[4 + 3 * k]->setText(campi[k]->mese);
        m_txt[5 + 3 * k]->setText(campi[k]->anno);
    }
    m_caricamento = false;
    OpzioniPortafoglioPers o = opzioniPortafoglioPersCorrenti(cliente, periodo.dataDa, periodo.dataA,
                                                              m_nettoLordo == QStringLiteral("N"), m_percSuInvestito);
    {
        BusyCursor attesa;
        m_esito = vestra::CalcolaPortafoglioPers(o);
    }
    // The client's movements were copied again into the table the check
    // shares.
    copiaMovimentiFatta();
    if (m_esito.eseguito) {
        // The client's copy is the current work table, as after the check.
        sessione().glCliCodice = o.cliente;
        sessione().gsTabMovLavoro = kTabMovimentiCheck;
    }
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

// ---- Entry fields --------------------------------------------------------------------------

void PersPort::entraCampo(int indice)
{
    m_campoAttivo = indice;
    if (m_saltaControllo)
        return;
    statoFinestre().gfCampoGestito = false;
    m_errore = 0;
    m_clienteIngresso = testoNumericoPersPort(m_txt[1]->text()) ? m_txt[1]->text().trimmed().toInt() : 0;
}

void PersPort::lasciaCampo(int indice)
{
    if (m_saltaControllo) {
        m_saltaControllo = false;
        return;
    }
    if (m_errore >= 1 || statoFinestre().gfCampoGestito)
        return;
    m_errore = ValidaCampo(indice);
    m_caricamento = false;
    m_txt[indice]->setModified(false);
    if (m_errore >= 1) {
        mostraErroreCampo(m_errore);
        focusCampo(m_errore);
        return;
    }
    // Only the client fields change the client; a change rebuilds the rows
    // once (the next field's entry and leave do not).
    if (indice <= 2 && !m_listaCliAttiva && m_clienteIngresso != sessione().glCliCodice) {
        m_saltaControllo = true;
        if (sessione().glCliCodice > 0)
            impostaInizioCliente();
        CalcolaPortafoglioPers();
    }
}

int PersPort::ValidaCampo(int indice)
{
    m_caricamento = true;
    const QString s = m_txt[indice]->text().trimmed();
    switch (indice) {
    case 1:
        sessione().glCliCodice = 0;
        if (!testoNumericoPersPort(s))
            return 0;
        LeggiNomeCliente(s.toInt());
        if (sessione().gCliente.CliCodice == 0)
            return 1;
        sessione().glCliCodice = sessione().gCliente.CliCodice;
        m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
        return 0;
    case 2: {
        sessione().glCliCodice = 0;
        if (s.isEmpty())
            return 0;
        statoServizi().gfListaCliAttiva = false;
        ListaCli* lista = ListaCli::istanza();
        lista->Check1()->setChecked(false);
        // Limits are set for a client before his first movement too: a new
        // client, stored closed until then, is found with the open ones.
        const int n = lista->CercaNomi(s, true);
        if (n == 0)
            return 2;
        if (n < 0) {
            // The search failed and said so: no client.
            sessione().glCliCodice = 0;
            return 0;
        }
        if (n == 1) {
            m_txt[1]->setText(QString::number(sessione().glCliCodice));
            m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
            return 0;
        }
        m_saltaControllo = true;
        lista->exec();
        if (sessione().glCliCodice > 0) {
            m_txt[1]->setText(QString::number(sessione().glCliCodice));
            m_txt[2]->setText(sessione().gCliente.NomeVisualizzato.trimmed());
        } else {
            m_txt[1]->clear();
            m_txt[2]->setFocus();
        }
        m_saltaControllo = false;
        return 0;
    }
    default: {
        QStringList testi{QString()};
        for (int i = 1; i <= 8; ++i)
            testi << m_txt[i]->text();
        return ValidaCampoDataPersPort(indice, testi);
    }
    }
}

void PersPort::mostraErroreCampo(int& errore)
{
    MsgBox(MessaggioCampoPersPort(errore), vbCritical + vbOKOnly, TitoloErroreCampoPersPort(errore));
    // A wrong date sends the focus back to its day field.
    if (errore == 5)
        errore = 3;
    else if (errore == 8)
        errore = 6;
}

void PersPort::focusCampo(int indice)
{
    if (indice >= 1 && indice <= 8 && m_txt[indice]->isEnabled())
        m_txt[indice]->setFocus(Qt::OtherFocusReason);
}

void PersPort::spostaCampo(bool avanti)
{
    // Only the client fields are ever disabled, so a date field stops the move.
    for (int passi = 0; passi < 8; ++passi) {
        if (avanti)
            m_campoAttivo = m_campoAttivo >= 8 ? 1 : m_campoAttivo + 1;
        else
            m_campoAttivo = m_campoAttivo <= 1 ? 8 : m_campoAttivo - 1;
        if (m_txt[m_campoAttivo]->isEnabled())
            break;
    }
    focusCampo(m_campoAttivo);
}

void PersPort::CercaDaCampo()
{
    if (m_campoAttivo < 1 || m_campoAttivo > 8)
        return;
    statoFinestre().gfCampoGestito = true;
    statoCore().gsCodiceScelto = m_txt[m_campoAttivo]->text().trimmed();
    // Only the code field has a search: the client search window.
    if (m_campoAttivo != 1 || !menuHooks().apriRicercaClienti)
        return;
    menuHooks().apriRicercaClienti(this);
    if (sessione().glCliCodice <= 0) {
        // Closed without a pick: the box in hand stays as it was, and what
        // is typed there now is checked when it is left (coming back from
        // the search window is no entry that would clear the flag).
        statoFinestre().gfCampoGestito = false;
        return;
    }
    m_caricamento = true;
    m_txt[1]->setText(QString::number(sessione().glCliCodice));
    m_txt[2]->setText(sessione().gCliente.NomeVisualizzato.trimmed());
    m_caricamento = false;
    impostaInizioCliente();
    CalcolaPortafoglioPers();
}

bool PersPort::campoInSospeso()
{
    // A client field typed into and not left yet is checked as leaving it
    // would check it, and a check that changed the client shows the new
    // client's rows instead of saving: what is saved is always the rows of
    // the client the fields name, as the user saw them.
    const int prima = m_esito.cliente;
    for (int i : {1, 2}) {
        if (!m_txt[i]->isModified())
            continue;
        m_saltaControllo = false;
        m_errore = 0;
        statoFinestre().gfCampoGestito = false;
        m_clienteIngresso = prima;
        lasciaCampo(i);
        if (m_errore >= 1 || m_esito.cliente != prima)
            return true;
    }
    return false;
}

// ---- Keys ----------------------------------------------------------------------------------

bool PersPort::tastoFinestra(int tasto)
{
    const bool invio = tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
    if (!m_listCli->isHidden()) {
        if (invio) {
            focusCampo(1);
            return true;
        }
        if (tasto == Qt::Key_F2) {
            m_txt[2]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    if (tasto == Qt::Key_Home) {
        if (m_txt[1]->isEnabled())
            m_txt[1]->setFocus(Qt::OtherFocusReason);
        else
            m_combo1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_campoAttivo == 0)
        return false;
    if (tasto == Qt::Key_F4) {
        CercaDaCampo();
        return true;
    }
    if (invio || tasto == Qt::Key_Down) {
        spostaCampo(true);
        return true;
    }
    if (tasto == Qt::Key_Up) {
        spostaCampo(false);
        return true;
    }
    return false;
}

bool PersPort::tastoGriglia(GrigliaPersPort g, int tasto)
{
    const int i = int(g);
    QTableView* v = m_griglie[i];
    const int c = v->currentIndex().isValid() ? v->currentIndex().column() : 0;
    const int r = v->currentIndex().isValid() ? v->currentIndex().row() : 0;
    int bersaglio = -1, riga = 0;
    if (tasto == Qt::Key_Up && r == 0) {
        bersaglio = (i + 1) % 3;
        if (bersaglio == 2 && c > 11)
            bersaglio = 0;
        riga = m_modelli[bersaglio]->rowCount() - 1;
    } else if (tasto == Qt::Key_Down && r == m_modelli[i]->rowCount() - 1) {
        bersaglio = i == 0 ? 2 : i - 1;
        if (bersaglio == 2 && c > 11)
            bersaglio = 1;
        riga = 0;
    }
    if (bersaglio < 0 || m_modelli[bersaglio]->rowCount() == 0)
        return false;
    m_griglie[bersaglio]->setFocus(Qt::OtherFocusReason);
    m_griglie[bersaglio]->setCurrentIndex(m_modelli[bersaglio]->index(std::max(riga, 0), c));
    return true;
}

bool PersPort::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 1; i <= 8; ++i) {
        if (o != m_txt[i])
            continue;
        switch (e->type()) {
        case QEvent::FocusIn:
            if (CambioFuocoVero(o, e))
                entraCampo(i);
            break;
        case QEvent::FocusOut:
            // A message box, a pop-up or the menus taking the focus is no leave.
            if (CambioFuocoVero(o, e))
                lasciaCampo(i);
            break;
        case QEvent::MouseButtonDblClick:
            m_campoAttivo = i;
            CercaDaCampo();
            return true;
        case QEvent::KeyPress:
            return tastoFinestra(static_cast<QKeyEvent*>(e)->key());
        default: break;
        }
        return false;
    }
    if (o == m_listCli || o == m_listCli->viewport()) {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (m_listCli->count() == 0) {
                m_listCli->hide();
            } else {
                m_listaCliAttiva = true;
                if (!m_listCli->currentItem())
                    m_listCli->setCurrentRow(0);
            }
            break;
        case QEvent::FocusOut:
            if (CambioFuocoVero(o, e))
                listaPersa();
            break;
        case QEvent::MouseButtonPress: m_listaCliAttiva = true; break;
        case QEvent::KeyPress:
            if (o == m_listCli)
                return tastoFinestra(static_cast<QKeyEvent*>(e)->key());
            break;
        default: break;
        }
        return false;
    }
    for (int g = 0; g < 3; ++g) {
        if (o == m_griglie[g]) {
            if (e->type() == QEvent::FocusIn) {
                // The focus went to the grid: no field leave is pending.
                m_campoAttivo = 0;
                m_saltaControllo = false;
            }
            else if (e->type() == QEvent::KeyPress) {
                const int tasto = static_cast<QKeyEvent*>(e)->key();
                if (tastoFinestra(tasto))
                    return true;
                return tastoGriglia(GrigliaPersPort(g), tasto);
            }
            return false;
        }
        if (o == m_griglie[g]->viewport() && e->type() == QEvent::ToolTip && g == 0) {
            // Pointing at the product of a mandate makes that row current.
            const QModelIndex i = m_griglie[0]->indexAt(static_cast<QHelpEvent*>(e)->pos());
            if (i.isValid() && m_modelli[0]->colonne().value(i.column()).campo == QLatin1String("WkProdDescr"))
                m_griglie[0]->setCurrentIndex(m_modelli[0]->index(i.row(), 0));
            return false;
        }
    }
    return FinestraPersonalizzazione::eventFilter(o, e);
}

// ---- Opening, activation, closing ----------------------------------------------------------

void PersPort::changeEvent(QEvent* e)
{
    FinestraPersonalizzazione::changeEvent(e);
    // A window of its own (beside the check screen) is activated here.
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        Form_Activate();
}

void PersPort::Form_Activate()
{
    // The window in hand makes its own client current again, whatever the
    // window that had the hand left there.
    riprendiClienteInMano(true);
    sessione().gsTabMovLavoro = kTabMovPersPort;
    if (!m_senzaCliente) {
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        m_picture3->hide();
        m_combo1->setEnabled(false);
    }
    // Another window changed movements, mandates or holders.
    if (sessione().gyRicalcola > 0) {
        sessione().gyRicalcola = 0;
        CalcolaPortafoglioPers();
    }
    if (clienteAvvio() > 0) {
        m_muSitCli->setVisible(false);
        m_muPerson->setVisible(false);
    }
}

void PersPort::cambiaNettoLordo()
{
    const QString scelta = m_combo1->currentText().left(1);
    if (scelta == m_nettoLordo)
        return;
    m_nettoLordo = scelta;
    CalcolaPortafoglioPers();
}

void PersPort::cmdData_Click(int indice)
{
    const int primo = indice == 0 ? 3 : 6;
    const CampiData campi{m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(),
                          m_txt[primo + 2]->text().trimmed()};
    const QDate scritta = DataDaCampi(campi);
    const double giorno = dayNumber(scritta.isValid() ? scritta : oggi());
    sessione().gdtData = giorno;
    Datario::mostra(this);
    m_caricamento = true;
    DataDefault(CampiPeriodo{m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8]}, indice, 0);
    m_caricamento = false;
    if (sessione().gdtData != giorno || sessione().gfPeriodoCambiato)
        CalcolaPortafoglioPers();
}

void PersPort::Grid_DblClick(GrigliaPersPort g, int riga)
{
    // The movements of a mandate row, for the client of the code field.
    if (g != GrigliaPersPort::Mandati || !testoNumericoPersPort(m_txt[1]->text()) || riga < 0 ||
        riga >= m_modelli[0]->rowCount())
        return;
    m_griglie[0]->setCurrentIndex(m_modelli[0]->index(riga, 0));
    sessione().gsMandato = m_modelli[0]->riga(riga).mandato;
    if (sessione().gsMandato.trimmed().isEmpty())
        return;
    sessione().glCliCodice = m_txt[1]->text().trimmed().toInt();
    if (!menuHooks().apriEleMovCl)
        return;
    menuHooks().apriEleMovCl(this);
    if (sessione().gyRicalcola > 0)
        CalcolaPortafoglioPers();
}

void PersPort::StampaLimitiCliente()
{
    TestataStampaLimiti t;
    t.codice = m_txt[1]->text();
    t.nome = m_txt[2]->text();
    t.dataDa = TestoDataStampa(m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text());
    t.dataA = TestoDataStampa(m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text());
    t.nettoLordo = m_nettoLordo;
    const Esito e = PreparaStampaLimitiCliente(t);
    if (!e) {
        MsgBox(e.messaggio, vbOKOnly + vbCritical);
        return;
    }
    sessione().gsModuloStampa = LeggiModuloStampa(kModuloLimitiCliente);
    Gstampe({}, this);
}

// ---- List of personalised clients ----------------------------------------------------------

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
    // While the list is up the keys are the list's: F2 is no exit.
    escludiTastiFunzione(this, true);
    m_listCli->show();
    m_listCli->raise();
    m_listCli->setFocus(Qt::OtherFocusReason);
    if (n > 0 && !m_listCli->currentItem())
        m_listCli->setCurrentRow(0);
}

void PersPort::listaPersa()
{
    m_listaCliAttiva = false;
    m_listCli->hide();
    escludiTastiFunzione(this, false);
    if (m_saltaControllo)
        return;
    m_saltaControllo = true;
    m_posizione = m_listCli->currentRow() + 1;
    spostaCliente(QStringLiteral("="));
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
    m_caricamento = true;
    m_txt[1]->setText(QString::number(codice));
    m_txt[2]->setText(voce.mid(10).trimmed());
    m_caricamento = false;
    impostaInizioCliente();
    CalcolaPortafoglioPers();
}

void PersPort::impostaInizioCliente()
{
    // The period starts at the client's first movement unless the date
    // picker chose a period.
    const int cliente = m_txt[1]->text().trimmed().toInt();
    if (cliente <= 0 || sessione().giPeriodo > 0 || conPeriodoOspite())
        return;
    sessione().glCliCodice = cliente;
    double d = 0;
    try {
        d = DataPrimoMovimentoCliente(4);
    } catch (const ErroreDati& x) {
        MsgBox(x.testo(), vbCritical + vbOKOnly);
        return;
    }
    m_caricamento = true;
    m_txt[3]->setText(GiornoDueCifre(d));
    m_txt[4]->setText(MeseDueCifre(d));
    m_txt[5]->setText(AnnoQuattroCifre(d));
    m_caricamento = false;
}

// ---- Commands ------------------------------------------------------------------------------

void PersPort::conferma()
{
    if (campoInSospeso())
        return;
    // A limit still being typed goes into its row first.
    for (Griglia* g : m_griglie) {
        QWidget* editor = QApplication::focusWidget();
        if (editor && editor != g && g->isAncestorOf(editor))
            QMetaObject::invokeMethod(g, "commitData", Q_ARG(QWidget*, editor));
    }
    const EsitoSalvataggioPers s = SalvaPersonalizzazione(m_esito.cliente, m_txt[1]->text());
    if (!s.esito.ok) {
        MsgBox(s.esito.testo(), vbCritical + vbOKOnly);
        return;
    }
    if (!s.salvato)
        return;
    sessione().gyRicalcola = s.primaVolta ? 2 : 1;
    if (!m_senzaCliente) {
        chiudi();
        return;
    }
    m_caricamento = true;
    m_txt[1]->clear();
    m_txt[2]->clear();
    m_caricamento = false;
    caricaClienti(false);
    sessione().glCliCodice = 0;
    CalcolaPortafoglioPers();
    if (m_txt[1]->isEnabled())
        m_txt[1]->setFocus(Qt::OtherFocusReason);
    else
        m_combo1->setFocus(Qt::OtherFocusReason);
}

void PersPort::cancella()
{
    if (!testoNumericoPersPort(m_txt[1]->text()))
        return;
    const int cliente = m_txt[1]->text().trimmed().toInt();
    sessione().glCliCodice = cliente;
    if (!ChiediCancellaPersonalizzazione(cliente, m_txt[2]->text()))
        return;
    m_caricamento = true;
    m_txt[1]->clear();
    m_txt[2]->clear();
    sessione().glCliCodice = 0;
    if (const Esito e = SvuotaRigheLavoro(); !e)
        MsgBox(e.testo(), vbCritical + vbOKOnly);
    caricaClienti(false);
    CalcolaPortafoglioPers();
    m_caricamento = false;
}

void PersPort::Form_Unload()
{
    escludiTastiFunzione(this, false);
    // Nothing is checked on the way out: the field left as the window goes
    // neither stops the close nor makes its client current.
    m_saltaControllo = true;
    // Opened from "&Funzioni" without a client, the window closes alone: the
    // main frame goes on, with its menus and the windows beside it. The
    // program ends with the window only where the window is the program (a
    // single-client start, a start for this function) or on its end flag.
    if (ospite() || clienteAvvio() >= 1 || (m_senzaCliente && programmaPerFunzione()) || m_fine)
        fineFinestra();
}

} // namespace vestra
