/*
 * Writes cell values into an existing .xlsx workbook, lists its sheets, or builds an empty
 * workbook. Writing checks the cells, finds each sheet's entry through the package relationships
 * and settles every text's place in the shared string table before a sheet is touched, since cells
 * hold only that place. The sheets are then copied token by token with the cells merged in, the
 * workbook is marked for recalculation, new texts are appended and, if a formula was replaced, the
 * calculation chain is removed. All this happens in the archive in memory; the destination is
 * written last.
 */
#include "platform/xlsx/CelleXlsx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <climits>
#include <cmath>
#include <map>

#include "platform/xlsx/ArchivioZip.h"

namespace vestra {

namespace {

using RigheXlsx = std::map<int, std::map<int, const CellaXlsx*>>;

// What a local name is once its prefix is gone (the sheet is read without
// namespace processing, so that it is written back with its own prefixes).
QStringView xlsxLocale(QStringView qualificato)
{
    const qsizetype i = qualificato.lastIndexOf(QLatin1Char(':'));
    return i < 0 ? qualificato : qualificato.mid(i + 1);
}

// The colon stays in the result, so that it can be put straight before a local name: "x:row" gives
// "x:" and "row" gives an empty text.
QString xlsxPrefisso(QStringView qualificato)
{
    const qsizetype i = qualificato.lastIndexOf(QLatin1Char(':'));
    return i < 0 ? QString() : qualificato.left(i + 1).toString();
}

// Column letters have no zero digit, hence n - 1 at each step. For 28, 27 % 26 = 1 gives "B" and
// 27 / 26 = 1 gives "A" before it: "AB". A column below 1 gives an empty text.
QString xlsxColonna(int colonna)
{
    QString s;
    for (int n = colonna; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

QString xlsxRiferimento(int riga, int colonna) { return xlsxColonna(colonna) + QString::number(riga); }

// "AB12" -> row 12, column 28; false for anything else.
bool xlsxLeggiRiferimento(QStringView ref, int& riga, int& colonna)
{
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && ((ref[i] >= u'A' && ref[i] <= u'Z') || (ref[i] >= u'a' && ref[i] <= u'z'))) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        // 16384 is the last column of a sheet. Testing inside the loop also keeps a long run of
        // letters from overflowing c.
        if (c > 16384)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1)
        return false;
    // The outputs are set only on success. celleConFormula counts on this: after an unreadable
    // reference its own default column is still there.
    riga = r;
    colonna = c;
    return true;
}

// Characters XML 1.0 cannot hold are left out of a text.
QString xlsxTestoValido(const QString& s)
{
    QString t;
    t.reserve(s.size());
    for (QChar ch : s)
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r')
            t += ch;
    return t;
}

// The shortest text that gives the number back.
QString xlsxNumero(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// The reason for a failure is dropped: callers see a missing entry and a damaged one alike, and
// give their own message.
bool xlsxLeggiVoce(const ArchivioZip& zip, const QString& nome, QByteArray& dati)
{
    return zip.contenuto(nome, dati, nullptr);
}

// The entry a relationship points to, from the folder of the entry that owns it.
QString xlsxDestinazione(const QString& cartella, const QString& target)
{
    // A target with a leading slash starts from the package root, and entry names carry no such
    // slash. Others start from the owner's folder: "xl" and "worksheets/sheet1.xml" give
    // "xl/worksheets/sheet1.xml", and cleanPath resolves "..".
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(cartella.isEmpty() ? target : cartella + QLatin1Char('/') + target);
}

QString xlsxCartella(const QString& parte)
{
    const qsizetype i = parte.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : parte.left(i);
}

// The relationships of an entry lie in a _rels folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels".
QString xlsxRelazioni(const QString& parte)
{
    const QString cartella = xlsxCartella(parte);
    const QString nome = parte.mid(cartella.isEmpty() ? 0 : cartella.size() + 1);
    return (cartella.isEmpty() ? QString() : cartella + QLatin1Char('/')) + QStringLiteral("_rels/") + nome
        + QStringLiteral(".rels");
}

struct RelazioneXlsx {
    QString id, tipo, target;
};

// An external relationship keeps its id, which must still count as taken when a new one is chosen,
// but its type is left empty so that no search by type finds it.
std::vector<RelazioneXlsx> xlsxLeggiRelazioni(const QByteArray& xml)
{
    std::vector<RelazioneXlsx> r;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = x.attributes();
            // An external target names no entry of the package.
            r.push_back({a.value(QLatin1String("Id")).toString(),
                         a.value(QLatin1String("TargetMode")) == QLatin1String("External")
                             ? QString()
                             : a.value(QLatin1String("Type")).toString(),
                         a.value(QLatin1String("Target")).toString()});
        }
    }
    return r;
}

// The workbook entry, its sheets (name -> entry) and the calculation chain.
struct StrutturaXlsx {
    QString cartellaLavoro;             // e.g. xl/workbook.xml
    QStringList fogli;
    // Runs parallel to fogli: the same index gives a sheet's name and its entry. The entry is
    // empty when the sheet's id has no relationship.
    QStringList partiFogli;
    QString catenaCalcolo;              // xl/calcChain.xml, when there is one
    QString testiCondivisi;             // xl/sharedStrings.xml, when there is one
    QStringList idRelazioni;            // of the workbook's relationships
    // Kept so that a relationship added later has a type of the same family as those already in
    // the workbook.
    QString baseRelazioni;              // what the relationship types start with
    QString spazioNomi;                 // of the workbook's elements
    QString errore;
};

// Goes from the package relationships to the workbook entry, then through the workbook's
// relationships to the sheets. A failure is told by errore not being empty; the other fields may
// then be only partly filled.
StrutturaXlsx xlsxStruttura(const ArchivioZip& zip)
{
    StrutturaXlsx s;
    QByteArray xml;
    if (!xlsxLeggiVoce(zip, QStringLiteral("_rels/.rels"), xml)) {
        s.errore = QStringLiteral("non è una cartella di lavoro .xlsx");
        return s;
    }
    for (const RelazioneXlsx& r : xlsxLeggiRelazioni(xml))
        if (r.tipo.endsWith(QLatin1String("/officeDocument")))
            s.cartellaLavoro = xlsxDestinazione(QString(), r.target);
    if (s.cartellaLavoro.isEmpty() || !xlsxLeggiVoce(zip, s.cartellaLavoro, xml)) {
        s.errore = QStringLiteral("non è una cartella di lavoro .xlsx");
        return s;
    }
    QStringList ids;
    {
        // Namespaces are processed here, unlike in the copies, because they tell the relationship
        // id of a sheet (r:id, whatever its prefix) from an attribute without a namespace.
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && s.spazioNomi.isEmpty())
                s.spazioNomi = x.namespaceUri().toString();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                QString id;
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                        id = a.value().toString();
                s.fogli << x.attributes().value(QLatin1String("name")).toString();
                ids << id;
            }
        }
        if (x.hasError()) {
            s.errore = QStringLiteral("cartella di lavoro illeggibile: ") + x.errorString();
            return s;
        }
    }
    QByteArray rel;
    if (!xlsxLeggiVoce(zip, xlsxRelazioni(s.cartellaLavoro), rel)) {
        s.errore = QStringLiteral("cartella di lavoro senza relazioni");
        return s;
    }
    const QString cartella = xlsxCartella(s.cartellaLavoro);
    const std::vector<RelazioneXlsx> relazioni = xlsxLeggiRelazioni(rel);
    // One entry is appended for each id, found or not, or the places in partiFogli would no longer
    // match those in fogli.
    for (const QString& id : std::as_const(ids)) {
        QString parte;
        for (const RelazioneXlsx& r : relazioni)
            if (r.id == id)
                parte = xlsxDestinazione(cartella, r.target);
        s.partiFogli << parte;
    }
    for (const RelazioneXlsx& r : relazioni) {
        // Only the end of a type is compared, because what comes before it is not the same in
        // every workbook; baseRelazioni takes that part from a worksheet's relationship.
        if (r.tipo.endsWith(QLatin1String("/calcChain")))
            s.catenaCalcolo = xlsxDestinazione(cartella, r.target);
        if (r.tipo.endsWith(QLatin1String("/sharedStrings")))
            s.testiCondivisi = xlsxDestinazione(cartella, r.target);
        s.idRelazioni << r.id;
        if (r.tipo.endsWith(QLatin1String("/worksheet")))
            s.baseRelazioni = r.tipo.chopped(int(QStringLiteral("/worksheet").size()));
    }
    return s;
}

