/*
 * Copies the program's settings, paths, column options and session into plain context structures,
 * one builder for each engine. LeggiVistaEColonne has to run first, because the builders take the
 * view and the column options from the globals it fills. CalcolaSituazioneCorrente uses two of the
 * builders to complete a request, runs the calculation and then writes the client and work table
 * back to the session. The builders that follow such a run therefore describe the situation just
 * calculated.
 */
#include "situation/ui/ContestiSessione.h"

#include "core/CatalogoColonne.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "services/ui/SaldiInizialiUi.h"

namespace vestra {

namespace {

// Keeps the low eight bits of the whole part: 2.7 gives 2 and 257 gives 1. A value that does not
// convert gives 0.
int byteDaIni(const QString& file, const QString& chiave)
{
    bool ok = false;
    const double v = DecimaleMemorizzato(LeggiIni(file, QStringLiteral("PARAMETRI"), chiave), &ok);
    return ok ? int(v) & 0xFF : 0;
}

} // namespace

void LeggiVistaEColonne()
{
    auto leggi = [](const char* chiave) {
        return LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QString::fromLatin1(chiave));
    };
    // Only the first character counts, so "Netto" becomes "N". Its case is kept, and the
    // comparisons with "N" further down are case sensitive.
    const QString nl = leggi("NettoLordo").trimmed().left(1);
    sessione().gsNettoLordo = nl.isEmpty() ? QStringLiteral("N") : nl;
    OpzioniColonne& col = opzioniColonne();
    // Both options are cut to one byte, so 300 would be held as 44.
    col.gyColonneOpz1 = int(ValoreMemorizzato(leggi("MettiCatPesi"))) & 0xFF;
    col.gyColonneOpz2 = int(ValoreMemorizzato(leggi("CrtXprodotto"))) & 0xFF;
}

ContestoSituazione contestoSituazioneCorrente(const StatoPeriodo& periodo, bool mostraChiusi)
{
    ContestoSituazione c;
    const Impostazioni& imp = impostazioni();
    const Sessione& s = sessione();
    // o, and r below, are references into c: filling them fills the context that is returned.
    OpzioniValutazione& o = c.valutazione;
    o.cliente = s.glCliCodice;
    o.netto = s.vistaNetta();
    // The session names no work table until one has been set; the default stands in for an empty
    // name.
    o.tabMovimenti = s.gsTabMovLavoro.isEmpty() ? QStringLiteral("MovCliente") : s.gsTabMovLavoro;
    o.dataA = periodo.dataA;
    o.indici = OpzioniIndici::daGlobali();
    RegoleMandati& r = o.mandati;
    r.sommaXPerVista = true;
    r.quoteLireImporto = true;
    r.mostraChiusi = mostraChiusi;
    r.chiusiPrima = byteDaIni(percorsi().gsFileIni, QStringLiteral("ChiusiPrima"));
    r.chiusiSe0 = byteDaIni(percorsi().gsFileIni, QStringLiteral("ChiusiSe0"));
    r.cmMovPos = imp.gfCmMovPos;
    r.quotati = imp.gsVitaRiv + imp.gsBancaRete;
    // Unlike the two closed-mandate options above, the grouping comes from the server's settings
    // file.
    r.raggruppamento = byteDaIni(percorsi().gsFileIniServer, QStringLiteral("Gruppo"));
    r.plusMinusUnica = imp.gfPlusMinusUnica;
    r.cauPlus = imp.gsCauPlus;
    r.cauMinus = imp.gsCauMinus;
    r.tir.passate = 50;
    r.tir.tentativi = 10;
    // Client and end date are held both here and inside c.valutazione; a change to one must be
    // made to the other.
    c.cliente = s.glCliCodice;
    c.dataDa = periodo.dataDa;
    c.dataA = periodo.dataA;
    c.dataInizioCoperta = periodo.dataInizioCoperta;
    c.cauRateo = imp.gsCauRateo;
    return c;
}

