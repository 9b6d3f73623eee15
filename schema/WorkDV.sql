-- Work database file ("WorkDV.mdb"): one per operator; scratch tables
-- emptied and refilled by the screens. MovCodice keys every movement
-- work table, so a movement copied twice is kept once.

CREATE TABLE IF NOT EXISTS MovCliente (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovCliente_primaria ON MovCliente (MovCodice);
CREATE INDEX IF NOT EXISTS MovCliente_PerMandato ON MovCliente (MovMandato, MovData);
-- MovCliente as the situation copied it, before the user simulated in it.
CREATE TABLE IF NOT EXISTS MovClienteOrigine (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovClienteOrigine_primaria ON MovClienteOrigine (MovCodice);
-- The client's stored movements with what the user simulated done on them:
-- the opening rows of a copy whose start passed his changes are worked out
-- from it.
CREATE TABLE IF NOT EXISTS MovClienteSimulato (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovClienteSimulato_primaria ON MovClienteSimulato (MovCodice);
-- The user's own version of stored movements dated after the copy's end,
-- kept aside while the period holds none of them: a later end done again.
CREATE TABLE IF NOT EXISTS MovClienteAccantonato (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovClienteAccantonato_primaria ON MovClienteAccantonato (MovCodice);
CREATE TABLE IF NOT EXISTS MovPersCli (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovPersCli_primaria ON MovPersCli (MovCodice);
CREATE INDEX IF NOT EXISTS MovPersCli_PerMandato ON MovPersCli (MovMandato, MovData);
CREATE TABLE IF NOT EXISTS MovCkPersCli (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovCkPersCli_primaria ON MovCkPersCli (MovCodice);
CREATE INDEX IF NOT EXISTS MovCkPersCli_PerMandato ON MovCkPersCli (MovMandato, MovData);
CREATE TABLE IF NOT EXISTS MovPensione (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovPensione_primaria ON MovPensione (MovCodice);
CREATE INDEX IF NOT EXISTS MovPensione_PerMandato ON MovPensione (MovMandato, MovData);
CREATE TABLE IF NOT EXISTS PrtTesta (
    TCampo1 TEXT,
    TCampo2 TEXT,
    TCampo3 TEXT,
    TCampo4 TEXT,
    TCampo5 TEXT,
    TCampo6 TEXT,
    TCampo7 TEXT,
    TCampo8 TEXT,
    TCampo9 TEXT,
    TCampo10 TEXT,
    TCampo11 TEXT,
    TCampo12 TEXT,
    TCampo13 TEXT,
    TCampo14 TEXT,
    TCampo15 TEXT,
    TCampo16 TEXT,
    TCampo17 TEXT,
    TCampo18 TEXT,
    TNumero1 REAL,
    TNumero2 REAL,
    TNumero3 REAL,
    TNumero4 REAL,
    TNumero5 REAL,
    TNumero6 REAL,
    TNumero7 REAL,
    TNumero8 REAL,
    TNumero9 REAL,
    TNumero10 REAL,
    TCampo19 TEXT,
    TNumero11 REAL,
    TNumero12 REAL,
    TNumero13 REAL
);
CREATE TABLE IF NOT EXISTS PrtCorpo (
    CCampo1 TEXT,
    CCampo2 TEXT,
    CCampo3 TEXT,
    CCampo4 TEXT,
    CCampo5 TEXT,
    CCampo6 TEXT,
    CCampo7 TEXT,
    CCampo8 TEXT,
    CCampo9 TEXT,
    CCampo10 TEXT,
    CCampo11 TEXT,
    CCampo12 TEXT,
    CCampo13 TEXT,
    CCampo14 TEXT,
    CCampo15 TEXT,
    CCampo16 TEXT,
    CCampo17 TEXT,
    CCampo18 TEXT,
    CCampo19 TEXT,
    CCampo20 TEXT,
    CCampo21 TEXT,
    CNumero1 REAL,
    CNumero2 REAL,
    CNumero3 REAL,
    CNumero4 REAL,
    CNumero5 REAL,
    CNumero6 REAL,
    CNumero7 REAL,
    CNumero8 REAL,
    CNumero9 REAL,
    CNumero10 REAL,
    CNumero11 REAL,
    CNumero12 REAL,
    CNumero13 REAL,
    CNumero14 REAL,
    CNumero15 REAL,
    CNumero16 REAL,
    CNumero17 REAL,
    CNumero18 REAL,
    CNumero19 REAL,
    CNumero20 REAL,
    CNumero21 REAL
);
CREATE TABLE IF NOT EXISTS PrtPiede (
    PCampo1 TEXT,
    PCampo2 TEXT,
    PCampo3 TEXT,
    PCampo4 TEXT,
    PCampo5 TEXT,
    PCampo6 TEXT,
    PCampo7 TEXT,
    PCampo8 TEXT,
    PCampo9 TEXT,
    PCampo10 TEXT,
    PCampo11 TEXT,
    PCampo12 TEXT,
    PCampo13 TEXT,
    PCampo14 TEXT,
    PCampo15 TEXT,
    PCampo16 TEXT,
    PCampo17 TEXT,
    PCampo18 TEXT,
    PCampo19 TEXT,
    PCampo20 TEXT,
    PNumero1 REAL,
    PNumero2 REAL,
    PNumero3 REAL,
    PNumero4 REAL,
    PNumero5 REAL,
    PNumero6 REAL,
    PNumero7 REAL,
    PNumero8 REAL,
    PNumero9 REAL,
    PNumero10 REAL,
    PNumero11 REAL,
    PNumero12 REAL,
    PNumero13 REAL,
    PNumero14 REAL,
    PNumero15 REAL,
    PNumero16 REAL,
    PNumero17 REAL,
    PNumero18 REAL,
    PNumero19 REAL,
    PNumero20 REAL,
    PNumero21 REAL,
    PNumero22 REAL,
    PNumero23 REAL,
    PNumero24 REAL,
    PNumero25 REAL,
    PNumero26 REAL,
    PNumero27 REAL,
    PNumero28 REAL,
    PNumero29 REAL,
    PNumero30 REAL,
    PNumero31 REAL,
    PNumero32 REAL,
    PNumero33 REAL,
    PNumero34 REAL,
    PNumero35 REAL,
    PNumero36 REAL,
    PNumero37 REAL,
    PNumero38 REAL,
    PNumero39 REAL,
    PNumero40 REAL,
    PNumero41 REAL,
    PNumero42 REAL,
    PNumero43 REAL,
    PNumero44 REAL,
    PNumero45 REAL,
    PNumero46 REAL,
    PNumero47 REAL,
    PNumero48 REAL,
    PNumero49 REAL,
    PNumero50 REAL,
    PNumero51 REAL,
    PNumero52 REAL,
    PNumero53 REAL,
    PNumero54 REAL,
    PNumero55 REAL,
    PNumero56 REAL,
    PNumero57 REAL,
    PNumero58 REAL,
    PNumero59 REAL,
    PNumero60 REAL,
    PNumero61 REAL,
    PNumero62 REAL,
    PNumero63 REAL,
    PNumero64 REAL,
    PNumero65 REAL,
    PNumero66 REAL
);

-- ---- Balance-deviation report ----
-- The mandates the balance-deviation analysis flags, printed by the report
-- "CkScSald" (one group per client).
CREATE TABLE IF NOT EXISTS ChkVarSaldi (
    Cliente INTEGER,
    Nome TEXT COLLATE NOCASE,
    Mandato TEXT COLLATE NOCASE,
    ProdCod TEXT COLLATE NOCASE,
    ProdDes TEXT COLLATE NOCASE,
    Saldo REAL,
    SaldoPerc REAL,
    SaldoTirx REAL,
    SaldoTot REAL
);
CREATE INDEX IF NOT EXISTS ChkVarSaldi_PerCliente ON ChkVarSaldi (Cliente);

-- ---- Portfolio personalisation check ----
-- The personalised clients with the outcome of their last check: CliOut0
-- to CliOut4 hold " " or the letters "M", "G", "S", "M", "G"; CliCheck "C"
-- once the client went through the check.
CREATE TABLE IF NOT EXISTS CliCkPersCli (
    CliCodice INTEGER NOT NULL DEFAULT 0,
    CliRagsoc TEXT COLLATE NOCASE,
    CliIndirizzo TEXT COLLATE NOCASE,
    CliCap TEXT COLLATE NOCASE,
    CliLocalita TEXT COLLATE NOCASE,
    CliProvincia TEXT COLLATE NOCASE,
    CliOut0 TEXT,
    CliOut1 TEXT,
    CliOut2 TEXT,
    CliOut3 TEXT,
    CliOut4 TEXT,
    CliCheck TEXT,
    CliInvestito REAL,
    CliSaldo REAL,
    CliDifferenza REAL,
    CliDiffPerc REAL,
    CliPercPrfMin REAL,
    CliPercPrfMax REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS CliCkPersCli_primaria ON CliCkPersCli (CliCodice);

-- The check rows of the client on screen (WWkPersCli) and their print copy
-- (WkPersCli). WkMandato is a mandate code, three blanks and a group code,
-- or "   z" for the portfolio total: BINARY, never trimmed, so that group
-- rows sort before "   z" and mandate rows after it. The column order is
-- the order of the CSV export.
CREATE TABLE IF NOT EXISTS WWkPersCli (
    WkMandato TEXT COLLATE BINARY NOT NULL DEFAULT ' ',
    WkGruppo TEXT,
    WkProdotto TEXT,
    WkProdDescr TEXT,
    WkVersato REAL,
    WkInvEff REAL,
    WkPesoInvEff REAL,
    WkSaldo REAL,
    WkDifferenza REAL,
    WkDiffPerc REAL,
    WkTirx REAL,
    WkPesoSaldo REAL,
    WkColore TEXT,
    WkSfondo INTEGER,
    WkAdeguaMin REAL,
    WkAdeguaMax REAL,
    WkPercPrfMin REAL,
    WkPercPrfMax REAL,
    WkPercAlcMin REAL,
    WkPercAlcMax REAL,
    WkvarSaldMin REAL,
    WkvarSaldMax REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS WWkPersCli_primaria ON WWkPersCli (WkMandato);
-- The rows of the per-client limits window: the valuation of one client
-- with the ten limits of each row, as the user edits them before saving.
-- WkMandato as in WWkPersCli; the total row has no WkColore.
CREATE TABLE IF NOT EXISTS WkPersPortafoglio (
    WkMandato TEXT COLLATE BINARY NOT NULL DEFAULT ' ',
    WkGruppo TEXT,
    WkProdotto TEXT,
    WkProdDescr TEXT,
    WkVersato REAL,
    WkInvEff REAL,
    WkPesoInvEff REAL,
    WkSaldo REAL,
    WkDifferenza REAL,
    WkDiffPerc REAL,
    WkPesoSaldo REAL,
    WkColore TEXT,
    WkPercPrfMin REAL,
    WkPercPrfMax REAL,
    WkPercAlcMin REAL,
    WkPercAlcMax REAL,
    WkPercRendim REAL,
    WkPercVarian REAL,
    WkPercVarInf REAL,
    WkPercVarSup REAL,
    WkAdeguaMin REAL,
    WkAdeguaMax REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS WkPersPortafoglio_primaria ON WkPersPortafoglio (WkMandato);
CREATE TABLE IF NOT EXISTS WkPersCli (
    WkMandato TEXT COLLATE BINARY NOT NULL DEFAULT ' ',
    WkGruppo TEXT,
    WkProdotto TEXT,
    WkProdDescr TEXT,
    WkVersato REAL,
    WkInvEff REAL,
    WkPesoInvEff REAL,
    WkSaldo REAL,
    WkDifferenza REAL,
    WkDiffPerc REAL,
    WkTirx REAL,
    WkPesoSaldo REAL,
    WkColore TEXT,
    WkSfondo INTEGER,
    WkAdeguaMin REAL,
    WkAdeguaMax REAL,
    WkPercPrfMin REAL,
    WkPercPrfMax REAL,
    WkPercAlcMin REAL,
    WkPercAlcMax REAL,
    WkvarSaldMin REAL,
    WkvarSaldMax REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS WkPersCli_primaria ON WkPersCli (WkMandato);

-- One valuation row per mandate of the client situation, refilled at every
-- valuation. FinSaldo is the balance the valuation kept (0 for a closed
-- mandate), which the grid and its totals show.
CREATE TABLE IF NOT EXISTS MovimentiFinti (
    FinRlordo REAL,
    FinRNetto REAL,
    FinCodice INTEGER NOT NULL DEFAULT 0,
    FinMandato TEXT COLLATE NOCASE,
    FinProdottoCod TEXT COLLATE NOCASE,
    FinProdottoDes TEXT COLLATE NOCASE,
    FinBuoniCattivi TEXT(1) COLLATE NOCASE,
    FinVLordo REAL,
    FinVNetto REAL,
    FinPLordo REAL,
    FinPNetto REAL,
    FinTLordP REAL,
    FinTNettP REAL,
    FinTLordN REAL,
    FinTNettN REAL,
    FinSaldoI REAL,
    FinEffett REAL,
    FinIndice REAL,
    FinQuote REAL,
    FinCategoria TEXT COLLATE NOCASE,
    FinGruppo TEXT(1) COLLATE NOCASE,
    FinMoneta TEXT COLLATE NOCASE,
    FinCedole REAL,
    FinSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovimentiFinti_primaria ON MovimentiFinti (FinCodice);

-- ---- Contract parties of the client statement ----
-- The mandates of the printed client whose contracting party or insured
-- person is named; refilled by each statement, read by its report.
CREATE TABLE IF NOT EXISTS QMandati (
    ManMandato TEXT COLLATE NOCASE,
    ManContraente TEXT COLLATE NOCASE,
    ManAssicurato TEXT COLLATE NOCASE,
    ManTipo TEXT COLLATE NOCASE
);

-- Good/bad analysis: the movements it classifies (MovCliBC) and those of
-- the movements-by-class print (MovMovBC), laid out as MovCliente.
CREATE TABLE IF NOT EXISTS MovCliBC (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovCliBC_primaria ON MovCliBC (MovCodice);
CREATE INDEX IF NOT EXISTS MovCliBC_PerMandato ON MovCliBC (MovMandato, MovData);
CREATE TABLE IF NOT EXISTS MovMovBC (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovMovBC_primaria ON MovMovBC (MovCodice);
CREATE INDEX IF NOT EXISTS MovMovBC_PerMandato ON MovMovBC (MovMandato, MovData);
-- The good/bad classification of a client or team: class sums, kind
-- weights and the pyramid, with the titles typed for the print. Texts are
-- unbounded: ClaCodici holds a whole team.
CREATE TABLE IF NOT EXISTS BuoniCattivi (
    ClaConforme TEXT,
    ClaCodici TEXT,
    ClaNote1 TEXT,
    ClaNote2 TEXT,
    ClaNote3 TEXT,
    ClaNote4 TEXT,
    ClaNote5 TEXT,
    ClaNote6 TEXT,
    ClaNote7 TEXT,
    ClaNote8 TEXT,
    ClaData REAL,
    ClaSaldo0 REAL,
    ClaSaldo1 REAL,
    ClaSaldo2 REAL,
    ClaSaldo3 REAL,
    ClaSaldo4 REAL,
    ClaSaldo5 REAL,
    ClaSaldo6 REAL,
    ClaSaldo7 REAL,
    ClaSaldo8 REAL,
    ClaSaldo9 REAL,
    ClaPeso1 REAL,
    ClaPeso2 REAL,
    ClaPeso3 REAL,
    ClaFlg1 TEXT,
    ClaFlg2 TEXT,
    ClaFlg3 TEXT,
    ClaTotalizzato REAL,
    ClaBreveNote1 TEXT,
    ClaBreveNote2 TEXT,
    ClaBreveImporto REAL,
    ClaBreveTotalizzato REAL,
    ClaSaldoFisso REAL,
    ClaSaldoVaria REAL,
    ClaSaldoTotale REAL,
    ClaSaldoPiramide REAL,
    ClaTotP1 REAL,
    ClaTotP2 REAL,
    ClaTotP3 REAL,
    ClaTotP4 REAL,
    ClaPercP1 REAL,
    ClaPercP2 REAL,
    ClaPercP3 REAL,
    ClaPercP4 REAL,
    ClaTitTot1 TEXT,
    ClaTitTot2 TEXT,
    ClaPesoP1 REAL,
    ClaPesoP2 REAL,
    ClaPesoP3 REAL,
    ClaPesoP4 REAL,
    ClaFlgP1 REAL,
    ClaFlgP2 REAL,
    ClaFlgP3 REAL,
    ClaFlgP4 REAL,
    ClaImporto REAL,
    Cla04Tit TEXT,
    Cla04Tit1 TEXT,
    Cla04Tit2 TEXT,
    Cla04Imp REAL
);

-- The client's movements from a day to the period end, with the opening
-- balances at that day, for the totals line of the balances export.
CREATE TABLE IF NOT EXISTS MovCliSaldo (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);

-- The client's movements in products tied to unit values before the period
-- end, for the weekly series of the balances export.
CREATE TABLE IF NOT EXISTS MovWeek (
    MovData REAL,
    MovImporto REAL,
    MovQuote REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    ProdCodice TEXT COLLATE NOCASE,
    CauTipo TEXT COLLATE NOCASE,
    CauSegno TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS MovWeek_data ON MovWeek (MovData);
-- The client's movements in the fund house's products, for the fund-house
-- block of the balances export.
CREATE TABLE IF NOT EXISTS MovQuinse (
    MovData REAL,
    MovImporto REAL,
    MovCausale TEXT COLLATE NOCASE
);
-- The mandates and products of the situation shown, refilled for the
-- mandates print and read by its report layouts.
CREATE TABLE IF NOT EXISTS Liquidazioni (
    Nome TEXT,
    Conto TEXT,
    Fondo TEXT,
    Mandato TEXT,
    Codice INTEGER
);

-- The client list and label prints: the columns of Clienti, same names and
-- order (filled by naming them). WPrtClienti collects the labels by name.
CREATE TABLE IF NOT EXISTS PrtClienti (
    CliCodice INTEGER,
    CliRagsoc TEXT COLLATE NOCASE,
    CliRagsocEstesa TEXT COLLATE NOCASE,
    CliIndirizzo TEXT COLLATE NOCASE,
    CliLocalita TEXT COLLATE NOCASE,
    CliCap TEXT COLLATE NOCASE,
    CliProvincia TEXT COLLATE NOCASE,
    CliNazione TEXT COLLATE NOCASE,
    CliCorrispondenza INTEGER,
    CliCorRagsoc TEXT COLLATE NOCASE,
    CliCorIndirizzo TEXT COLLATE NOCASE,
    CliCorLocalita TEXT COLLATE NOCASE,
    CliCorCap TEXT COLLATE NOCASE,
    CliCorProvincia TEXT COLLATE NOCASE,
    CliPartitaIva TEXT COLLATE NOCASE,
    CliCodiceFiscale TEXT COLLATE NOCASE,
    CliCategoria TEXT COLLATE NOCASE,
    CliAgevolazione TEXT COLLATE NOCASE,
    CliSesso TEXT COLLATE NOCASE,
    CliTelefono TEXT COLLATE NOCASE,
    CliNatoA TEXT COLLATE NOCASE,
    CliNatoProv TEXT COLLATE NOCASE,
    CliNatoIl REAL,
    CliDocumTipo TEXT COLLATE NOCASE,
    CliDocumento TEXT COLLATE NOCASE,
    CliDocRilascA TEXT COLLATE NOCASE,
    CliDocRilascIl TEXT COLLATE NOCASE,
    CliContoCo TEXT COLLATE NOCASE,
    CliAbbinamento INTEGER,
    CliVisite TEXT COLLATE NOCASE,
    CliUltimaVisita INTEGER,
    CliOraVisita TEXT COLLATE NOCASE,
    CliTelefono1 TEXT COLLATE NOCASE,
    CliTelefono2 TEXT COLLATE NOCASE,
    CliTelefono3 TEXT COLLATE NOCASE,
    CliNote TEXT COLLATE NOCASE,
    CliEta INTEGER,
    CliRischio TEXT COLLATE NOCASE,
    CliRischioData REAL,
    CliRelazione TEXT COLLATE NOCASE,
    CliRiconosci TEXT COLLATE NOCASE,
    CliReferenze TEXT COLLATE NOCASE,
    CliAttivita TEXT COLLATE NOCASE,
    CliDossier TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS WPrtClienti (
    CliCodice INTEGER,
    CliRagsoc TEXT COLLATE NOCASE,
    CliRagsocEstesa TEXT COLLATE NOCASE,
    CliIndirizzo TEXT COLLATE NOCASE,
    CliLocalita TEXT COLLATE NOCASE,
    CliCap TEXT COLLATE NOCASE,
    CliProvincia TEXT COLLATE NOCASE,
    CliNazione TEXT COLLATE NOCASE,
    CliCorrispondenza INTEGER,
    CliCorRagsoc TEXT COLLATE NOCASE,
    CliCorIndirizzo TEXT COLLATE NOCASE,
    CliCorLocalita TEXT COLLATE NOCASE,
    CliCorCap TEXT COLLATE NOCASE,
    CliCorProvincia TEXT COLLATE NOCASE,
    CliPartitaIva TEXT COLLATE NOCASE,
    CliCodiceFiscale TEXT COLLATE NOCASE,
    CliCategoria TEXT COLLATE NOCASE,
    CliAgevolazione TEXT COLLATE NOCASE,
    CliSesso TEXT COLLATE NOCASE,
    CliTelefono TEXT COLLATE NOCASE,
    CliNatoA TEXT COLLATE NOCASE,
    CliNatoProv TEXT COLLATE NOCASE,
    CliNatoIl REAL,
    CliDocumTipo TEXT COLLATE NOCASE,
    CliDocumento TEXT COLLATE NOCASE,
    CliDocRilascA TEXT COLLATE NOCASE,
    CliDocRilascIl TEXT COLLATE NOCASE,
    CliContoCo TEXT COLLATE NOCASE,
    CliAbbinamento INTEGER,
    CliVisite TEXT COLLATE NOCASE,
    CliUltimaVisita INTEGER,
    CliOraVisita TEXT COLLATE NOCASE,
    CliTelefono1 TEXT COLLATE NOCASE,
    CliTelefono2 TEXT COLLATE NOCASE,
    CliTelefono3 TEXT COLLATE NOCASE,
    CliNote TEXT COLLATE NOCASE,
    CliEta INTEGER,
    CliRischio TEXT COLLATE NOCASE,
    CliRischioData REAL,
    CliRelazione TEXT COLLATE NOCASE,
    CliRiconosci TEXT COLLATE NOCASE,
    CliReferenze TEXT COLLATE NOCASE,
    CliAttivita TEXT COLLATE NOCASE,
    CliDossier TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS WPrtClienti_PerNome ON WPrtClienti (CliRagsoc);
-- The coupons of the mandate the mandate editor shows (those after the
-- display date with 5 added to their state).
CREATE TABLE IF NOT EXISTS WCedole (
    CeMandato TEXT COLLATE NOCASE,
    CeData REAL,
    CeStato INTEGER,
    CeImporto REAL,
    CeSpese REAL,
    CeCommissioni REAL,
    CeMovPlus INTEGER,
    CeMovPrel INTEGER
);
-- The movements of one client between two visits, laid out as the movement
-- table (rebuilt by the list that shows them).
CREATE TABLE IF NOT EXISTS MovCliInd (
    MovCodice INTEGER NOT NULL DEFAULT 0,
    MovMandato TEXT COLLATE NOCASE,
    MovCausale TEXT COLLATE NOCASE,
    MovData REAL,
    MovImporto REAL,
    MovMonetaImp TEXT COLLATE NOCASE,
    MovImportoMon REAL,
    MovSpese REAL,
    MovCommissioni REAL,
    MovQuote REAL,
    MovIndice REAL,
    MovMonetaInd TEXT COLLATE NOCASE,
    MovIndiceMon REAL,
    MovIndiceCmb REAL,
    MovTipo TEXT COLLATE NOCASE,
    MovPerc1 REAL,
    MovPerc2 REAL,
    MovRapporto TEXT COLLATE NOCASE,
    MovProdotto TEXT COLLATE NOCASE,
    MovDataBc REAL,
    MovSaldo REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS MovCliInd_primaria ON MovCliInd (MovCodice);
CREATE TABLE IF NOT EXISTS WMovXprod (
    QSel TEXT COLLATE NOCASE,
    QSaldoIni REAL,
    QSaldo REAL,
    QSpese REAL,
    MovMandato TEXT COLLATE NOCASE,
    CliCodice INTEGER,
    CliRagsoc TEXT COLLATE NOCASE,
    CliRagsocEstesa TEXT COLLATE NOCASE,
    CliIndirizzo TEXT COLLATE NOCASE,
    CliLocalita TEXT COLLATE NOCASE,
    CliCap TEXT COLLATE NOCASE,
    CliProvincia TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS WMovXprod_PerMandato ON WMovXprod (MovMandato);
CREATE TABLE IF NOT EXISTS SWMovXprod (
    QSel TEXT COLLATE NOCASE,
    QSaldoIni REAL,
    QSaldo REAL,
    QSpese REAL,
    MovMandato TEXT COLLATE NOCASE,
    CliCodice INTEGER,
    CliRagsoc TEXT COLLATE NOCASE,
    CliRagsocEstesa TEXT COLLATE NOCASE,
    CliIndirizzo TEXT COLLATE NOCASE,
    CliLocalita TEXT COLLATE NOCASE,
    CliCap TEXT COLLATE NOCASE,
    CliProvincia TEXT COLLATE NOCASE
);

-- The appointment list's rows (EleAppun), in grid order of the build:
-- periodic visits, stored appointments, paired clients. PaDataOra keeps the
-- stored ApData of the row's appointment or template, so that an action on
-- a row finds its appointment whatever the list shows of its time.
CREATE TABLE IF NOT EXISTS WprtAppunt (
    PaPrg INTEGER,
    PaCodice INTEGER,
    PaRagsoc TEXT COLLATE NOCASE,
    PaIndirizzo TEXT COLLATE NOCASE,
    PaLocalita TEXT COLLATE NOCASE,
    PaCap TEXT COLLATE NOCASE,
    PaProvincia TEXT COLLATE NOCASE,
    PaTelefono TEXT COLLATE NOCASE,
    PaTelefono1 TEXT COLLATE NOCASE,
    PaTelefono2 TEXT COLLATE NOCASE,
    PaAbbinamento REAL,
    PaUltimaVisita INTEGER,
    PaTipo TEXT COLLATE NOCASE,
    PaData REAL,
    PaCauCod TEXT COLLATE NOCASE,
    PaCauDescr TEXT COLLATE NOCASE,
    PaColore TEXT COLLATE NOCASE,
    PaOrigine TEXT COLLATE NOCASE,
    PaStato TEXT COLLATE NOCASE,
    PaChiuso TEXT COLLATE NOCASE,
    PaDataOra REAL
);
-- The appointment list's print copy, in the order of the list on screen.
CREATE TABLE IF NOT EXISTS PrtAppunt (
    PaPrg INTEGER,
    PaCodice INTEGER,
    PaRagsoc TEXT COLLATE NOCASE,
    PaIndirizzo TEXT COLLATE NOCASE,
    PaLocalita TEXT COLLATE NOCASE,
    PaCap TEXT COLLATE NOCASE,
    PaProvincia TEXT COLLATE NOCASE,
    PaTelefono TEXT COLLATE NOCASE,
    PaTelefono1 TEXT COLLATE NOCASE,
    PaTelefono2 TEXT COLLATE NOCASE,
    PaAbbinamento REAL,
    PaUltimaVisita INTEGER,
    PaTipo TEXT COLLATE NOCASE,
    PaData REAL,
    PaCauCod TEXT COLLATE NOCASE,
    PaCauDescr TEXT COLLATE NOCASE,
    PaColore TEXT COLLATE NOCASE,
    PaOrigine TEXT COLLATE NOCASE,
    PaStato TEXT COLLATE NOCASE,
    PaChiuso TEXT COLLATE NOCASE,
    PaDataOra REAL
);
-- The unit-value variation between two dates: one row per product listed,
-- its values at the start and end day (VOldData/VNewData the days of the
-- rows used, "#" in VNoOldData/VNoNewData when they differ from the days
-- asked) and the change in percent.
CREATE TABLE IF NOT EXISTS WVarIndici (
    VCodice TEXT COLLATE NOCASE,
    VDescrizione TEXT COLLATE NOCASE,
    VCategoria TEXT COLLATE NOCASE,
    VMoneta TEXT COLLATE NOCASE,
    VOldVal REAL,
    VNewVal REAL,
    VPercento REAL,
    VOldData INTEGER,
    VNewData INTEGER,
    VNoIndici INTEGER,
    VNoOldData TEXT,
    VNoNewData TEXT
);
-- The linked-person list print (report CollTel): PrtCollegati holds the
-- printed rows in the list's order, WPrtCollegati collects them by name.
CREATE TABLE IF NOT EXISTS PrtCollegati (
    CliCodice INTEGER,
    CliBase INTEGER,
    CliRagsoc TEXT COLLATE NOCASE,
    CliIndirizzo TEXT COLLATE NOCASE,
    CliLocalita TEXT COLLATE NOCASE,
    CliCap TEXT COLLATE NOCASE,
    CliProvincia TEXT COLLATE NOCASE,
    CliPartitaIva TEXT COLLATE NOCASE,
    CliCodiceFiscale TEXT COLLATE NOCASE,
    CliSesso TEXT COLLATE NOCASE,
    CliNatoA TEXT COLLATE NOCASE,
    CliNatoProv TEXT COLLATE NOCASE,
    CliNatoIl REAL,
    CliNote TEXT COLLATE NOCASE,
    CliTipoCollegamento TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS WPrtCollegati (
    CliCodice INTEGER,
    CliBase INTEGER,
    CliRagsoc TEXT COLLATE NOCASE,
    CliIndirizzo TEXT COLLATE NOCASE,
    CliLocalita TEXT COLLATE NOCASE,
    CliCap TEXT COLLATE NOCASE,
    CliProvincia TEXT COLLATE NOCASE,
    CliPartitaIva TEXT COLLATE NOCASE,
    CliCodiceFiscale TEXT COLLATE NOCASE,
    CliSesso TEXT COLLATE NOCASE,
    CliNatoA TEXT COLLATE NOCASE,
    CliNatoProv TEXT COLLATE NOCASE,
    CliNatoIl REAL,
    CliNote TEXT COLLATE NOCASE,
    CliTipoCollegamento TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS WPrtCollegati_PerNome ON WPrtCollegati (CliRagsoc);
-- The pension situation print (report Pensioni): one row per valued pension
-- mandate with its base data, the deposits by kind, withdrawals, balance,
-- effective investment and the typed pension options packed from slot 1.
CREATE TABLE IF NOT EXISTS PrtPensioni (
    Mandato TEXT COLLATE NOCASE,
    DataIni TEXT COLLATE NOCASE,
    ProdottoCod TEXT COLLATE NOCASE,
    ProdottoDes TEXT COLLATE NOCASE,
    Categoria TEXT COLLATE NOCASE,
    Gruppo TEXT COLLATE NOCASE,
    Percorso TEXT COLLATE NOCASE,
    Frazionamento TEXT COLLATE NOCASE,
    Sito TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    PassWd TEXT COLLATE NOCASE,
    Note TEXT COLLATE NOCASE,
    VersatoI REAL,
    VersatoS REAL,
    VersatoA REAL,
    Prelevato REAL,
    PlusMinus REAL,
    Saldo REAL,
    Quote REAL,
    InvEff REAL,
    DescrRC1 TEXT COLLATE NOCASE,
    DescrRC2 TEXT COLLATE NOCASE,
    DescrRC3 TEXT COLLATE NOCASE,
    DescrRC4 TEXT COLLATE NOCASE,
    Rendita1 REAL,
    Rendita2 REAL,
    Rendita3 REAL,
    Rendita4 REAL,
    Capitale1 REAL,
    Capitale2 REAL,
    Capitale3 REAL,
    Capitale4 REAL
);