// ---- copying XML -------------------------------------------------------------

// An XML entry copied token by token, read without namespace processing so
// that every element and attribute is written back with its own prefix.
class CopiaXml
{
public:
    explicit CopiaXml(const QByteArray& xml) : x_(xml)
    {
        // With namespace processing off, the xmlns declarations come as ordinary attributes and go
        // out with the others, so the prefixes stay declared where they were.
        x_.setNamespaceProcessing(false);
        buffer_.open(QIODevice::WriteOnly);
        w_.setDevice(&buffer_);
    }
    QByteArray risultato() const { return buffer_.data(); }

    // The token just read, as it is.
    void copia()
    {
        switch (x_.tokenType()) {
        case QXmlStreamReader::StartDocument:
            // The version is empty when the entry has no XML declaration, and then none is added.
            if (!x_.documentVersion().isEmpty())
                w_.writeStartDocument(x_.documentVersion().toString(), x_.isStandaloneDocument());
            break;
        case QXmlStreamReader::EndDocument:
            w_.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement:
            copiaInizio(x_.attributes());
            break;
        case QXmlStreamReader::EndElement:
            w_.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (x_.isCDATA())
                w_.writeCDATA(x_.text().toString());
            else
                w_.writeCharacters(x_.text().toString());
            break;
        case QXmlStreamReader::Comment:
            w_.writeComment(x_.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            w_.writeProcessingInstruction(x_.processingInstructionTarget().toString(),
                                          x_.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EntityReference:
            w_.writeEntityReference(x_.name().toString());
            break;
        default:
            break;
        }
    }
    // The element just started, with other attributes.
    void copiaInizio(const QXmlStreamAttributes& attributi)
    {
        w_.writeStartElement(x_.qualifiedName().toString());
        w_.writeAttributes(attributi);
    }
    // What the element just started holds, and its end (its start is written).
    bool copiaResto() { return finoAllaFine(true); }
    // The element just started, with everything in it.
    bool copiaSottoalbero()
    {
        copia();
        return copiaResto();
    }
    // Passes over the element just started.
    void salta() { finoAllaFine(false); }
    // Reads to the end of the element just started, copying what it reads
    // or not.
    bool finoAllaFine(bool copiando)
    {
        // The count starts at 1 for the element already open. Its own end brings it to 0 and is
        // still copied, because copia comes after the count. A reading error makes atEnd true, so
        // the loop ends there too and the result is false.
        int profondita = 1;
        while (profondita > 0 && !x_.atEnd()) {
            x_.readNext();
            if (x_.isStartElement())
                ++profondita;
            else if (x_.isEndElement())
                --profondita;
            if (copiando)
                copia();
        }
        return !x_.hasError();
    }

    QXmlStreamReader x_;
    QBuffer buffer_;
    QXmlStreamWriter w_;
};

// ---- the sheet --------------------------------------------------------------

class RiscritturaFoglio : private CopiaXml
{
public:
    // risultati: the formulas' results to store, only at cells that hold a
    // formula (celleConFormula).
    RiscritturaFoglio(const QByteArray& xml, const RigheXlsx& righe, const RigheXlsx& risultati,
                      const QHash<QString, int>& testi)
        : CopiaXml(xml), righe_(righe), risultati_(risultati), testi_(testi)
    {
    }

    bool esegui();
    using CopiaXml::risultato;
    QString errore() const { return errore_; }
    bool formulaSostituita() const { return formulaSostituita_; }

private:
    bool saltaCella(QString& stile);
    bool copiaRisultato(int riga, int colonna, const CellaXlsx& c);
    void scriviCella(int riga, int colonna, const CellaXlsx& c, const QString& stile);
    void scriviRiga(int riga, const std::map<int, const CellaXlsx*>& celle);
    void scriviRigheFinoA(int limite);
    bool riga();
    QString dimensione(QStringView ref) const;

    // The three tables belong to the caller and must outlive this object, as must the cells that
    // the maps point to.
    const RigheXlsx& righe_;
    const RigheXlsx& risultati_;
    const QHash<QString, int>& testi_;   // text -> its place in the shared string table
    // The first new row not yet written. It only moves forward, and esegui sets it before the
    // other methods use it.
    RigheXlsx::const_iterator prossima_;
    QString prefisso_;                   // of the sheet's elements
    // The number of the last row read; a row without its own number takes the next one.
    int ultimaRiga_ = 0;
    // Set as soon as a formula is dropped: the caller then has to remove the calculation chain.
    bool formulaSostituita_ = false;
    QString errore_;
};

// Passes over the cell element just started; its style is kept for the new
// content. A formula that other cells share from here, or an array formula,
// cannot be dropped without breaking them.
bool RiscritturaFoglio::saltaCella(QString& stile)
{
    // Style and reference are read before moving on, since the reader's attributes belong to the
    // current token only.
    stile = x_.attributes().value(QLatin1String("s")).toString();
    const QString ref = x_.attributes().value(QLatin1String("r")).toString();
    int profondita = 1;
    while (profondita > 0 && !x_.atEnd()) {
        x_.readNext();
        if (x_.isStartElement()) {
            ++profondita;
            if (profondita == 2 && xlsxLocale(x_.qualifiedName()) == QLatin1String("f")) {
                formulaSostituita_ = true;
                const QXmlStreamAttributes a = x_.attributes();
                const QStringView t = a.value(QLatin1String("t"));
                // In a group of shared formulas the cell with "ref" holds the text the others
                // depend on. A cell that only names its group has no "ref" and can be replaced.
                if (t == QLatin1String("array") || (t == QLatin1String("shared") && a.hasAttribute(QLatin1String("ref")))) {
                    errore_ = QStringLiteral("la cella ") + ref
                        + QStringLiteral(" contiene una formula usata da altre celle e non può essere sostituita");
                    return false;
                }
            }
        } else if (x_.isEndElement()) {
            --profondita;
        }
    }
    return !x_.hasError();
}

// The formula cell element just started, with the result given in place of
// the one it stored: its formula, style and everything else as they are.
bool RiscritturaFoglio::copiaRisultato(int riga, int colonna, const CellaXlsx& c)
{
    // The old type described the old result and is left out: a cell that held an error or a truth
    // value must not keep that type over a number.
    QXmlStreamAttributes a;
    for (const QXmlStreamAttribute& v : x_.attributes())
        if (v.qualifiedName() != QLatin1String("t"))
            a.append(v);
    if (!a.hasAttribute(QLatin1String("r")))
        a.prepend(QXmlStreamAttribute(QStringLiteral("r"), xlsxRiferimento(riga, colonna)));
    // A text result is held in the cell itself; a number needs no type.
    if (c.testo)
        a.append(QStringLiteral("t"), QStringLiteral("str"));
    copiaInizio(a);
    while (!x_.atEnd()) {
        x_.readNext();
        if (x_.isEndElement()) {
            w_.writeEndElement();
            return !x_.hasError();
        }
        if (!x_.isStartElement()) {
            copia();
            continue;
        }
        const QStringView nome = xlsxLocale(x_.qualifiedName());
        if (nome == QLatin1String("v")) {
            // The stored result is passed over, so that the cell does not keep it beside the new
            // one.
            salta();
            continue;
        }
        if (!copiaSottoalbero())
            return false;
        if (nome == QLatin1String("f"))
            w_.writeTextElement(prefisso_ + QStringLiteral("v"), c.testo ? xlsxTestoValido(c.stringa) : xlsxNumero(c.numero));
    }
    return !x_.hasError();
}

// A text is written as its place in the shared string table, so xlsxPreparaTesti must have seen it
// first. The lookup cleans the text with xlsxTestoValido as it was cleaned there; a text cleaned
// otherwise would not be found and would get 0, the place of the first text.
void RiscritturaFoglio::scriviCella(int riga, int colonna, const CellaXlsx& c, const QString& stile)
{
    w_.writeStartElement(prefisso_ + QStringLiteral("c"));
    w_.writeAttribute(QStringLiteral("r"), xlsxRiferimento(riga, colonna));
    if (!stile.isEmpty())
        w_.writeAttribute(QStringLiteral("s"), stile);
    if (c.testo)
        w_.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
    w_.writeTextElement(prefisso_ + QStringLiteral("v"),
                        c.testo ? QString::number(testi_.value(xlsxTestoValido(c.stringa))) : xlsxNumero(c.numero));
    w_.writeEndElement();
}

void RiscritturaFoglio::scriviRiga(int riga, const std::map<int, const CellaXlsx*>& celle)
{
    w_.writeStartElement(prefisso_ + QStringLiteral("row"));
    w_.writeAttribute(QStringLiteral("r"), QString::number(riga));
    for (const auto& [colonna, c] : celle)
        scriviCella(riga, colonna, *c, QString());
    w_.writeEndElement();
}

// The new rows that come before row limite (all of them with INT_MAX).
void RiscritturaFoglio::scriviRigheFinoA(int limite)
{
    // The test is strict: a new row with the number limite is left for riga to merge with the one
    // in the sheet.
    while (prossima_ != righe_.end() && prossima_->first < limite) {
        scriviRiga(prossima_->first, prossima_->second);
        ++prossima_;
    }
}

// A row element just started: the new rows before it, then the row itself
// with the new cells merged in column order.
bool RiscritturaFoglio::riga()
{
    QXmlStreamAttributes attributi = x_.attributes();
    int numero = ultimaRiga_ + 1;
    if (attributi.hasAttribute(QLatin1String("r"))) {
        bool ok = false;
        numero = attributi.value(QLatin1String("r")).toInt(&ok);
        if (!ok || numero < 1) {
            errore_ = QStringLiteral("riga del foglio non valida");
            return false;
        }
    }
    ultimaRiga_ = numero;
    // The missing rows go out before this row's start tag. With new rows 3 and 7 and a sheet
    // holding 1, 5 and 7, row 3 is written on reaching 5, and 7 is merged. The rows of the sheet
    // are taken to be in ascending order.
    scriviRigheFinoA(numero);
    const bool tocca = prossima_ != righe_.end() && prossima_->first == numero;
    const auto risultati = risultati_.find(numero);
    const bool conRisultati = risultati != risultati_.end();
    // A row with nothing to change and its number written is copied whole. One without a number
    // goes on, because a row inserted before it would shift the number it is counted to have.
    if (!tocca && !conRisultati && attributi.hasAttribute(QLatin1String("r")))
        return copiaSottoalbero();

    // The row is written with its number, so that the rows after it keep
    // theirs; the column span is only a hint, and no longer true.
    QXmlStreamAttributes nuovi;
    nuovi.append(QStringLiteral("r"), QString::number(numero));
    for (const QXmlStreamAttribute& a : std::as_const(attributi))
        if (a.qualifiedName() != QLatin1String("r") && !(tocca && a.qualifiedName() == QLatin1String("spans")))
            nuovi.append(a);
    copiaInizio(nuovi);
    if (!tocca && !conRisultati)
        return copiaResto();

    // An empty map stands in for whichever side is missing, so that one loop serves new cells,
    // results or both.
    static const std::map<int, const CellaXlsx*> nessuna;
    const std::map<int, const CellaXlsx*>& nuove = tocca ? prossima_->second : nessuna;
    const std::map<int, const CellaXlsx*>& calcolate = conRisultati ? risultati->second : nessuna;
    // Walks the new cells in column order beside the cells read from the sheet, as in a merge of
    // two sorted lists.
    auto c = nuove.begin();
    int ultimaColonna = 0;
    while (!x_.atEnd()) {
        x_.readNext();
        if (x_.isEndElement()) {
            // What is left lies to the right of the row's last cell. prossima_ moves on only after
            // this, because nuove refers to the row it points to.
            for (; c != nuove.end(); ++c)
                scriviCella(numero, c->first, *c->second, QString());
            w_.writeEndElement();
            if (tocca)
                ++prossima_;
            return true;
        }
        if (!x_.isStartElement()) {
            copia();
            continue;
        }
        if (xlsxLocale(x_.qualifiedName()) != QLatin1String("c")) {
            if (!copiaSottoalbero())
                return false;
            continue;
        }
        // A cell without a reference stands one column after the cell before it; a reference, when
        // there is one, replaces this value.
        int colonna = ultimaColonna + 1;
        int r = 0;
        if (x_.attributes().hasAttribute(QLatin1String("r"))
            && !xlsxLeggiRiferimento(x_.attributes().value(QLatin1String("r")), r, colonna)) {
            errore_ = QStringLiteral("cella del foglio non valida: ") + x_.attributes().value(QLatin1String("r")).toString();
            return false;
        }
        ultimaColonna = colonna;
        // New cells that fall before this one go first. With cells in B and E and new ones in C
        // and F, C is written on reaching E, and F at the end of the row.
        for (; c != nuove.end() && c->first < colonna; ++c)
            scriviCella(numero, c->first, *c->second, QString());
        // The new content takes over the style of the cell it replaces, so number formats and
        // borders stay. Cells in places that were empty get no style.
        if (c != nuove.end() && c->first == colonna) {
            QString stile;
            if (!saltaCella(stile))
                return false;
            scriviCella(numero, colonna, *c->second, stile);
            ++c;
            continue;
        }
        // Reached only when no new cell takes this place, so a new cell wins over a result.
        if (const auto k = calcolate.find(colonna); k != calcolate.end()) {
            if (!copiaRisultato(numero, colonna, *k->second))
                return false;
            continue;
        }
        // A cell kept as it is, with its place written out.
        QXmlStreamAttributes a = x_.attributes();
        // A cell without a reference is placed by the one before it, which may now be a new cell;
        // writing the reference keeps it in its column.
        if (!a.hasAttribute(QLatin1String("r")))
            a.prepend(QXmlStreamAttribute(QStringLiteral("r"), xlsxRiferimento(numero, colonna)));
        copiaInizio(a);
        if (!copiaResto())
            return false;
    }
    return !x_.hasError();
}

// The used range, widened to the new cells.
QString RiscritturaFoglio::dimensione(QStringView ref) const
{
    // The lower bounds start at the largest int and the upper ones at 0, so that the first corner
    // sets all four. "B2:D9" with a new cell at row 12, column 1 becomes "A2:D12".
    int r1 = INT_MAX, c1 = INT_MAX, r2 = 0, c2 = 0;
    for (QStringView parte : ref.split(QLatin1Char(':'))) {
        int r = 0, c = 0;
        // A range that cannot be read is handed back unchanged rather than replaced by a guess.
        if (!xlsxLeggiRiferimento(parte, r, c))
            return ref.toString();
        r1 = std::min(r1, r);
        c1 = std::min(c1, c);
        r2 = std::max(r2, r);
        c2 = std::max(c2, c);
    }
    for (const auto& [riga, celle] : righe_) {
        r1 = std::min(r1, riga);
        r2 = std::max(r2, riga);
        // A row's map holds at least one cell, since ScriviCelleXlsx creates it by storing one;
        // begin and rbegin rely on that.
        c1 = std::min(c1, celle.begin()->first);
        c2 = std::max(c2, celle.rbegin()->first);
    }
    if (r1 == r2 && c1 == c2)
        return xlsxRiferimento(r1, c1);
    return xlsxRiferimento(r1, c1) + QLatin1Char(':') + xlsxRiferimento(r2, c2);
}

// Copies the sheet with two changes: the used range is widened and the rows are merged. Depth 1 is
// the root and 2 its direct children, so elements of the same name deeper down are not touched. To
// be run once per object, since it reads the input to its end.
bool RiscritturaFoglio::esegui()
{
    prossima_ = righe_.begin();
    bool datiTrovati = false;
    int profondita = 0;
    while (!x_.atEnd()) {
        x_.readNext();
        if (x_.isStartElement()) {
            ++profondita;
            const QStringView nome = xlsxLocale(x_.qualifiedName());
            if (profondita == 2 && nome == QLatin1String("dimension")) {
                QXmlStreamAttributes a;
                for (const QXmlStreamAttribute& v : x_.attributes())
                    if (v.qualifiedName() == QLatin1String("ref"))
                        a.append(QStringLiteral("ref"), dimensione(v.value()));
                    else
                        a.append(v);
                copiaInizio(a);
                // Only the start tag has been written; the end tag comes as a token of its own and
                // is copied below, where the depth also goes down.
                continue;
            }
            if (profondita == 2 && nome == QLatin1String("sheetData")) {
                datiTrovati = true;
                // New rows and cells take the prefix of sheetData, so that they fall in the same
                // namespace as those around them.
                prefisso_ = xlsxPrefisso(x_.qualifiedName());
                copia();
                // Each element met here is read to its end by riga or copiaSottoalbero, so an end
                // tag seen by this loop can only be that of sheetData.
                while (!x_.atEnd()) {
                    x_.readNext();
                    if (x_.isEndElement())
                        break;
                    if (x_.isStartElement() && xlsxLocale(x_.qualifiedName()) == QLatin1String("row")) {
                        if (!riga())
                            return false;
                    } else if (x_.isStartElement()) {
                        if (!copiaSottoalbero())
                            return false;
                    } else {
                        copia();
                    }
                }
                // New rows below the last one of the sheet. For an empty sheetData these are all
                // the new rows.
                scriviRigheFinoA(INT_MAX);
                w_.writeEndElement();
                // The inner loop has already taken the end tag, so the depth is lowered here by
                // hand.
                --profondita;
                continue;
            }
        } else if (x_.isEndElement()) {
            --profondita;
        }
        copia();
    }
    if (x_.hasError()) {
        errore_ = QStringLiteral("foglio illeggibile: ") + x_.errorString();
        return false;
    }
    // Without a sheetData the new cells would have been written nowhere, so the copy is refused.
    if (!datiTrovati) {
        errore_ = QStringLiteral("foglio senza dati");
        return false;
    }
    return true;
}

// The places (row, column) of the sheet's cells that hold a formula, read
// as the rewrite reads them (a row or cell without its place follows the
// one before).
QSet<std::pair<int, int>> celleConFormula(const QByteArray& xml)
{
    // The places must be counted as riga counts them, or results would be matched to the wrong
    // cells. In a first row whose cells have no reference, "D1" and no reference, the columns are
    // 1, 4 and 5.
    QSet<std::pair<int, int>> celle;
    QXmlStreamReader x(xml);
    x.setNamespaceProcessing(false);
    // profonditaCella is the depth of the open cell, -1 outside one. It limits the search to an
    // "f" directly inside a cell.
    int riga = 0, colonna = 0, profondita = 0, profonditaCella = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++profondita;
            const QStringView nome = xlsxLocale(x.qualifiedName());
            if (nome == QLatin1String("row")) {
                bool ok = false;
                const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
                riga = ok ? r : riga + 1;
                colonna = 0;
            } else if (nome == QLatin1String("c") && profonditaCella < 0) {
                int r = 0, c = colonna + 1;
                if (x.attributes().hasAttribute(QLatin1String("r")))
                    xlsxLeggiRiferimento(x.attributes().value(QLatin1String("r")), r, c);
                colonna = c;
                profonditaCella = profondita;
            } else if (nome == QLatin1String("f") && profondita == profonditaCella + 1) {
                celle.insert({riga, colonna});
            }
        } else if (x.isEndElement()) {
            if (profondita == profonditaCella)
                profonditaCella = -1;
            --profondita;
        }
    }
    return celle;
}