ContestoGriglia contestoGrigliaCorrente(int dataA, int dataSaldoIniziale, double saldoClassi)
{
    const Impostazioni& imp = impostazioni();
    const Sessione& s = sessione();
    ContestoGriglia c;
    c.cliente = s.glCliCodice;
    c.nomeCliente = s.gCliente.CliRagsoc;
    c.dataA = dataA;
    c.dataSaldoIniziale = dataSaldoIniziale;
    c.saldoClassi = saldoClassi;
    c.netto = s.vistaNetta();
    // Read when the window opened, changed by the layout editor since.
    c.mettiCatPesi = opzioniColonne().gyColonneOpz1;
    const int w = opzioniColonne().gyColonneOpz2;
    // A width from the settings file wins. With 0 the working area decides: 12000 gives 33, and
    // 13000 or more gives 39.
    c.larghezzaProdotto = w != 0 ? w : (imp.giLarghezzaArea < 13000 ? 33 : 39);
    c.percAss = imp.gsPercAss;
    c.versTrasf = imp.gyVersTrasf;
    c.vitaRiv = imp.gsVitaRiv;
    c.codiceRete = imp.gsCodiceRete;
    c.formatoImporti = imp.gsFormatoImporti;
    c.tabMovimenti = percorsi().gsTabMovimenti;
    c.indici = OpzioniIndici::daGlobali();
    return c;
}

ContestoStampaSituazione contestoStampaSituazioneCorrente()
{
    const Impostazioni& imp = impostazioni();
    const Sessione& s = sessione();
    ContestoStampaSituazione c;
    // The blank test trims but the value is passed on as it is, so the gross test below trims
    // again.
    c.nettoLordo = s.gsNettoLordo.trimmed().isEmpty() ? QStringLiteral("N") : s.gsNettoLordo;
    c.lordo = c.nettoLordo.trimmed() != QLatin1String("N");
    // Any setting other than "V", blank included, is passed on as "I", so the print sees one of
    // two values only.
    c.percAss = imp.gsPercAss.trimmed() == QLatin1String("V") ? QStringLiteral("V") : QStringLiteral("I");
    c.versTrasf = imp.gyVersTrasf;
    c.vitaRiv = imp.gsVitaRiv;
    c.indici = OpzioniIndici::daGlobali();
    c.valutaBase = s.gsValutaBase;
    c.tabMovimenti = percorsi().gsTabMovimenti.isEmpty() ? QStringLiteral("Movimenti") : percorsi().gsTabMovimenti;
    // Slot 0 is the situation's own statement type; visits are valued with slot kTipoECVisite,
    // which is 1.
    c.tipoEC = imp.gasTipoEC[0];
    c.periodo = s.giPeriodo;
    c.anno = s.giAnno;
    c.rischio = s.gCliente.CliRischio;
    c.rischioData = int(s.gCliente.CliRischioData);
    return c;
}

OpzioniFigure opzioniFigureCorrenti()
{
    OpzioniFigure o;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    // Whatever is not exactly "N" counts as gross, an empty view too. LeggiVistaEColonne prevents
    // that case by storing "N" for a blank setting.
    o.lordo = sessione().gsNettoLordo != QLatin1String("N");
    o.cmMovPos = impostazioni().gfCmMovPos;
    o.cliente = sessione().glCliCodice;
    o.indici = OpzioniIndici::daGlobali();
    return o;
}

ContestoTotaliPiede contestoTotaliPiedeCorrente(int pesoIEoGen, double saldo, double saldoIniziale)
{
    ContestoTotaliPiede c;
    // Must stay the same test as in opzioniFigureCorrenti, or the totals and the product figures
    // would be on different views.
    c.lordo = sessione().gsNettoLordo != QLatin1String("N");
    c.pesoIEoGen = pesoIEoGen;
    c.percAss = impostazioni().gsPercAss;
    c.versTrasf = impostazioni().gyVersTrasf;
    c.saldoSituazione = saldo;
    c.saldoInizialeSituazione = saldoIniziale;
    return c;
}

