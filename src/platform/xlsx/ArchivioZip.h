#pragma once
// A zip archive held in memory, as the .xlsx workbooks are packed: its
// entries are read, a few replaced or removed, and the archive written out
// again with every other entry's compressed bytes copied as they were.
// Stored and deflated entries only; no encryption, no zip64 (a workbook of
// more than 4 GB).
//
// (Written on zlib rather than on a zip library: the minizip copies bundled
// by the zip libraries export the same C symbols as the one inside
// libxlsxwriter, and the two cannot live in one program.)
#include <QByteArray>
#include <QString>
#include <vector>

namespace vestra {

struct VoceZip {
    QByteArray nome;                  // as stored
    quint16 versioneCreazione = 20, versioneNecessaria = 20, flag = 0, metodo = 8, ora = 0, data = 0;
    quint32 crc = 0, dimensioneCompressa = 0, dimensione = 0;
    quint16 attributiInterni = 0;
    quint32 attributiEsterni = 0;
    QByteArray extraLocale, extraCentrale, commento;
    QByteArray compressi;             // the entry's bytes as stored
};

class ArchivioZip
{
public:
    // False, with the reason, for anything that is not a zip this class reads.
    bool leggi(const QByteArray& archivio, QString* errore);

    const std::vector<VoceZip>& voci() const { return voci_; }
    // The entry of that name, whatever the case; -1 when none.
    int trova(const QString& nome) const;
    // The entry's content, checked against its CRC.
    bool contenuto(int indice, QByteArray& dati, QString* errore) const;
    bool contenuto(const QString& nome, QByteArray& dati, QString* errore) const;
    // New content for an entry, deflated; its name, times and attributes stay.
    bool sostituisci(int indice, const QByteArray& dati, QString* errore);
    void togli(int indice);
    // A new entry at the end, deflated.
    bool aggiungi(const QString& nome, const QByteArray& dati, QString* errore);

    QByteArray scrivi() const;

private:
    std::vector<VoceZip> voci_;
    QByteArray commento_;
};

} // namespace vestra
