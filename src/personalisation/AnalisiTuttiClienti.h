#pragma once
// The check of every personalised client in one run: the list is rebuilt
// from the limits, then each client in code order gets its movement copy
// and its check. The run goes one client per call, so that a window can
// keep its events flowing between clients and stop the run between two of
// them; nothing here touches a window.
//
// The clients' writes are gathered into one transaction over several
// clients (each client's own copy and check nested in it, so a client that
// fails takes back only its own writes): a disk sync per client would cost
// more than the check itself. The gathered clients are written out after a
// short while, before any step that reports a failure or a message (the
// window then waits on the user), when the run ends or stops, and at the
// latest when the run object goes. Within a batch each client's movement
// copy goes to its check in memory; before the batch is written out the
// work table gets the full copy of its last client, as if every client had
// been copied into it.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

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
        // The book's movements read once for the list's clients (LeggiLibroCheck);
        // without it each client reads his own.
        std::function<std::shared_ptr<const LibroCheck>(const OpzioniMovimentiCheck&, const QVector<int>&)> leggiLibro;
    };
    // The engine's own routines: one read of the book for the whole run.
    static Motore motorePredefinito();
    // The same, each client reading his own movements (what the run did
    // before the book was read once; the results are the same).
    static Motore motoreClientePerCliente();

    // base: the options of the check; its client is replaced by each client
    // of the list in turn.
    AnalisiTuttiClienti(const OpzioniCheck& base, Motore motore = motorePredefinito());
    ~AnalisiTuttiClienti();
    AnalisiTuttiClienti(const AnalisiTuttiClienti&) = delete;
    AnalisiTuttiClienti& operator=(const AnalisiTuttiClienti&) = delete;

    // Rebuilds the list and reads its clients in code order, then the book's
    // movements for them. A failure leaves the run finished with nothing done.
    Esito avvia();
    // The clients still to go: false once all are done or the run was stopped.
    bool inCorso() const { return m_avviata && !m_interrotta && m_prossimo < m_clienti.size(); }
    // The client the next call takes (0 when none).
    int clienteSuccessivo() const { return inCorso() ? m_clienti.at(m_prossimo) : 0; }
    // Copies and checks the next client. Call only while inCorso(). A
    // failure to write out the clients gathered so far is this step's esito.
    PassoAnalisi prossimo();
    // The stop request: the client in hand (if any) is finished, no other starts.
    void interrompi() { m_interrotta = true; }
    // Writes out the clients checked and not yet written (the window calls
    // it when the run is over; a failure means their outcomes are lost).
    Esito concludi();
    bool interrotta() const { return m_interrotta; }
    int totali() const { return static_cast<int>(m_clienti.size()); }
    int eseguiti() const { return m_prossimo; }
    // Milliseconds spent in the movement copies (the book read included)
    // and in the checks; the book read alone.
    double msCopia() const { return m_msCopia; }
    double msLibro() const { return m_msLibro; }
    double msControllo() const { return m_msControllo; }

private:
    struct Lotto;
    Esito passo(PassoAnalisi& p);   // the copy and the check of p.cliente
    OpzioniCheck m_base;
    Motore m_motore;
    QVector<int> m_clienti;
    int m_prossimo = 0;
    bool m_avviata = false;
    bool m_interrotta = false;
    double m_msCopia = 0, m_msControllo = 0, m_msLibro = 0;
    std::unique_ptr<Lotto> m_lotto;   // the clients gathered and not yet written
    std::shared_ptr<const LibroCheck> m_libro;   // the book read once for the run (may be missing)
};

} // namespace vestra
