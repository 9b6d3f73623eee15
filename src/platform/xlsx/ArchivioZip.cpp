/*
 * Reads a zip archive from a byte array into a list of entries, lets entries be unpacked,
 * replaced, removed or added, and lays the list out as an archive again. Reading starts from the
 * end record, follows the central directory and takes each entry's packed bytes from behind its
 * local header. Those bytes stay packed in voci_ until contenuto inflates them, and scrivi copies
 * them out unchanged. Calls that can fail return false through zipErrore, with a reason when the
 * caller gave a place for it.
 */
#include "platform/xlsx/ArchivioZip.h"

#include <QDateTime>

#include <zlib.h>

namespace vestra {

namespace {

constexpr quint32 kFirmaLocale = 0x04034b50;
constexpr quint32 kFirmaCentrale = 0x02014b50;
constexpr quint32 kFirmaFine = 0x06054b50;
// An entry is never inflated beyond this: a damaged or hostile size field
// must not take the memory of the machine.
constexpr quint32 kMassimoContenuto = 1024u * 1024u * 1024u;

// Zip numbers are stored low byte first. The cast to quint8 comes before the shift because a
// signed char of 0x80 or more would spread its sign over the high byte. The caller must have
// checked that i + 1 is inside the array.
quint16 zipU16(const QByteArray& b, qsizetype i)
{
    return quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8));
}

quint32 zipU32(const QByteArray& b, qsizetype i)
{
    return quint32(zipU16(b, i)) | (quint32(zipU16(b, i + 2)) << 16);
}

void zipMetti16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void zipMetti32(QByteArray& b, quint32 v)
{
    zipMetti16(b, quint16(v & 0xffff));
    zipMetti16(b, quint16(v >> 16));
}

bool zipErrore(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
    return false;
}

quint32 zipCrc(const QByteArray& dati)
{
    uLong c = crc32(0L, Z_NULL, 0);
    qsizetype fatto = 0;
    while (fatto < dati.size()) {
        // zlib takes the length as a 32-bit uInt, so longer data is summed in pieces of at most 1
        // GB, each call carrying on from the last checksum.
        const uInt pezzo = uInt(std::min<qsizetype>(dati.size() - fatto, 1 << 30));
        c = crc32(c, reinterpret_cast<const Bytef*>(dati.constData() + fatto), pezzo);
        fatto += pezzo;
    }
    return quint32(c);
}

} // namespace

// Replaces what the object held. The entries count only when the result is true: a failure part
// way leaves those read so far in the list.
bool ArchivioZip::leggi(const QByteArray& a, QString* errore)
{
    voci_.clear();
    commento_.clear();
    // The end record is in the last 22 bytes plus at most 64 KB of comment.
    qsizetype fine = -1;
    // The search runs backwards, so the signature nearest the end wins. With fewer than 22 bytes
    // the start is negative, the loop does not run and the data is refused.
    for (qsizetype i = a.size() - 22; i >= 0 && i >= a.size() - 22 - 65535; --i)
        if (zipU32(a, i) == kFirmaFine) {
            fine = i;
            break;
        }
    if (fine < 0)
        return zipErrore(errore, QStringLiteral("non è un archivio zip"));
    const quint16 numero = zipU16(a, fine + 10);
    const quint32 dimensioneElenco = zipU32(a, fine + 12);
    const quint32 inizioElenco = zipU32(a, fine + 16);
    const quint16 lunghezzaCommento = zipU16(a, fine + 20);
    // These all-ones values are how a zip64 archive says that the real number is kept elsewhere.
    if (numero == 0xffff || inizioElenco == 0xffffffffu)
        return zipErrore(errore, QStringLiteral("archivio zip64 non gestito"));
    if (zipU16(a, fine + 4) != 0 || zipU16(a, fine + 6) != 0 || zipU16(a, fine + 8) != numero)
        return zipErrore(errore, QStringLiteral("archivio zip su più parti non gestito"));
    // The sums are made in qsizetype because two 32-bit fields added in 32 bits could wrap round
    // and pass the test.
    if (qsizetype(inizioElenco) + qsizetype(dimensioneElenco) > fine || fine + 22 + lunghezzaCommento > a.size())
        return zipErrore(errore, QStringLiteral("archivio zip danneggiato"));
    commento_ = a.mid(fine + 22, lunghezzaCommento);

    qsizetype p = inizioElenco;
    for (int k = 0; k < numero; ++k) {
        // A directory record has 46 fixed bytes before its name; they must lie before the end
        // record for the reads below to stay inside the array.
        if (p + 46 > fine || zipU32(a, p) != kFirmaCentrale)
            return zipErrore(errore, QStringLiteral("archivio zip danneggiato"));
        VoceZip v;
        v.versioneCreazione = zipU16(a, p + 4);
        v.versioneNecessaria = zipU16(a, p + 6);
        v.flag = zipU16(a, p + 8);
        v.metodo = zipU16(a, p + 10);
        v.ora = zipU16(a, p + 12);
        v.data = zipU16(a, p + 14);
        v.crc = zipU32(a, p + 16);
        v.dimensioneCompressa = zipU32(a, p + 20);
        v.dimensione = zipU32(a, p + 24);
        const quint16 n = zipU16(a, p + 28), e = zipU16(a, p + 30), c = zipU16(a, p + 32);
        v.attributiInterni = zipU16(a, p + 36);
        v.attributiEsterni = zipU32(a, p + 38);
        const quint32 locale = zipU32(a, p + 42);
        if (p + 46 + n + e + c > fine)
            return zipErrore(errore, QStringLiteral("archivio zip danneggiato"));
        v.nome = a.mid(p + 46, n);
        v.extraCentrale = a.mid(p + 46 + n, e);
        v.commento = a.mid(p + 46 + n + e, c);
        p += 46 + n + e + c;
        if (v.flag & 0x0001)
            return zipErrore(errore, QStringLiteral("archivio zip cifrato: ") + QString::fromUtf8(v.nome));
        if (v.dimensioneCompressa == 0xffffffffu || v.dimensione == 0xffffffffu || locale == 0xffffffffu)
            return zipErrore(errore, QStringLiteral("archivio zip64 non gestito"));
        if (qsizetype(locale) + 30 > a.size() || zipU32(a, locale) != kFirmaLocale)
            return zipErrore(errore, QStringLiteral("archivio zip danneggiato"));
        // The lengths of the name and the extra field are read again here because the local header
        // may carry others than the directory does. The packed size is the directory's, since a
        // local header may leave it at zero when a descriptor follows the data.
        const quint16 nl = zipU16(a, locale + 26), el = zipU16(a, locale + 28);
        const qsizetype dati = qsizetype(locale) + 30 + nl + el;
        if (dati + qsizetype(v.dimensioneCompressa) > a.size())
            return zipErrore(errore, QStringLiteral("archivio zip danneggiato"));
        v.extraLocale = a.mid(locale + 30 + nl, el);
        v.compressi = a.mid(dati, v.dimensioneCompressa);
        voci_.push_back(std::move(v));
    }
    return true;
}

