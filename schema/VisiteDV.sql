-- Visits database file ("VisiteDV.mdb"): one per operator.

CREATE TABLE IF NOT EXISTS VisiteN (
    VsCliente INTEGER,
    VsData REAL
);
CREATE INDEX IF NOT EXISTS VisiteN_PerCliente ON VisiteN (VsCliente, VsData);
CREATE TABLE IF NOT EXISTS Appuntamenti (
    ApCliente INTEGER,
    ApData REAL,
    ApAzione TEXT COLLATE NOCASE,
    ApDelete TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS Appuntamenti_PerCliente ON Appuntamenti (ApCliente, ApData);