// ---- the workbook entry, the relationships, the content types --------------

// The elements that follow calcPr in a workbook entry, in the schema's order:
// a new calcPr goes before the first of them.
bool xlsxDopoCalcolo(QStringView nome)
{
    static const char* const dopo[] = {"oleSize",      "customWorkbookViews", "pivotCaches",       "smartTagPr",
                                       "smartTagTypes", "webPublishing",      "fileRecoveryPr",    "webPublishObjects",
                                       "extLst"};
    for (const char* d : dopo)
        if (nome == QLatin1String(d))
            return true;
    return false;
}

// workbook.xml with calcPr fullCalcOnLoad="1": the program that opens the
// workbook computes every formula again from the new cells.
bool xlsxRicalcolo(const QByteArray& xml, QByteArray& fuori)
{
    // The setting is placed in one of three ways: on the calcPr already there, before the first
    // element that must follow it, or at the end of the root. messo sees to it that only one is
    // made.
    CopiaXml c(xml);
    int profondita = 0;
    bool messo = false;
    QString prefisso;
    while (!c.x_.atEnd()) {
        c.x_.readNext();
        if (c.x_.isStartElement()) {
            ++profondita;
            const QStringView nome = xlsxLocale(c.x_.qualifiedName());
            if (profondita == 1)
                prefisso = xlsxPrefisso(c.x_.qualifiedName());
            if (profondita == 2 && nome == QLatin1String("calcPr") && !messo) {
                // The old value is taken out before the new one is added, because an attribute may
                // appear only once in an element. The other calculation settings stay.
                QXmlStreamAttributes a;
                for (const QXmlStreamAttribute& v : c.x_.attributes())
                    if (v.qualifiedName() != QLatin1String("fullCalcOnLoad"))
                        a.append(v);
                a.append(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                c.copiaInizio(a);
                messo = true;
                continue;
            }
            if (profondita == 2 && !messo && xlsxDopoCalcolo(nome)) {
                c.w_.writeEmptyElement(prefisso + QStringLiteral("calcPr"));
                c.w_.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                messo = true;
            }
        } else if (c.x_.isEndElement()) {
            // The depth is lowered only after this test, so 1 here means the root's own end tag,
            // which has not been written yet.
            if (profondita == 1 && !messo) {
                c.w_.writeEmptyElement(prefisso + QStringLiteral("calcPr"));
                c.w_.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                messo = true;
            }
            --profondita;
        }
        c.copia();
    }
    fuori = c.risultato();
    return !c.x_.hasError();
}

// An XML entry without the elements (directly under the root) that scarta picks.
template <typename F>
bool xlsxSenza(const QByteArray& xml, F scarta, QByteArray& fuori)
{
    CopiaXml c(xml);
    int profondita = 0;
    while (!c.x_.atEnd()) {
        c.x_.readNext();
        if (c.x_.isStartElement()) {
            // The depth is tested before it is raised, so 1 means a direct child of the root.
            // salta also consumes the end tag, which is why the depth is left alone for a dropped
            // element.
            if (profondita == 1 && scarta(c.x_.attributes())) {
                c.salta();
                continue;
            }
            ++profondita;
        } else if (c.x_.isEndElement()) {
            --profondita;
        }
        c.copia();
    }
    fuori = c.risultato();
    return !c.x_.hasError();
}

// The entries of the shared string table: how many, and the plain ones
// (one text, no formatted runs) by their text, first place first.
int xlsxLeggiTesti(const QByteArray& xml, QHash<QString, int>& semplici, bool& ok)
{
    QXmlStreamReader x(xml);
    int n = 0, profondita = 0;
    QString testo;
    int parti = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++profondita;
            if (profondita == 2 && x.name() == QLatin1String("si")) {
                testo.clear();
                parti = 0;
            } else if (profondita == 3) {
                ++parti;
                if (x.name() == QLatin1String("t")) {
                    testo = x.readElementText();
                    // readElementText has consumed the end tag of the text, so the loop will not
                    // see it and the depth is corrected here.
                    --profondita;
                }
            }
        } else if (x.isEndElement()) {
            if (profondita == 2 && x.name() == QLatin1String("si")) {
                // Of equal texts the first place is kept, while n still counts each one, since
                // cells refer to a text by its position. With "A", "B", "A" the places are 0 and 1
                // and the result is 3, the place of the next text added.
                if (parti == 1 && !semplici.contains(testo))
                    semplici.insert(testo, n);
                ++n;
            }
            --profondita;
        }
    }
    ok = !x.hasError();
    return n;
}

