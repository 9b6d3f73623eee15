#pragma once
// The situation's requests as the window builds them: the engines' contexts
// filled from the program's settings and session (client, view, work
// table, display currency), so that no engine reads the session.
#include "situation/BuoniCattivi.h"
#include "situation/CicloSituazione.h"
#include "situation/DistinteCliente.h"
#include "situation/FigureProdotto.h"
#include "situation/GrigliaSituazione.h"
#include "situation/MovimentiBC.h"
#include "situation/Periodo.h"
#include "situation/SituazioneMandati.h"
#include "situation/StampaSituazione.h"
#include "situation/TotaliPiede.h"

namespace vestra {

// What the window takes afresh from the local settings file each time it
// opens: the net or gross view (NettoLordo, blank = net) into the session,
// and the product column's options (MettiCatPesi, CrtXprodotto), so that a
// change of the file shows at the next opening.
void LeggiVistaEColonne();

// The program's settings and session, the period read from the header,
// and the "chiusi" box. ChiusiPrima and ChiusiSe0 are read from the
// local settings file at every call, as each valuation does.
ContestoSituazione contestoSituazioneCorrente(const StatoPeriodo& periodo, bool mostraChiusi);

// The program's settings and session.
ContestoGriglia contestoGrigliaCorrente(int dataA, int dataSaldoIniziale, double saldoClassi);

// The program's settings and session (header values are the caller's).
ContestoStampaSituazione contestoStampaSituazioneCorrente();

// The program's settings and the session's client; the period and the
// joint-holder choice are the window's to set.
OpzioniFigure opzioniFigureCorrenti();

// The settings of the program (view, percentage base); the two totals
// and PesoIEoGen come from the situation.
ContestoTotaliPiede contestoTotaliPiedeCorrente(int pesoIEoGen, double saldo, double saldoIniziale);

// The client and work table shown, the settings' tables, folders and
// codes, and the opening rows' options of the session.
ContestoBuoniCattivi contestoBuoniCattiviCorrente();

// The client, view and work table shown, the settings' codes and tables,
// and the opening rows' options of the session.
ContestoMovMovBC contestoMovMovBCCorrente();

// The settings' euro and lire codes and rate for the client's slips.
OpzioniDistinte opzioniDistinteCorrenti();

// CalcolaSituazione with the session's parts of the request (copies'
// options, joint-holdings rule, the valuation's and the list's contexts)
// filled in, the team of the copies being the request's co-holder (the
// window's view, not the session's co-holder); afterwards the client is the current one (glCliCodice) and
// MovCliente the work table (gsTabMovLavoro) unless the opener's table could
// not be copied.
EsitoSituazione CalcolaSituazioneCorrente(RichiestaSituazione r, StatoRatei& ratei);

} // namespace vestra