// The first match wins when two names differ only in case. The index holds until togli removes an
// entry before it.
int ArchivioZip::trova(const QString& nome) const
{
    for (size_t i = 0; i < voci_.size(); ++i)
        if (QString::fromUtf8(voci_[i].nome).compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool ArchivioZip::contenuto(const QString& nome, QByteArray& dati, QString* errore) const
{
    const int i = trova(nome);
    if (i < 0)
        return zipErrore(errore, QStringLiteral("manca la parte ") + nome);
    return contenuto(i, dati, errore);
}

// The index must be a valid one, as trova gives it. After a failure dati may already have been
// overwritten, so it is to be used only on true.
bool ArchivioZip::contenuto(int indice, QByteArray& dati, QString* errore) const
{
    const VoceZip& v = voci_[size_t(indice)];
    const QString nome = QString::fromUtf8(v.nome);
    if (v.dimensione > kMassimoContenuto)
        return zipErrore(errore, QStringLiteral("parte troppo grande: ") + nome);
    if (v.metodo == 0) {
        dati = v.compressi;
    } else if (v.metodo == Z_DEFLATED) {
        dati = QByteArray(qsizetype(v.dimensione), Qt::Uninitialized);
        z_stream z{};
        // Negative window bits ask for a bare deflate stream, as zip entries hold it, without
        // zlib's own header and checksum.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return zipErrore(errore, QStringLiteral("decompressione non disponibile"));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(v.compressi.constData()));
        z.avail_in = uInt(v.compressi.size());
        z.next_out = reinterpret_cast<Bytef*>(dati.data());
        z.avail_out = uInt(dati.size());
        // The output has exactly the declared size and one call must finish the stream. More
        // content than declared runs out of room and never reaches Z_STREAM_END; less shows in the
        // total, so both are refused.
        const int r = inflate(&z, Z_FINISH);
        const uLong uscita = z.total_out;
        inflateEnd(&z);
        if (r != Z_STREAM_END || uscita != v.dimensione)
            return zipErrore(errore, QStringLiteral("parte danneggiata: ") + nome);
    } else {
        return zipErrore(errore, QStringLiteral("compressione non gestita: ") + nome);
    }
    if (zipCrc(dati) != v.crc)
        return zipErrore(errore, QStringLiteral("parte danneggiata: ") + nome);
    return true;
}

bool ArchivioZip::sostituisci(int indice, const QByteArray& dati, QString* errore)
{
    // The limit also keeps the length within zlib's uInt and the 32-bit size fields.
    if (quint64(dati.size()) > kMassimoContenuto)
        return zipErrore(errore, QStringLiteral("parte troppo grande"));
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return zipErrore(errore, QStringLiteral("compressione non disponibile"));
    // deflateBound gives room for the worst case, so that a single call with Z_FINISH is enough.
    QByteArray compressi(qsizetype(deflateBound(&z, uLong(dati.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.constData()));
    z.avail_in = uInt(dati.size());
    z.next_out = reinterpret_cast<Bytef*>(compressi.data());
    z.avail_out = uInt(compressi.size());
    const int r = deflate(&z, Z_FINISH);
    const uLong uscita = z.total_out;
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        return zipErrore(errore, QStringLiteral("compressione non riuscita"));
    compressi.truncate(qsizetype(uscita));

    // The entry is touched only from here on: a failed compression leaves it as it was.
    VoceZip& v = voci_[size_t(indice)];
    v.metodo = Z_DEFLATED;
    v.versioneNecessaria = std::max<quint16>(v.versioneNecessaria, 20);
    v.flag &= quint16(~0x0006);   // the old level bits
    v.crc = zipCrc(dati);
    v.dimensione = quint32(dati.size());
    v.dimensioneCompressa = quint32(compressi.size());
    v.compressi = compressi;
    return true;
}

// The entries behind the removed one move down by one, so indices found earlier for them must be
// looked up again.
void ArchivioZip::togli(int indice) { voci_.erase(voci_.begin() + indice); }

// The entry is appended first so that sostituisci can fill it by index, and taken off again if
// that fails. Names are not compared with those already there.
bool ArchivioZip::aggiungi(const QString& nome, const QByteArray& dati, QString* errore)
{
    VoceZip v;
    v.nome = nome.toUtf8();
    const QDateTime ora = QDateTime::currentDateTime();
    // The DOS date packs the years since 1980, the month and the day: 15/03/2024 is 44 * 512 + 3 *
    // 32 + 15 = 22639. Seconds are halved because the time has only five bits for them.
    v.data = quint16(((std::max(ora.date().year(), 1980) - 1980) << 9) | (ora.date().month() << 5) | ora.date().day());
    v.ora = quint16((ora.time().hour() << 11) | (ora.time().minute() << 5) | (ora.time().second() / 2));
    voci_.push_back(v);
    if (!sostituisci(int(voci_.size()) - 1, dati, errore)) {
        voci_.pop_back();
        return false;
    }
    return true;
}

namespace {

// The fields the local header and the central directory share, from the
// flags to the length of the name.
void zipMettiComuni(QByteArray& out, const VoceZip& v, quint16 flag)
{
    zipMetti16(out, flag);
    zipMetti16(out, v.metodo);
    zipMetti16(out, v.ora);
    zipMetti16(out, v.data);
    zipMetti32(out, v.crc);
    zipMetti32(out, v.dimensioneCompressa);
    zipMetti32(out, v.dimensione);
    zipMetti16(out, quint16(v.nome.size()));
}

} // namespace

// Packed data and directory grow side by side in one pass, because each directory record needs the
// offset at which its local header was written. The directory then follows the last entry.
QByteArray ArchivioZip::scrivi() const
{
    QByteArray out;
    QByteArray elenco;
    for (const VoceZip& v : voci_) {
        // Sizes and CRC go in the local header: no data descriptor after the bytes.
        const quint16 flag = quint16(v.flag & ~0x0008);
        const quint32 posizione = quint32(out.size());
        zipMetti32(out, kFirmaLocale);
        zipMetti16(out, v.versioneNecessaria);
        zipMettiComuni(out, v, flag);
        zipMetti16(out, quint16(v.extraLocale.size()));
        out += v.nome;
        out += v.extraLocale;
        out += v.compressi;

        zipMetti32(elenco, kFirmaCentrale);
        zipMetti16(elenco, v.versioneCreazione);
        zipMetti16(elenco, v.versioneNecessaria);
        zipMettiComuni(elenco, v, flag);
        zipMetti16(elenco, quint16(v.extraCentrale.size()));
        zipMetti16(elenco, quint16(v.commento.size()));
        zipMetti16(elenco, 0);
        zipMetti16(elenco, v.attributiInterni);
        zipMetti32(elenco, v.attributiEsterni);
        zipMetti32(elenco, posizione);
        elenco += v.nome;
        elenco += v.extraCentrale;
        elenco += v.commento;
    }
    // Taken before the directory is appended: the end record names this offset, and leggi starts
    // from it.
    const quint32 inizio = quint32(out.size());
    out += elenco;
    zipMetti32(out, kFirmaFine);
    zipMetti16(out, 0);
    zipMetti16(out, 0);
    zipMetti16(out, quint16(voci_.size()));
    zipMetti16(out, quint16(voci_.size()));
    zipMetti32(out, quint32(elenco.size()));
    zipMetti32(out, inizio);
    zipMetti16(out, quint16(commento_.size()));
    out += commento_;
    return out;
}

} // namespace vestra
