#include "personalisation/AnalisiTuttiClienti.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include "personalisation/ClientiPersonalizzati.h"
#include "platform/db/Database.h"

namespace vestra {

QString TestoProgressoAnalisi(int numero, int cliente)
{
    return QString::number(numero) + QStringLiteral(")  cliente: ") + QString::number(cliente);
}

AnalisiTuttiClienti::Motore AnalisiTuttiClienti::motorePredefinito()
{
    return Motore{RicreaElencoClientiPers, PreparaMovimentiCliente, ControllaPersCliente};
}

AnalisiTuttiClienti::AnalisiTuttiClienti(const OpzioniCheck& base, Motore motore)
    : m_base(base), m_motore(std::move(motore))
{
}

Esito AnalisiTuttiClienti::avvia()
{
    m_clienti.clear();
    m_prossimo = 0;
    m_interrotta = false;
    m_avviata = false;
    const Esito e = m_motore.ricreaElenco();
    if (!e.ok)
        return e;
    QSqlQuery q = db().query(QStringLiteral("SELECT CliCodice FROM CliCkPersCli ORDER BY CliCodice"));
    if (!q.isActive())
        return Esito::fallito(QStringLiteral("ERRORE IN LETTURA TABELLA CliCkPersCli"), db().lastError());
    while (q.next())
        m_clienti.append(q.value(0).toInt());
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

    OpzioniCheck o = m_base;
    o.cliente = p.cliente;
    QElapsedTimer t;
    t.start();
    const EsitoPreparazioneCheck copia = m_motore.preparaMovimenti(o.movimenti());
    m_msCopia += static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (!copia.ok()) {
        p.esito = Esito::fallito(copia.esito.messaggio, copia.esito.causa);
        if (p.esito.messaggio.isEmpty())
            p.esito.messaggio = QStringLiteral("ERRORE NELLA PREPARAZIONE DEI MOVIMENTI DEL CLIENTE ") +
                                QString::number(p.cliente);
        return p;
    }
    t.restart();
    const EsitoControllo c = m_motore.controllaCliente(o);
    m_msControllo += static_cast<double>(t.nsecsElapsed()) / 1e6;
    p.esito = c.esito;
    p.messaggi = c.messaggi;
    return p;
}

} // namespace vestra
