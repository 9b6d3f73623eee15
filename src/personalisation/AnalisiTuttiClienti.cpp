#include "personalisation/AnalisiTuttiClienti.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <optional>

#include "core/Percorsi.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace vestra {

QString TestoProgressoAnalisi(int numero, int cliente)
{
    return QString::number(numero) + QStringLiteral(")  cliente: ") + QString::number(cliente);
}

AnalisiTuttiClienti::Motore AnalisiTuttiClienti::motorePredefinito()
{
    return Motore{RicreaElencoClientiPers, PreparaMovimentiCliente, ControllaPersCliente, LeggiLibroCheck};
}

AnalisiTuttiClienti::Motore AnalisiTuttiClienti::motoreClientePerCliente()
{
    return Motore{RicreaElencoClientiPers, PreparaMovimentiCliente, ControllaPersCliente, {}};
}

namespace {

// How long the clients' writes are gathered before they are written out:
// long enough that the sync is a small share of the run, short enough that
// another program waiting to write is not kept waiting long.
constexpr qint64 kMsLotto = 500;

// Each client's writes sit in a savepoint of the batch, whose undo copy of
// every page it touches SQLite keeps in a temporary file once it grows past
// a few pages: a disk write per page per client. For the batch's life those
// copies stay in memory (a client's pages are a few hundred kilobytes); the
// connection's setting is restored when the batch ends. Set before the
// batch's transaction begins, as SQLite reads it then.
class AnalisiTempInMemoria
{
public:
    AnalisiTempInMemoria()
    {
        bool letto = false;
        const QVariant v = db().scalar(QStringLiteral("PRAGMA temp_store"), {}, &letto);
        if (letto && v.toInt() != kMemoria && db().exec(QStringLiteral("PRAGMA temp_store = %1").arg(kMemoria)))
            prima_ = v.toInt();
    }
    ~AnalisiTempInMemoria()
    {
        if (prima_ >= 0)
            db().exec(QStringLiteral("PRAGMA temp_store = %1").arg(prima_));
    }
    AnalisiTempInMemoria(const AnalisiTempInMemoria&) = delete;
    AnalisiTempInMemoria& operator=(const AnalisiTempInMemoria&) = delete;

private:
    static constexpr int kMemoria = 2;
    int prima_ = -1;
};

} // namespace

struct AnalisiTuttiClienti::Lotto {
    AnalisiTempInMemoria temp;          // before the transaction, restored after it
    Transaction transazione;
    QElapsedTimer aperto;
    int primo = 0, ultimo = 0;   // first and last client gathered
    // The last client whose copy was handed over in memory: the work table
    // holds only its opening rows until it is written in full.
    std::optional<OpzioniMovimentiCheck> copiaDaScrivere;
};

AnalisiTuttiClienti::AnalisiTuttiClienti(const OpzioniCheck& base, Motore motore)
    : m_base(base), m_motore(std::move(motore))
{
}

AnalisiTuttiClienti::~AnalisiTuttiClienti()
{
    concludi();
}

Esito AnalisiTuttiClienti::concludi()
{
    if (!m_lotto)
        return Esito::riuscito();
    const std::unique_ptr<Lotto> l = std::move(m_lotto);
    // What is written out is what copying every client into the work table
    // would have left: the full copy of the last client copied.
    Esito copia = Esito::riuscito();
    if (l->copiaDaScrivere) {
        OpzioniMovimentiCheck o = *l->copiaDaScrivere;
        o.copiaInMemoria = false;
        const EsitoPreparazioneCheck e = m_motore.preparaMovimenti(o);
        if (!e.ok()) {
            copia = Esito::fallito(e.esito.messaggio, e.esito.causa);
            if (copia.messaggio.isEmpty())
                copia.messaggio = QStringLiteral("ERRORE NELLA PREPARAZIONE DEI MOVIMENTI DEL CLIENTE ") +
                                  QString::number(o.cliente);
        }
    }
    if (!l->transazione.commit())
        return Esito::fallito(QStringLiteral("ERRORE NEL CONTROLLO DEI CLIENTI DA %1 A %2").arg(l->primo).arg(l->ultimo),
                              db().lastError());
    return copia;
}