// Copies an XML entry, writing more elements at the end of its root; aggiorna may
// change the root's attributes.
template <typename A, typename F>
bool xlsxInFondo(const QByteArray& xml, A aggiorna, F scrivi, QByteArray& fuori)
{
    CopiaXml c(xml);
    int profondita = 0;
    QString prefisso;
    while (!c.x_.atEnd()) {
        c.x_.readNext();
        // The depth changes only on start and end tags, thanks to the short circuit in both tests.
        if (c.x_.isStartElement() && ++profondita == 1) {
            prefisso = xlsxPrefisso(c.x_.qualifiedName());
            c.copiaInizio(aggiorna(c.x_.attributes()));
            continue;
        }
        // The comparison uses the depth before it is lowered, so 1 is the end of the root. The new
        // elements go out before that tag is copied, and so land inside the root, after its last
        // child.
        if (c.x_.isEndElement() && profondita-- == 1)
            scrivi(c.w_, prefisso);
        c.copia();
    }
    fuori = c.risultato();
    return !c.x_.hasError();
}

void xlsxScriviTesto(QXmlStreamWriter& w, const QString& prefisso, const QString& testo)
{
    w.writeStartElement(prefisso + QStringLiteral("si"));
    w.writeStartElement(prefisso + QStringLiteral("t"));
    // Without this attribute a reader may drop the blanks at the ends of the text.
    if (testo != testo.trimmed())
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    w.writeCharacters(testo);
    w.writeEndElement();
    w.writeEndElement();
}

