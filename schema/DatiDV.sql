-- Main database file ("DatiDV.mdb"): one per operator.
-- Applied at an open when the file was made from another version of this
-- schema: what is missing is created, columns included.
-- Dates are day numbers (REAL, days from 30/12/1899). Index names are
-- table + "_" + the name the program seeks with.

-- Only SQLite's own collations are declared, so that any SQLite tool can
-- read and check the file. The program's searches on names ignore case for
-- every letter in the query itself.
CREATE TABLE IF NOT EXISTS Clienti (
    CliCodice INTEGER NOT NULL DEFAULT 0,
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
CREATE UNIQUE INDEX IF NOT EXISTS Clienti_primaria ON Clienti (CliCodice);
CREATE INDEX IF NOT EXISTS Clienti_PerNome ON Clienti (CliRagsoc);
CREATE INDEX IF NOT EXISTS Clienti_PerPartitaIva ON Clienti (CliPartitaIva);
CREATE INDEX IF NOT EXISTS Clienti_PerCodiceFiscale ON Clienti (CliCodiceFiscale);
CREATE TABLE IF NOT EXISTS CliCollegati (
    CliCodice INTEGER NOT NULL DEFAULT 0,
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
CREATE UNIQUE INDEX IF NOT EXISTS CliCollegati_primaria ON CliCollegati (CliCodice);
CREATE TABLE IF NOT EXISTS Cointestatari (
    CoMandato TEXT COLLATE NOCASE,
    CoCliente INTEGER,
    CoIntestato INTEGER,
    CoChiuso TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS Cointestatari_ManCli ON Cointestatari (CoMandato, CoCliente);
CREATE INDEX IF NOT EXISTS Cointestatari_CliMan ON Cointestatari (CoCliente, CoMandato);
CREATE TABLE IF NOT EXISTS Mandati (
    ManMandato TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    ManProdotto TEXT COLLATE NOCASE,
    ManTipo TEXT COLLATE NOCASE,
    ManRata INTEGER,
    ManRataImp REAL,
    ManPeriodo INTEGER,
    ManTipoPeriodo INTEGER,
    ManNote TEXT COLLATE NOCASE,
    ManDAS TEXT COLLATE NOCASE,
    ManContraente TEXT COLLATE NOCASE,
    ManAssicurato TEXT COLLATE NOCASE,
    ManMappa TEXT COLLATE NOCASE,
    ManScadenza INTEGER,
    ManChiuso TEXT COLLATE NOCASE,
    ManPiano TEXT COLLATE NOCASE,
    ManUId TEXT COLLATE NOCASE,
    ManAcquistoDat INTEGER,
    ManAcquistoImp REAL,
    ManCedola REAL,
    ManScadenzaImp REAL,
    ManStato INTEGER,
    ManISIN TEXT COLLATE NOCASE,
    ManEmissioneDat INTEGER,
    ManEmissioneImp REAL,
    ManCommissioni REAL,
    ManTassazione REAL,
    ManSito TEXT COLLATE NOCASE,
    ManPassWd TEXT COLLATE NOCASE,
    ManFrazionamento TEXT COLLATE NOCASE,
    ManPercorso TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS Mandati_primaria ON Mandati (ManMandato);
CREATE INDEX IF NOT EXISTS Mandati_PerProdotto ON Mandati (ManProdotto);
CREATE TABLE IF NOT EXISTS Movimenti (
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
CREATE UNIQUE INDEX IF NOT EXISTS Movimenti_primaria ON Movimenti (MovCodice);
CREATE INDEX IF NOT EXISTS Movimenti_PerMandato ON Movimenti (MovMandato, MovData);
CREATE TABLE IF NOT EXISTS Movimenti_CV (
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
CREATE UNIQUE INDEX IF NOT EXISTS Movimenti_CV_primaria ON Movimenti_CV (MovCodice);
CREATE INDEX IF NOT EXISTS Movimenti_CV_PerMandato ON Movimenti_CV (MovMandato, MovData);
CREATE TABLE IF NOT EXISTS TabProdotti (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT COLLATE NOCASE,
    Moneta TEXT COLLATE NOCASE,
    NoIndici INTEGER,
    Categoria TEXT COLLATE NOCASE,
    BuoniCattivi TEXT COLLATE NOCASE,
    DescrDitta TEXT COLLATE NOCASE,
    Finanziaria TEXT COLLATE NOCASE,
    Gruppo TEXT COLLATE NOCASE,
    Gruppo2 TEXT COLLATE NOCASE,
    Perc1 REAL,
    Perc2 REAL,
    Perc3 REAL,
    Perc4 REAL,
    PercSpese REAL,
    CategMacro TEXT COLLATE NOCASE,
    CategAssoGest TEXT COLLATE NOCASE,
    CodiceRKT TEXT COLLATE NOCASE,
    ISIN TEXT COLLATE NOCASE,
    Periodo REAL,
    TipoPeriodo INTEGER,
    AcqInvEff INTEGER,
    EmissioneDat INTEGER,
    EmissioneImp REAL,
    AcquistoDat INTEGER,
    AcquistoImp REAL,
    ScadenzaDat INTEGER,
    ScadenzaImp REAL,
    Tasso REAL,
    Tassazione REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS TabProdotti_primaria ON TabProdotti (Codice);
CREATE INDEX IF NOT EXISTS TabProdotti_secondaria ON TabProdotti (Descrizione);
CREATE TABLE IF NOT EXISTS TabCategorie (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT COLLATE NOCASE,
    Tipo TEXT COLLATE NOCASE,
    Colore INTEGER,
    Totale TEXT(1) COLLATE NOCASE,
    BuoniCattivi TEXT COLLATE NOCASE,
    ColonnaBC INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS TabCategorie_primaria ON TabCategorie (Codice);
-- Product groups: the first column is the code, the second the description;
-- their declared sizes are the widths of the group search.
CREATE TABLE IF NOT EXISTS TabGruppi (
    GrpCodice TEXT(1) COLLATE NOCASE NOT NULL DEFAULT '',
    GrpDescrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabGruppi_primaria ON TabGruppi (GrpCodice);
CREATE TABLE IF NOT EXISTS TabGruppi2 (
    GrpCodice TEXT(1) COLLATE NOCASE NOT NULL DEFAULT '',
    GrpDescrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabGruppi2_primaria ON TabGruppi2 (GrpCodice);
CREATE INDEX IF NOT EXISTS TabCategorie_secondaria ON TabCategorie (Descrizione);
CREATE TABLE IF NOT EXISTS TabCausali (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT COLLATE NOCASE,
    Segno TEXT COLLATE NOCASE,
    Tipo TEXT COLLATE NOCASE,
    Azione INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS TabCausali_primaria ON TabCausali (Codice);
CREATE INDEX IF NOT EXISTS TabCausali_secondaria ON TabCausali (Descrizione);
CREATE TABLE IF NOT EXISTS TabTipoEC (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT COLLATE NOCASE,
    Categoria TEXT COLLATE NOCASE
);
-- A statement type lists one row per category it includes.
CREATE UNIQUE INDEX IF NOT EXISTS TabTipoEC_primaria ON TabTipoEC (Codice, Categoria);
CREATE INDEX IF NOT EXISTS TabTipoEC_secondaria ON TabTipoEC (Descrizione);
CREATE TABLE IF NOT EXISTS TabCambi (
    CmbMoneta TEXT COLLATE NOCASE,
    CmbData REAL,
    CmbValore REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS TabCambi_primaria ON TabCambi (CmbMoneta, CmbData);
CREATE TABLE IF NOT EXISTS Colori (
    ColInd INTEGER NOT NULL DEFAULT 0,
    ColRgb INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS Colori_primaria ON Colori (ColInd);
CREATE TABLE IF NOT EXISTS LayOutCol (
    Griglia TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Col000 INTEGER,
    Col001 INTEGER,
    Col002 INTEGER,
    Col003 INTEGER,
    Col004 INTEGER,
    Col005 INTEGER,
    Col006 INTEGER,
    Col007 INTEGER,
    Col008 INTEGER,
    Col009 INTEGER,
    Col010 INTEGER,
    Col011 INTEGER,
    Col012 INTEGER,
    Col013 INTEGER,
    Col014 INTEGER,
    Col015 INTEGER,
    Col016 INTEGER,
    Col017 INTEGER,
    Col018 INTEGER,
    Col019 INTEGER,
    Col020 INTEGER,
    Col021 INTEGER,
    Col022 INTEGER,
    Col023 INTEGER,
    Col024 INTEGER,
    Col025 INTEGER,
    Col026 INTEGER,
    Col027 INTEGER,
    Col028 INTEGER,
    Col029 INTEGER,
    Col030 INTEGER,
    Col031 INTEGER,
    Col032 INTEGER,
    Col033 INTEGER,
    Col034 INTEGER,
    Col035 INTEGER,
    Col036 INTEGER,
    Col037 INTEGER,
    Col038 INTEGER,
    Col039 INTEGER,
    Col040 INTEGER,
    Col041 INTEGER,
    Col042 INTEGER,
    Col043 INTEGER,
    Col044 INTEGER,
    Col045 INTEGER,
    Col046 INTEGER,
    Col047 INTEGER,
    Col048 INTEGER,
    Col049 INTEGER,
    Col050 INTEGER,
    Col051 INTEGER,
    Col052 INTEGER,
    Col053 INTEGER,
    Col054 INTEGER,
    Col055 INTEGER,
    Col056 INTEGER,
    Col057 INTEGER,
    Col058 INTEGER,
    Col059 INTEGER,
    Col060 INTEGER,
    Col061 INTEGER,
    Col062 INTEGER,
    Col063 INTEGER,
    Col064 INTEGER,
    Col065 INTEGER,
    Col066 INTEGER,
    Col067 INTEGER,
    Col068 INTEGER,
    Col069 INTEGER,
    Col070 INTEGER,
    Col071 INTEGER,
    Col072 INTEGER,
    Col073 INTEGER,
    Col074 INTEGER,
    Col075 INTEGER,
    Col076 INTEGER,
    Col077 INTEGER,
    Col078 INTEGER,
    Col079 INTEGER,
    Col080 INTEGER,
    Col081 INTEGER,
    Col082 INTEGER,
    Col083 INTEGER,
    Col084 INTEGER,
    Col085 INTEGER,
    Col086 INTEGER,
    Col087 INTEGER,
    Col088 INTEGER,
    Col089 INTEGER,
    Col090 INTEGER,
    Col091 INTEGER,
    Col092 INTEGER,
    Col093 INTEGER,
    Col094 INTEGER,
    Col095 INTEGER,
    Col096 INTEGER,
    Col097 INTEGER,
    Col098 INTEGER,
    Col099 INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS LayOutCol_primaria ON LayOutCol (Griglia);
CREATE TABLE IF NOT EXISTS Moduli (
    MdKey TEXT COLLATE NOCASE,
    MdFile TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS Moduli_primaria ON Moduli (MdKey);
CREATE TABLE IF NOT EXISTS TabProdExpo (
    Codice TEXT COLLATE NOCASE CHECK (length(Codice) <= 4),
    Riga INTEGER NOT NULL DEFAULT 0,
    Colonna INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS TabProdExpo_primaria ON TabProdExpo (Riga);
-- Sheet rows of the categories in the balances export.
CREATE TABLE IF NOT EXISTS TabCategExpo (
    Codice TEXT COLLATE NOCASE,
    Riga INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS TabCategExpo_primaria ON TabCategExpo (Riga);
-- The products of the fund house whose inflows and outflows the balances
-- export adds day by day, and the causal codes its second pair of sets leaves out.
CREATE TABLE IF NOT EXISTS TabPellaro (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS TabPellaro_primaria ON TabPellaro (Codice);
CREATE TABLE IF NOT EXISTS TabPellaroC (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS TabPellaroC_primaria ON TabPellaroC (Codice);
CREATE TABLE IF NOT EXISTS TabTipiMand (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT COLLATE NOCASE,
    Tipo TEXT COLLATE NOCASE,
    Colonna INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS TabTipiMand_primaria ON TabTipiMand (Codice);
CREATE TABLE IF NOT EXISTS TabBuoCat (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT COLLATE NOCASE,
    Totalizzatore TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabBuoCat_primaria ON TabBuoCat (Codice);
CREATE TABLE IF NOT EXISTS TotaliVari (
    UMCliente INTEGER NOT NULL DEFAULT 0,
    UMData REAL NOT NULL DEFAULT 0,
    UMMonetario REAL,
    UMTotAScad REAL,
    UMTotale1 REAL,
    UMTotale2 REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS TotaliVari_primaria ON TotaliVari (UMCliente, UMData);

-- ---- Coupon schedule and portfolio personalisation ----
-- Coupons of a mandate: the accrual since the latest one is read by date.
-- CeStato: 1 to detach, 2 cashed, 3 reinvested.
CREATE TABLE IF NOT EXISTS Cedole (
    CeMandato TEXT COLLATE NOCASE,
    CeData REAL,
    CeStato INTEGER,
    CeImporto REAL,
    CeSpese REAL,
    CeCommissioni REAL,
    CeMovPlus INTEGER,
    CeMovPrel INTEGER
);
CREATE INDEX IF NOT EXISTS Cedole_PerMandato ON Cedole (CeMandato);
CREATE INDEX IF NOT EXISTS Cedole_PerData ON Cedole (CeMandato, CeData);

-- Colour of a product group in the personalisation rows: ColRgb is a
-- colour number (red + 256 * green + 65536 * blue).
CREATE TABLE IF NOT EXISTS ColoriGrp (
    ColGrp TEXT(1) COLLATE NOCASE NOT NULL DEFAULT '',
    ColRgb INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS ColoriGrp_primaria ON ColoriGrp (ColGrp);

-- Limits of a personalised client per mandate, per product group and for
-- the whole portfolio. PpMandato is a mandate code, three blanks and a
-- group code, or "   z" (three blanks, lower-case z) for the portfolio:
-- it is compared exactly (BINARY), so that a group "Z" is never the
-- portfolio row, and it is never trimmed.
CREATE TABLE IF NOT EXISTS PersPortafoglio (
    PpCliente INTEGER NOT NULL DEFAULT 0,
    PpMandato TEXT COLLATE BINARY NOT NULL DEFAULT ' ',
    PpPercPrfMin REAL,
    PpPercPrfMax REAL,
    PpPercAlcMin REAL,
    PpPercAlcMax REAL,
    PpPercRendim REAL,
    PpPercVarian REAL,
    PpPercVarInf REAL,
    PpPercVarSup REAL,
    PpAdeguaMin REAL,
    PpAdeguaMax REAL,
    PpAdegua REAL,
    PpData REAL,
    PpOut TEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS PersPortafoglio_primaria ON PersPortafoglio (PpCliente, PpMandato);

-- Default limits per product, copied into new limit rows; PerformanceBk
-- is the backup the editor of the defaults keeps.
CREATE TABLE IF NOT EXISTS Performance (
    PfCodice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    PfPrfMin REAL,
    PfPrfMax REAL,
    PfAlcMin REAL,
    PfAlcMax REAL,
    PfRendim REAL,
    PfVarian REAL,
    PfVarInf REAL,
    PfVarSup REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS Performance_primaria ON Performance (PfCodice);
CREATE TABLE IF NOT EXISTS PerformanceBk (
    PfCodice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    PfPrfMin REAL,
    PfPrfMax REAL,
    PfAlcMin REAL,
    PfAlcMax REAL,
    PfRendim REAL,
    PfVarian REAL,
    PfVarInf REAL,
    PfVarSup REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS PerformanceBk_primaria ON PerformanceBk (PfCodice);

-- ---- Movement entry and search ----
-- Modalities of a mandate (ManPiano holds the code) and the nations whose
-- currencies a movement may be entered in.
CREATE TABLE IF NOT EXISTS Mandati (
    ManMandato TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    ManPiano TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS TabModalita (
    Codice TEXT(2) COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabModalita_primaria ON TabModalita (Codice);
CREATE INDEX IF NOT EXISTS TabModalita_secondaria ON TabModalita (Descrizione);
-- Nations and their currencies. The code-table editor takes the first two
-- columns as code and description, with their declared sizes as widths.
CREATE TABLE IF NOT EXISTS TabNazioni (
    CODICE TEXT(3) COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT(17) COLLATE NOCASE,
    TipoNaz TEXT(1) COLLATE NOCASE,
    CodiceISO TEXT(2) COLLATE NOCASE,
    CodiceISTAT TEXT(3) COLLATE NOCASE,
    GesCmb INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS TabNazioni_primaria ON TabNazioni (CODICE);

-- Good/bad analysis: the split of a "9" product over categories, and the
-- client's bank remittances with their causal signs (read only).
CREATE TABLE IF NOT EXISTS TabCategorie (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    BuoniCattivi TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS TabMultiPartner (
    MpProdotto TEXT COLLATE NOCASE,
    MpCategoria TEXT COLLATE NOCASE,
    MpPercentuale REAL
);
CREATE INDEX IF NOT EXISTS TabMultiPartner_PerProdotto ON TabMultiPartner (MpProdotto);
CREATE TABLE IF NOT EXISTS Distinte04 (
    dstPrg INTEGER,
    dstCliente INTEGER,
    dstData REAL,
    dstImporto REAL,
    dstMoneta TEXT COLLATE NOCASE,
    dstCausale TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS Distinte04_PerCliente ON Distinte04 (dstCliente, dstData);
CREATE TABLE IF NOT EXISTS DistCausali (
    Codice TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Segno TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS DistCausali_primaria ON DistCausali (Codice);

-- The split of a product keeps one row per category: rows that repeat a
-- product and category in older files are merged into the first (their
-- percentages added, as the valuation already counted them) before the key
-- is declared.
UPDATE TabMultiPartner SET MpPercentuale = (SELECT SUM(t.MpPercentuale) FROM TabMultiPartner t WHERE t.MpProdotto IS TabMultiPartner.MpProdotto AND t.MpCategoria IS TabMultiPartner.MpCategoria) WHERE rowid IN (SELECT MIN(rowid) FROM TabMultiPartner GROUP BY MpProdotto, MpCategoria HAVING COUNT(*) > 1);
DELETE FROM TabMultiPartner WHERE rowid NOT IN (SELECT MIN(rowid) FROM TabMultiPartner GROUP BY MpProdotto, MpCategoria);
CREATE UNIQUE INDEX IF NOT EXISTS TabMultiPartner_primaria ON TabMultiPartner (MpProdotto, MpCategoria);
-- @seed: standard rows, written only into a new file.
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('F', 'FONDO', '0', 10);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('T', 'TITOLI', '1', 6);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('P', 'PENSIONI', '2', 1);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('R', 'RENDIPAC', '3', 7);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('C', 'CONTI CORRENTE', '4', 4);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('S', 'SICAV', '5', 5);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('Z', 'POLIZZE VITA', '6', 2);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('A', 'ASSICURAZIONI', '7', 3);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('X', 'RISORSE ESTERNE', '8', 8);
INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('Y', 'A SOLI SALDI', '9', 8);
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('0', 'DA ESCLUDERE', '0');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('1', 'Redd.Fisso: Breve', '1');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('2', 'Redd.Fisso: Medio', '1');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('3', 'Redd.Fisso: Lungo', '1');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('4', 'Redd.Var.: G.P.F.', '2');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('5', 'Redd.Var.: Azionario', '2');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('6', 'Redd.Var.: G.P.M.', '2');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('7', 'Polizze', '3');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('8', 'Fondi Pensione', '3');
INSERT INTO TabBuoCat (Codice, Descrizione, Totalizzatore) VALUES ('9', 'Ripartito', '9');

-- Valuation and movement copy: the mandates a client really holds under
-- another holder are found by CoIntestato.
CREATE INDEX IF NOT EXISTS Cointestatari_PerIntestato ON Cointestatari (CoIntestato);

-- Accumulation plans of a mandate (the situation marks the mandate "p").
CREATE TABLE IF NOT EXISTS MandatiPac (
    PacMandato TEXT COLLATE NOCASE,
    PacIndice INTEGER,
    PacTipo INTEGER,
    PacRata REAL,
    PacPeriodo REAL,
    PacTipoPer INTEGER,
    PacData INTEGER
);
CREATE INDEX IF NOT EXISTS MandatiPac_PacMandato ON MandatiPac (PacMandato);
CREATE UNIQUE INDEX IF NOT EXISTS MandatiPac_primaria ON MandatiPac (PacMandato, PacIndice);
-- Types of the periodic withdrawals of a plan (PacTipo holds the code).
CREATE TABLE IF NOT EXISTS TabTipiPac (
    Codice INTEGER,
    Descrizione TEXT(18) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabTipiPac_primaria ON TabTipiPac (Codice);

-- Client teams: the members of each team (the situation values them together).
CREATE TABLE IF NOT EXISTS Squadre (
    Squadra INTEGER,
    Cliente INTEGER
);
CREATE INDEX IF NOT EXISTS Squadre_PerSquadra ON Squadre (Squadra);
-- Clients matched for visits: one row per client of a matching number.
CREATE TABLE IF NOT EXISTS AbbVisite (
    Abbinamento INTEGER,
    AbbCliente INTEGER
);
CREATE INDEX IF NOT EXISTS AbbVisite_PerAbbinamento ON AbbVisite (Abbinamento);

-- Client classifications: activities, references, relations, recognitions.
CREATE TABLE IF NOT EXISTS TabCliAttivita (
    Codice TEXT(3) COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabCliAttivita_primaria ON TabCliAttivita (Codice);
CREATE INDEX IF NOT EXISTS TabCliAttivita_secondaria ON TabCliAttivita (Descrizione);
CREATE TABLE IF NOT EXISTS TabCliReferenze (
    Codice TEXT(3) COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabCliReferenze_primaria ON TabCliReferenze (Codice);
CREATE INDEX IF NOT EXISTS TabCliReferenze_secondaria ON TabCliReferenze (Descrizione);
CREATE TABLE IF NOT EXISTS TabCliRelazioni (
    Codice TEXT(3) COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabCliRelazioni_primaria ON TabCliRelazioni (Codice);
CREATE INDEX IF NOT EXISTS TabCliRelazioni_secondaria ON TabCliRelazioni (Descrizione);
CREATE TABLE IF NOT EXISTS TabCliRiconoscimenti (
    Codice TEXT(3) COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabCliRiconoscimenti_primaria ON TabCliRiconoscimenti (Codice);
CREATE INDEX IF NOT EXISTS TabCliRiconoscimenti_secondaria ON TabCliRiconoscimenti (Descrizione);

-- One-field code tables of the client editors: kinds of phone/fax number
-- and kinds of link between clients.
CREATE TABLE IF NOT EXISTS TipiTelefono (
    Codice TEXT(10) COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS TipiTelefono_primaria ON TipiTelefono (Codice);
CREATE TABLE IF NOT EXISTS TipiCollegati (
    Codice TEXT(10) COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS TipiCollegati_primaria ON TipiCollegati (Codice);


-- Named column layouts of a grid (LyElenco: the grid's list key, "Sitxcli"
-- for the client situation): the two-digit column codes and the number of
-- fixed leading columns.
CREATE TABLE IF NOT EXISTS Layout (
    LyElenco TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    LyNome TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    LyCampi TEXT(52) COLLATE NOCASE,
    Lycolfix INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS Layout_primaria ON Layout (LyElenco, LyNome);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0084', 8, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0083', 9, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0082', 10, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0072', 11, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0073', 12, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0071', 13, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0079', 14, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0074', 15, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0067', 18, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0069', 19, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0068', 20, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0034', 21, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0078', 22, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0064', 25, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0035', 26, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0037', 29, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0066', 30, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0077', 31, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0033', 33, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0076', 34, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0063', 36, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0087', 37, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0085', 38, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0038', 40, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0039', 41, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0086', 42, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0036', 43, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0032', 45, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0031', 46, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0029', 47, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0030', 48, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0040', 50, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0041', 51, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0042', 52, 26);
INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('0043', 53, 26);
-- Client codes marked as newly created by another program; the client
-- editors remove a client's row when they save or delete it.
CREATE TABLE IF NOT EXISTS ClientiNew (
    CliCodice INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS ClientiNew_primaria ON ClientiNew (CliCodice);
-- Appointment states: Tipo "S"/"A" open, "C" closed; the row "#" marks an
-- appointment cut for moving and is never offered for choice.
CREATE TABLE IF NOT EXISTS tabStatiApp (
    Codice TEXT(1) COLLATE NOCASE NOT NULL DEFAULT ' ',
    Descrizione TEXT(20) COLLATE NOCASE,
    Colore INTEGER DEFAULT 0,
    Tipo TEXT(1) COLLATE NOCASE DEFAULT ' '
);
CREATE UNIQUE INDEX IF NOT EXISTS tabStatiApp_primaria ON tabStatiApp (Codice);
-- Italian towns: one row per town and postal code, with province, telephone
-- prefix and region code; the town picker and the towns editor.
CREATE TABLE IF NOT EXISTS LOCALITA (
    LocLocalita TEXT(50) COLLATE NOCASE NOT NULL DEFAULT '',
    LocCAP TEXT(5) COLLATE NOCASE NOT NULL DEFAULT '',
    LocProvincia TEXT(2) COLLATE NOCASE,
    LocPrefisso TEXT(5) COLLATE NOCASE,
    LocRegione TEXT(3) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS LOCALITA_primaria ON LOCALITA (LocLocalita, LocCAP);
-- Provinces, for the province boxes of the client and town editors.
CREATE TABLE IF NOT EXISTS TabProvincie (
    Codice TEXT(3) COLLATE NOCASE NOT NULL DEFAULT '',
    Descrizione TEXT(30) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabProvincie_primaria ON TabProvincie (Codice);
CREATE INDEX IF NOT EXISTS TabProvincie_secondaria ON TabProvincie (Descrizione);
-- Saved layouts of the appointment list: the visible grid columns 0-16
-- ("1" shown) and the kinds of rows listed (four boxes, "2" greyed).
CREATE TABLE IF NOT EXISTS TabEspApp (
    Codice TEXT(30) COLLATE NOCASE NOT NULL DEFAULT '',
    Colonne TEXT(17) COLLATE NOCASE,
    Quali TEXT(4) COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS TabEspApp_primaria ON TabEspApp (Codice);

-- ---- Pension options of the pension-fund mandates ----
-- The eight figures the adviser types for a pension mandate: annuity for
-- the whole amount, 1/3, 1/2 and 2/3 (1-4), capital in the same order (5-8).
CREATE TABLE IF NOT EXISTS FondiPensione (
    FpMandato TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    FpImporto1 REAL,
    FpImporto2 REAL,
    FpImporto3 REAL,
    FpImporto4 REAL,
    FpImporto5 REAL,
    FpImporto6 REAL,
    FpImporto7 REAL,
    FpImporto8 REAL
);
CREATE UNIQUE INDEX IF NOT EXISTS FondiPensione_primaria ON FondiPensione (FpMandato);
-- The investment paths a pension mandate can follow (Mandati.ManPercorso).
CREATE TABLE IF NOT EXISTS Percorsi (
    Codice TEXT(20) COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE UNIQUE INDEX IF NOT EXISTS Percorsi_primaria ON Percorsi (Codice);
-- Contacts of the linked persons (numbers and other values by type of
-- TipiTelefono), and the linked persons by base client and by name.
CREATE TABLE IF NOT EXISTS TabTelColl (
    TelCliente INTEGER NOT NULL DEFAULT 0,
    TelTipo TEXT COLLATE NOCASE,
    TelNumero TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS TabTelColl_PerCliente ON TabTelColl (TelCliente);
CREATE INDEX IF NOT EXISTS CliCollegati_PerBase ON CliCollegati (CliBase);
CREATE INDEX IF NOT EXISTS CliCollegati_PerNome ON CliCollegati (CliRagsoc);
-- The client editor's phone numbers and other contacts by type, and a
-- client's visit pairing and team found by client. The pairing and team
-- windows keep one row per client; the indexes are not unique so that files
-- holding an older duplicate still open.
CREATE TABLE IF NOT EXISTS TabTelefoni (
    TelCliente INTEGER NOT NULL DEFAULT 0,
    TelTipo TEXT COLLATE NOCASE,
    TelNumero TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS TabTelefoni_primaria ON TabTelefoni (TelCliente, TelTipo);
CREATE INDEX IF NOT EXISTS AbbVisite_primaria ON AbbVisite (AbbCliente);
CREATE INDEX IF NOT EXISTS AbbVisite_abbinati ON AbbVisite (Abbinamento, AbbCliente);
CREATE INDEX IF NOT EXISTS Squadre_primaria ON Squadre (Cliente);