Esito AnalisiTuttiClienti::avvia()
{
    m_clienti.clear();
    m_prossimo = 0;
    m_interrotta = false;
    m_avviata = false;
    m_libro.reset();
    const Esito e = m_motore.ricreaElenco();
    if (!e.ok)
        return e;
    QSqlQuery q = db().query(QStringLiteral("SELECT CliCodice FROM CliCkPersCli ORDER BY CliCodice"));
    if (!q.isActive())
        return Esito::fallito(QStringLiteral("ERRORE IN LETTURA TABELLA CliCkPersCli"), db().lastError());
    while (q.next())
        m_clienti.append(q.value(0).toInt());
    if (m_motore.leggiLibro) {
        QElapsedTimer t;
        t.start();
        m_libro = m_motore.leggiLibro(m_base.movimenti(), m_clienti);
        m_msLibro = static_cast<double>(t.nsecsElapsed()) / 1e6;
        m_msCopia += m_msLibro;
    }
    m_avviata = true;
    return Esito::riuscito();
}

PassoAnalisi AnalisiTuttiClienti::prossimo()
{
    PassoAnalisi p;
    if (!inCorso())
        return p;
    p.numero = m_prossimo + 1;
    p.cliente = m_clienti.at(m_prossimo);
    ++m_prossimo;

    if (!m_lotto) {
        auto l = std::make_unique<Lotto>();
        // Without a transaction of its own the client writes as it always did.
        if (l->transazione.active()) {
            l->aperto.start();
            l->primo = p.cliente;
            m_lotto = std::move(l);
        }
    }
    if (m_lotto)
        m_lotto->ultimo = p.cliente;
    p.esito = passo(p);
    // What the window will show (and wait on), the end of the run and a
    // batch open long enough write the gathered clients out first.
    if (m_lotto && (!p.esito.ok || !p.messaggi.isEmpty() || !inCorso() || m_lotto->aperto.elapsed() >= kMsLotto)) {
        const Esito scritto = concludi();
        if (!scritto.ok && p.esito.ok)
            p.esito = scritto;
        else if (!scritto.ok)
            p.esito.errore += QLatin1Char('\n') + scritto.testo();
    }
    return p;
}

Esito AnalisiTuttiClienti::passo(PassoAnalisi& p)
{
    OpzioniCheck o = m_base;
    o.cliente = p.cliente;
    o.libro = m_libro;
    // Within a batch the period's movements go to the check in memory; the
    // work table is written in full for the batch's last client only.
    OpzioniMovimentiCheck m = o.movimenti();
    m.copiaInMemoria = m_lotto != nullptr;
    QElapsedTimer t;
    t.start();
    const EsitoPreparazioneCheck copia = m_motore.preparaMovimenti(m);
    m_msCopia += static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (m_lotto && copia.ok()) {
        if (copia.copia)
            m_lotto->copiaDaScrivere = m;
        else
            m_lotto->copiaDaScrivere.reset();
    }
    if (!copia.ok()) {
        Esito e = Esito::fallito(copia.esito.messaggio, copia.esito.causa);
        if (e.messaggio.isEmpty())
            e.messaggio = QStringLiteral("ERRORE NELLA PREPARAZIONE DEI MOVIMENTI DEL CLIENTE ") +
                          QString::number(p.cliente);
        return e;
    }
    o.copia = copia.copia;
    if (o.tabMovimenti == percorsi().gsTabMovimenti)
        o.portafoglio = copia.portafoglio;
    t.restart();
    const EsitoControllo c = m_motore.controllaCliente(o);
    m_msControllo += static_cast<double>(t.nsecsElapsed()) / 1e6;
    p.messaggi = c.messaggi;
    return c.esito;
}

} // namespace vestra