EsitoXlsx xlsxErrore(const QString& testo) { return EsitoXlsx{false, testo}; }

} // namespace

namespace {

// The whole file is read and closed before the archive is parsed; nothing holds it open
// afterwards, so the same path can be written later.
bool xlsxApri(const QString& file, ArchivioZip& zip, QString& errore)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        errore = in.errorString();
        return false;
    }
    const QByteArray dati = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        errore = in.errorString();
        return false;
    }
    QString motivo;
    if (!zip.leggi(dati, &motivo)) {
        errore = QStringLiteral("non è una cartella di lavoro .xlsx (") + motivo + QLatin1Char(')');
        return false;
    }
    return true;
}

} // namespace

FogliXlsx LeggiFogliXlsx(const QString& file)
{
    FogliXlsx f;
    ArchivioZip zip;
    QString errore;
    if (!xlsxApri(file, zip, errore)) {
        f.esito = xlsxErrore(errore);
        return f;
    }
    const StrutturaXlsx s = xlsxStruttura(zip);
    if (!s.errore.isEmpty())
        f.esito = xlsxErrore(s.errore);
    else
        f.nomi = s.fogli;
    return f;
}

namespace {

// Rewrites one XML entry of the archive: trasforma(xml, fuori).
template <typename F>
bool xlsxRiscrivi(ArchivioZip& zip, const QString& nome, F trasforma)
{
    QByteArray xml, fuori;
    // Each step runs only if the one before succeeded, so the entry is replaced only by a complete
    // result. False stands for a missing entry, a damaged one or a refusal by trasforma.
    const int i = zip.trova(nome);
    return i >= 0 && zip.contenuto(i, xml, nullptr) && trasforma(xml, fuori) && zip.sostituisci(i, fuori, nullptr);
}

// The texts of the cells and their places in the shared string table.
struct TestiXlsx {
    QHash<QString, int> indici;          // every text of the table that is plain, and the new ones
    QStringList nuovi;                   // to add at the end of the table
    int primo = 0;                       // the place of the first new one
    // Counts each text cell, repeated texts included, as the table's "count" attribute does.
    int riferimenti = 0;                 // cells that name a text
};

// The existing table is read first, because the new texts are numbered from its length. Text
// results of formulas are not passed in: copiaRisultato writes them in the cell itself.
bool xlsxPreparaTesti(const ArchivioZip& zip, const StrutturaXlsx& s, const std::vector<RigheXlsx>& fogli, TestiXlsx& t)
{
    if (!s.testiCondivisi.isEmpty()) {
        QByteArray xml;
        bool ok = false;
        if (!xlsxLeggiVoce(zip, s.testiCondivisi, xml))
            return false;
        t.primo = xlsxLeggiTesti(xml, t.indici, ok);
        if (!ok)
            return false;
    }
    for (const RigheXlsx& righe : fogli)
        for (const auto& [riga, colonne] : righe)
            for (const auto& [colonna, c] : colonne)
                if (c->testo) {
                    const QString testo = xlsxTestoValido(c->stringa);
                    ++t.riferimenti;
                    if (!t.indici.contains(testo)) {
                        // The place is worked out before the text joins the list. With 10 entries
                        // in the table and new cells "B", "C", "B", the places are 10, 11 and
                        // again 10: two new texts and three references.
                        t.indici.insert(testo, t.primo + int(t.nuovi.size()));
                        t.nuovi << testo;
                    }
                }
    return true;
}

// The new texts at the end of the workbook's shared string table. A
// workbook without one gets it, named in the workbook's relationships and
// in the package's content types.
bool xlsxAggiungiTesti(ArchivioZip& zip, const StrutturaXlsx& s, const TestiXlsx& t, QString& errore)
{
    // With all texts already in the table, its entry keeps its bytes as stored.
    if (t.nuovi.isEmpty())
        return true;
    // Set in advance so that each failure below has a message; the caller looks at it only when
    // the result is false.
    errore = QStringLiteral("testi della cartella di lavoro illeggibili");
    const auto scriviNuovi = [&t](QXmlStreamWriter& w, const QString& prefisso) {
        for (const QString& testo : t.nuovi)
            xlsxScriviTesto(w, prefisso, testo);
    };
    if (!s.testiCondivisi.isEmpty())
        return xlsxRiscrivi(zip, s.testiCondivisi, [&](const QByteArray& xml, QByteArray& fuori) {
            const auto contati = [&t](const QXmlStreamAttributes& a) {
                QXmlStreamAttributes n;
                for (const QXmlStreamAttribute& v : a)
                    if (v.qualifiedName() == QLatin1String("uniqueCount"))
                        n.append(v.qualifiedName().toString(), QString::number(t.primo + t.nuovi.size()));
                    else if (v.qualifiedName() == QLatin1String("count"))
                        n.append(v.qualifiedName().toString(), QString::number(v.value().toInt() + t.riferimenti));
                    else
                        n.append(v);
                return n;
            };
            return xlsxInFondo(xml, contati, scriviNuovi, fuori);
        });

    const QString cartella = xlsxCartella(s.cartellaLavoro);
    const QString parte = (cartella.isEmpty() ? QString() : cartella + QLatin1Char('/')) + QStringLiteral("sharedStrings.xml");
    // An entry of that name which the workbook does not refer to is not taken over, and adding a
    // second one would leave two entries with the same name.
    if (zip.trova(parte) >= 0) {
        errore = QStringLiteral("cartella di lavoro con una voce ") + parte + QStringLiteral(" estranea");
        return false;
    }
    QByteArray tabella;
    {
        // The block closes the writer and its buffer before the table is packed.
        QBuffer b(&tabella);
        b.open(QIODevice::WriteOnly);
        QXmlStreamWriter w(&b);
        w.writeStartDocument(QStringLiteral("1.0"), true);
        w.writeStartElement(QStringLiteral("sst"));
        // The table takes the workbook's own namespace, so that both belong to the same variant of
        // the format.
        w.writeDefaultNamespace(s.spazioNomi.isEmpty()
                                    ? QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main")
                                    : s.spazioNomi);
        w.writeAttribute(QStringLiteral("count"), QString::number(t.riferimenti));
        w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(t.nuovi.size()));
        scriviNuovi(w, QString());
        w.writeEndDocument();
    }
    // Takes the first free number: with rId1 and rId2 in use the new relationship is rId3.
    int id = 1;
    while (s.idRelazioni.contains(QStringLiteral("rId%1").arg(id)))
        ++id;
    const QString base = s.baseRelazioni.isEmpty()
        ? QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships")
        : s.baseRelazioni;
    const auto uguali = [](const QXmlStreamAttributes& a) { return a; };
    // A reader needs all three: the entry, the relationship that leads to it and its content type.
    // If a later step fails the archive in memory is half changed, but the caller then stops
    // before writing it.
    return zip.aggiungi(parte, tabella, nullptr)
        && xlsxRiscrivi(zip, xlsxRelazioni(s.cartellaLavoro), [&](const QByteArray& xml, QByteArray& fuori) {
               return xlsxInFondo(
                   xml, uguali,
                   [&](QXmlStreamWriter& w, const QString& prefisso) {
                       w.writeEmptyElement(prefisso + QStringLiteral("Relationship"));
                       w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(id));
                       w.writeAttribute(QStringLiteral("Type"), base + QStringLiteral("/sharedStrings"));
                       // The target is relative to the workbook's folder, while the content types
                       // name the entry from the root: "sharedStrings.xml" here,
                       // "/xl/sharedStrings.xml" there.
                       w.writeAttribute(QStringLiteral("Target"), parte.mid(cartella.isEmpty() ? 0 : cartella.size() + 1));
                   },
                   fuori);
           })
        && xlsxRiscrivi(zip, QStringLiteral("[Content_Types].xml"), [&](const QByteArray& xml, QByteArray& fuori) {
               return xlsxInFondo(
                   xml, uguali,
                   [&](QXmlStreamWriter& w, const QString& prefisso) {
                       w.writeEmptyElement(prefisso + QStringLiteral("Override"));
                       w.writeAttribute(QStringLiteral("PartName"), QLatin1Char('/') + parte);
                       w.writeAttribute(QStringLiteral("ContentType"),
                                        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml."
                                                       "sharedStrings+xml"));
                   },
                   fuori);
           });
}