ContestoBuoniCattivi contestoBuoniCattiviCorrente()
{
    ContestoBuoniCattivi c;
    c.cliente = sessione().glCliCodice;
    c.netto = sessione().vistaNetta();
    c.tabLavoro = sessione().gsTabMovLavoro.isEmpty() ? kTabMovCliente : sessione().gsTabMovLavoro;
    c.tabMovimenti = percorsi().gsTabMovimenti.isEmpty() ? QStringLiteral("Movimenti") : percorsi().gsTabMovimenti;
    c.fileIni = percorsi().gsFileIni;
    c.suffissoRete = percorsi().gsSuffissoRete;
    c.cartellaReportOperatore = percorsi().gsCartellaReportOperatore;
    c.cartellaReport = percorsi().gsCartellaReport;
    c.indici = OpzioniIndici::daGlobali();
    // The day is taken when the context is built, so build a new context for each run.
    c.oggi = oggiGiorno();
    c.saldi = opzioniSaldiInizialiCorrenti();
    return c;
}

ContestoMovMovBC contestoMovMovBCCorrente()
{
    ContestoMovMovBC c;
    c.cliente = sessione().glCliCodice;
    // The exact opposite of the lordo test used for the figures and the footer totals.
    c.netto = sessione().gsNettoLordo == QLatin1String("N");
    c.percAss = impostazioni().gsPercAss;
    c.cauSaldoIniPiu = impostazioni().gsCauSaldoIniPiu;
    c.tabLavoro = sessione().gsTabMovLavoro.isEmpty() ? kTabMovCliente : sessione().gsTabMovLavoro;
    c.tabMovimenti = percorsi().gsTabMovimenti.isEmpty() ? QStringLiteral("Movimenti") : percorsi().gsTabMovimenti;
    c.fileIni = percorsi().gsFileIni;
    c.suffissoRete = percorsi().gsSuffissoRete;
    c.indici = OpzioniIndici::daGlobali();
    c.saldi = opzioniSaldiInizialiCorrenti();
    return c;
}

OpzioniDistinte opzioniDistinteCorrenti()
{
    OpzioniDistinte o;
    o.codEuro = impostazioni().gsCodEuro;
    o.codLire = impostazioni().gsCodLire;
    o.lireEuro = impostazioni().gdLireEuro;
    return o;
}

// r is taken by value: the parts filled in below stay in this copy, and the caller's request is
// unchanged.
EsitoSituazione CalcolaSituazioneCorrente(RichiestaSituazione r, StatoRatei& ratei)
{
    Sessione& s = sessione();
    // Replaces the whole set of options, so the co-holder must be assigned after it or it would be
    // lost.
    r.saldi = opzioniSaldiInizialiCorrenti();
    // The window's own view: its co-holder, whatever the session holds.
    r.saldi.squadra = r.cointestatario;
    r.cointestazioni = s.gfCointestazioni;
    // Built before the session is updated below, so both contexts carry the client and work table
    // the session held on entry; r.cliente is the one asked for.
    r.contesto = contestoSituazioneCorrente(r.periodo, r.mostraChiusi);
    r.contestoGriglia = contestoGrigliaCorrente(r.periodo.dataA, r.periodo.dataSaldoIniziale, 0);
    r.fineAgliIndici = !fineAOggi(ultIndOggiDaIni());
    EsitoSituazione e = CalcolaSituazione(r, ratei);
    // A request without a client leaves the session as it was.
    if (r.cliente > 0) {
        s.glCliCodice = r.cliente;
        // With DaTabella and no copy made, the session keeps its previous work table; in the other
        // cases it moves to the table the calculation reports.
        if (r.copia != CopiaSituazione::DaTabella || e.copiata)
            s.gsTabMovLavoro = e.tabella;
    }
    return e;
}

} // namespace vestra
