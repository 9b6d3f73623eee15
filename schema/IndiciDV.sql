-- Unit-value database file ("IndiciDV.mdb"): one for all operators.

CREATE TABLE IF NOT EXISTS Indici (
    IndProdotto TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    IndData REAL NOT NULL DEFAULT 0,
    IndValoreMon REAL,
    IndValore REAL,
    IndMoneta TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS Indici_primaria ON Indici (IndProdotto, IndData);
CREATE INDEX IF NOT EXISTS Indici_perdata ON Indici (IndData, IndProdotto);