// The calculation chain out of the package. A replaced formula would leave
// it naming a cell without one, which the spreadsheet programs report as a
// damaged file; it is rebuilt when the workbook is computed again.
bool xlsxTogliCatena(ArchivioZip& zip, const StrutturaXlsx& s)
{
    // Names are compared in lower case here, in keeping with trova, which ignores case.
    const QString catena = s.catenaCalcolo.toLower();
    const QString cartella = xlsxCartella(s.cartellaLavoro);
    const bool ok =
        xlsxRiscrivi(zip, xlsxRelazioni(s.cartellaLavoro),
                     [&](const QByteArray& xml, QByteArray& fuori) {
                         return xlsxSenza(
                             xml,
                             [&](const QXmlStreamAttributes& a) {
                                 return a.value(QLatin1String("Type")).endsWith(QLatin1String("/calcChain"))
                                     && xlsxDestinazione(cartella, a.value(QLatin1String("Target")).toString()).toLower()
                                     == catena;
                             },
                             fuori);
                     })
        && xlsxRiscrivi(zip, QStringLiteral("[Content_Types].xml"), [&](const QByteArray& xml, QByteArray& fuori) {
               return xlsxSenza(
                   xml,
                   [&](const QXmlStreamAttributes& a) {
                       return a.value(QLatin1String("PartName")).toString().toLower() == QLatin1Char('/') + catena;
                   },
                   fuori);
           });
    // The entry goes only after both references to it are gone. If the archive has no such entry,
    // removing the references is enough.
    if (ok)
        if (const int i = zip.trova(s.catenaCalcolo); i >= 0)
            zip.togli(i);
    return ok;
}

} // namespace

