-- Visits database file ("VisiteDV.mdb"): one per operator.

CREATE TABLE IF NOT EXISTS VisiteN (
    VsCliente INTEGER,
    VsData REAL,
    VsSaldo REAL,
    VsVersato REAL,
    VsPrelevato REAL,
    VsTrasferitoP REAL,
    VsTrasferitoN REAL,
    VsPercAss REAL,
    VsPercTir REAL,
    VsDataSaldo REAL,
    VsTipoElenco TEXT COLLATE NOCASE
);
-- A client has at most one visit a day.
CREATE UNIQUE INDEX IF NOT EXISTS VisiteN_primaria ON VisiteN (VsCliente, VsData);
-- The diary: appointments, memos (client 999999999) and periodic-visit
-- templates (ApData the first day of a month in 1900, ApAnno the two-digit
-- year last generated from it). ApDelete "S" marks a deleted row.
CREATE TABLE IF NOT EXISTS Appuntamenti (
    ApCliente INTEGER,
    ApData REAL,
    ApAzione TEXT COLLATE NOCASE,
    ApDelete TEXT COLLATE NOCASE,
    ApNote TEXT COLLATE NOCASE DEFAULT ' ',
    ApStato TEXT(1) COLLATE NOCASE DEFAULT ' ',
    ApCausa TEXT COLLATE NOCASE DEFAULT ' ',
    ApAnno INTEGER DEFAULT 0,
    ApAllarm REAL DEFAULT 0,
    ApDocumento TEXT COLLATE NOCASE DEFAULT ' ',
    ApDurata INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS Appuntamenti_PerCliente ON Appuntamenti (ApCliente, ApData);
-- Not unique: files of older builds may hold the same key twice.
CREATE INDEX IF NOT EXISTS Appuntamenti_primaria ON Appuntamenti (ApCliente, ApData, ApAzione);
CREATE INDEX IF NOT EXISTS Appuntamenti_PerData ON Appuntamenti (ApData);
CREATE INDEX IF NOT EXISTS Appuntamenti_PerAzione ON Appuntamenti (ApAzione);
-- Kinds of intervention on clients: code first, description second.
CREATE TABLE IF NOT EXISTS TabAzioni (
    TbaCodice TEXT(5) COLLATE NOCASE NOT NULL DEFAULT '',
    TbaDescrizione TEXT(25) COLLATE NOCASE,
    TbaColore INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS TabAzioni_primaria ON TabAzioni (TbaCodice);
-- Interventions assigned to a client: AzDelete " " active, "S" deleted.
CREATE TABLE IF NOT EXISTS Azioni (
    AzCliente INTEGER,
    AzCodice TEXT(5) COLLATE NOCASE,
    AzDelete TEXT(1) COLLATE NOCASE DEFAULT ' '
);
CREATE INDEX IF NOT EXISTS Azioni_PerCliente ON Azioni (AzCliente);
-- The list a client-interventions or visit-reasons window is editing.
CREATE TABLE IF NOT EXISTS WkAzioni (
    TbaCodice TEXT(5) COLLATE NOCASE,
    TbaDescrizione TEXT(25) COLLATE NOCASE,
    TbaColore INTEGER
);
