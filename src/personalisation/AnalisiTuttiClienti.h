#pragma once
// The check of every personalised client in one run: the list is rebuilt
// from the limits, then each client in code order gets its movement copy
// and its check. The run goes one client per call, so that a window can
// keep its events flowing between clients and stop the run between two of
// them; nothing here touches a window.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "core/lookups/ErroreDati.h"
#include "personalisation/ControlloCliente.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/OpzioniCheck.h"

namespace vestra {

// The progress line of the run: "12)  cliente: 1043".
QString TestoProgressoAnalisi(int numero, int cliente);

// What one client of the run gave.
struct PassoAnalisi {
    int numero = 0;             // running number, from 1
    int cliente = 0;
    QStringList messaggi;       // failed mandate yields of the check
    Esito esito;                // the copy or the check failed (the run goes on)
};

class AnalisiTuttiClienti {
public:
    struct Motore {
        std::function<Esito()> ricreaElenco;
        std::function<EsitoPreparazioneCheck(const OpzioniMovimentiCheck&)> preparaMovimenti;
        std::function<EsitoControllo(const OpzioniCheck&)> controllaCliente;
    };
    // The engine's own routines.
    static Motore motorePredefinito();

    // base: the options of the check; its client is replaced by each client
    // of the list in turn.
    AnalisiTuttiClienti(const OpzioniCheck& base, Motore motore = motorePredefinito());

    // Rebuilds the list and reads its clients in code order. A failure
    // leaves the run finished with nothing done.
    Esito avvia();
    // The clients still to go: false once all are done or the run was stopped.
    bool inCorso() const { return m_avviata && !m_interrotta && m_prossimo < m_clienti.size(); }
    // The client the next call takes (0 when none).
    int clienteSuccessivo() const { return inCorso() ? m_clienti.at(m_prossimo) : 0; }
    // Copies and checks the next client. Call only while inCorso().
    PassoAnalisi prossimo();
    // The stop request: the client in hand (if any) is finished, no other starts.
    void interrompi() { m_interrotta = true; }
    bool interrotta() const { return m_interrotta; }
    int totali() const { return static_cast<int>(m_clienti.size()); }
    int eseguiti() const { return m_prossimo; }
    // Milliseconds spent in the movement copies and in the checks.
    double msCopia() const { return m_msCopia; }
    double msControllo() const { return m_msControllo; }

private:
    OpzioniCheck m_base;
    Motore m_motore;
    QVector<int> m_clienti;
    int m_prossimo = 0;
    bool m_avviata = false;
    bool m_interrotta = false;
    double m_msCopia = 0, m_msControllo = 0;
};

} // namespace vestra