EsitoXlsx ScriviCelleXlsx(const QString& sorgente, const QString& destinazione, const QString& foglio,
                          const std::vector<CellaXlsx>& celle)
{
    return ScriviCelleXlsx(sorgente, destinazione, std::vector<CelleFoglioXlsx>{{foglio, celle}});
}

EsitoXlsx ScriviCelleXlsx(const QString& sorgente, const QString& destinazione,
                          const std::vector<CelleFoglioXlsx>& fogli)
{
    // Per sheet, the new cells and the formulas' results by row and column.
    std::vector<RigheXlsx> righe(fogli.size()), risultati(fogli.size());
    // All cells are checked before the source is opened. The maps keep pointers into fogli, which
    // stays alive for the whole call, and sort the cells into the order the merge needs. Of two
    // cells for the same place the later one wins.
    for (size_t f = 0; f < fogli.size(); ++f) {
        for (const CellaXlsx& c : fogli[f].celle) {
            if (c.riga < 1 || c.riga > 1048576 || c.colonna < 1 || c.colonna > 16384)
                return xlsxErrore(QStringLiteral("cella fuori dal foglio: riga %1, colonna %2").arg(c.riga).arg(c.colonna));
            // Infinity and NaN have no form that a cell's number could hold.
            if (!c.testo && !std::isfinite(c.numero))
                return xlsxErrore(QStringLiteral("valore non numerico per la cella ") + xlsxRiferimento(c.riga, c.colonna));
            (c.risultato ? risultati[f] : righe[f])[c.riga][c.colonna] = &c;
        }
    }

    ArchivioZip zip;
    QString errore;
    if (!xlsxApri(sorgente, zip, errore))
        return xlsxErrore(errore);
    const StrutturaXlsx s = xlsxStruttura(zip);
    if (!s.errore.isEmpty())
        return xlsxErrore(s.errore);
    std::vector<QString> parti;
    for (const CelleFoglioXlsx& f : fogli) {
        // The sheet name must match exactly, case included. All sheets are looked up before the
        // first is changed.
        const qsizetype n = s.fogli.indexOf(f.foglio);
        if (n < 0 || s.partiFogli[n].isEmpty())
            return xlsxErrore(QStringLiteral("foglio ") + f.foglio + QStringLiteral(" inesistente"));
        parti.push_back(s.partiFogli[n]);
    }

    // The texts go to the workbook's shared string table (the readers that
    // know no text written in the cell itself read these too): one already
    // there is used again, the others follow what it holds.
    TestiXlsx testi;
    if (!xlsxPreparaTesti(zip, s, righe, testi))
        return xlsxErrore(QStringLiteral("testi della cartella di lavoro illeggibili"));

    bool formulaSostituita = false;
    for (size_t f = 0; f < fogli.size(); ++f) {
        // A general message for an entry that cannot be read or packed; the rewrite puts its own
        // in place of it when it fails.
        errore = QStringLiteral("foglio ") + fogli[f].foglio + QStringLiteral(" illeggibile");
        if (!xlsxRiscrivi(zip, parti[f], [&](const QByteArray& xml, QByteArray& fuori) {
                // A result goes only where a formula stays: never where a
                // new cell takes the place, nor into a cell without one.
                const QSet<std::pair<int, int>> formule = celleConFormula(xml);
                RigheXlsx calcolate;
                for (const auto& [riga, colonne] : risultati[f])
                    for (const auto& [colonna, c] : colonne) {
                        // With formulas in B2 and C2, results for B2, C2 and D2 and a new cell in
                        // C2, only B2's result is kept: C2 is being replaced and D2 has no
                        // formula.
                        const auto nuova = righe[f].find(riga);
                        if (formule.contains({riga, colonna})
                            && (nuova == righe[f].end() || !nuova->second.count(colonna)))
                            calcolate[riga][colonna] = c;
                    }
                RiscritturaFoglio r(xml, righe[f], calcolate, testi.indici);
                if (!r.esegui()) {
                    errore = r.errore();
                    return false;
                }
                fuori = r.risultato();
                // One replaced formula in one sheet is enough, because the chain covers the whole
                // workbook.
                formulaSostituita = formulaSostituita || r.formulaSostituita();
                return true;
            }))
            return xlsxErrore(errore);
    }
    // Asked for even when results were given: they serve the readers that do not calculate, and
    // other formulas may depend on the new cells.
    if (!xlsxRiscrivi(zip, s.cartellaLavoro, xlsxRicalcolo))
        return xlsxErrore(QStringLiteral("cartella di lavoro illeggibile"));
    if (!xlsxAggiungiTesti(zip, s, testi, errore))
        return xlsxErrore(errore);
    // While no formula has been replaced the chain still matches the sheets and can stay.
    if (formulaSostituita && !s.catenaCalcolo.isEmpty() && !xlsxTogliCatena(zip, s))
        return xlsxErrore(QStringLiteral("relazioni della cartella di lavoro illeggibili"));

    // Every other entry keeps its compressed bytes as they are stored.
    const QByteArray uscita = zip.scrivi();
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves a
    // file already at the destination as it was. Source and destination may therefore be the same
    // path.
    QSaveFile out(destinazione);
    if (!out.open(QIODevice::WriteOnly))
        return xlsxErrore(out.errorString());
    if (out.write(uscita) != uscita.size() || !out.commit())
        return xlsxErrore(out.errorString());
    return {};
}

