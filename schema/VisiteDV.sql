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
CREATE INDEX IF NOT EXISTS VisiteN_PerCliente ON VisiteN (VsCliente, VsData);
CREATE TABLE IF NOT EXISTS Appuntamenti (
    ApCliente INTEGER,
    ApData REAL,
    ApAzione TEXT COLLATE NOCASE,
    ApDelete TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS Appuntamenti_PerCliente ON Appuntamenti (ApCliente, ApData);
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