// Builds the smallest package that the functions above can read back: content types, package
// relationships, workbook, workbook relationships and one sheet. Cells can then be added with
// ScriviCelleXlsx.
QByteArray CartellaVuotaXlsx(const QString& foglio)
{
    // The name goes into an attribute of hand-written XML: characters that XML cannot hold are
    // dropped and quotes, "<", ">" and "&" are escaped.
    const QByteArray nome = xlsxTestoValido(foglio).toHtmlEscaped().toUtf8();
    const QByteArray intestazione = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";
    ArchivioZip zip;
    zip.aggiungi(QStringLiteral("[Content_Types].xml"),
                 intestazione
                     + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                       R"(<Default Extension="xml" ContentType="application/xml"/>)"
                       R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                       R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
                       R"(</Types>)",
                 nullptr);
    zip.aggiungi(QStringLiteral("_rels/.rels"),
                 intestazione
                     + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
                       R"(</Relationships>)",
                 nullptr);
    zip.aggiungi(QStringLiteral("xl/workbook.xml"),
                 intestazione
                     + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                       R"(<sheets><sheet name=")"
                     + nome + R"(" sheetId="1" r:id="rId1"/></sheets></workbook>)",
                 nullptr);
    // The id must be the one the sheet element of the workbook names, or xlsxStruttura would find
    // no entry for the sheet.
    zip.aggiungi(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 intestazione
                     + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
                       R"(</Relationships>)",
                 nullptr);
    // The sheetData is empty but must be there, since esegui refuses a sheet without one. No
    // shared string table is made: xlsxAggiungiTesti adds it with the first text.
    zip.aggiungi(QStringLiteral("xl/worksheets/sheet1.xml"),
                 intestazione
                     + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)",
                 nullptr);
    return zip.scrivi();
}

} // namespace vestra
