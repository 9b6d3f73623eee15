/*
 * Loads what a run over many clients needs in one go and then answers for each client from memory.
 * The constructor reads the holder rows, the statement-type filter, the movements in a single
 * pass, the stored limits and the mandates' products. Mandates are known by a number, their index
 * in mandati_, which the client lists and filter marks share; movements lie packed in byte blocks,
 * each mandate pointing at its own run of rows. The stages depend on their order: holders create
 * the numbers, filters mark them, movements fill them. The const methods read only what the
 * constructor left.
 */
#include "personalisation/LibroCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"

namespace vestra {

namespace {

// Used only while the constructor runs, so a failed read ends the construction and no half-filled
// object remains.
void richiedi(const LetturaVeloce& q)
{
    if (!q.ok())
        throw ErroreDati(q.error());
}

// A client code as "= ?" with a whole number matches it: a number stored
// in the column, equal to a whole number in range.
std::optional<int> codiceCliente(const LetturaVeloce& q, int c)
{
    if (!q.isNumber(c))
        return std::nullopt;
    const double v = q.real(c);
    // The range is tested before the conversion, which is undefined for a double that does not fit
    // an int. So 7.0 gives 7, while 7.5 gives nothing.
    if (v != std::floor(v) || std::fabs(v) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(v);
}

// Adds a number once and keeps the order of first meeting. The search is linear, meant for the
// short list of one client.
void aggiungi(std::vector<int>& v, int m)
{
    if (std::find(v.begin(), v.end(), m) == v.end())
        v.push_back(m);
}

} // namespace

// A new key takes the current size of mandati_ as its number and an element is appended at that
// index, so the two must grow together. Calling this creates the mandate; code that only asks uses
// perChiave_.find.
int LibroCheck::mandato(const std::string& chiave)
{
    const auto [it, nuovo] = perChiave_.emplace(chiave, static_cast<int>(mandati_.size()));
    if (nuovo)
        mandati_.emplace_back();
    return it->second;
}

LibroCheck::Blocco::Blocco()
{
#ifdef __linux__
    // The block's size is also its alignment, as large pages need memory that starts on such a
    // boundary. If this allocation fails, the ordinary one below is tried.
    if (void* p = std::aligned_alloc(kByteBlocco, kByteBlocco)) {
        madvise(p, kByteBlocco, MADV_HUGEPAGE);   // a hint: without large pages it works all the same
        byte = static_cast<char*>(p);
        mappato = true;
        return;
    }
#endif
    byte = static_cast<char*>(::operator new(kByteBlocco));
}

LibroCheck::Blocco::~Blocco()
{
    if (!byte)
        return;
#ifdef __linux__
    // Memory from aligned_alloc goes back with free, that of operator new with operator delete;
    // mappato remembers which of the two was used.
    if (mappato) {
        std::free(byte);
        return;
    }
#endif
    ::operator delete(byte);
}

namespace {

// Copied byte by byte because the fields are packed without padding: after one byte of flags and
// two of causal, the amount starts at offset 3, where a double may not be accessed directly.
template <typename T>
void scrivi(char*& p, const T& v)
{
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
}

// The type must be the one written at this point of the row, since nothing in the bytes tells one
// field from another.
template <typename T>
T leggi(const char*& p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// Not +0.0 (a -0.0 is kept: it may change the sign of a zero net amount).
bool nonZero(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b != 0;
}

} // namespace

// Packs a row as flags, causal, amount, units, then expenses and commissions only when present,
// then the day. A common row takes 1 + 2 + 8 + 8 + 4 = 23 bytes, one with both charges 39. A
// change of fields or order here has to be made in leggiRiga as well.
void LibroCheck::aggiungiRiga(const Riga& r)
{
    // Writer and reader both pass the position through inizioRiga, so they agree on where a row
    // starts.
    posizione_ = inizioRiga(posizione_);
    if (posizione_ / kByteBlocco >= blocchi_.size())
        blocchi_.emplace_back();
    char* const inizio = blocchi_[posizione_ / kByteBlocco].byte + posizione_ % kByteBlocco;
    char* p = inizio;
    std::uint8_t segni = r.segni;
    // The flags must be complete before they are written, as they tell the reader which fields
    // follow.
    if (nonZero(r.spese))
        segni |= kSpese;
    if (nonZero(r.commissioni))
        segni |= kCommissioni;
    // A causal number above 65535 does not fit the two bytes and is left out of the row; the
    // caller has put it in causaliAltrove_ under the row's number.
    if (r.causale > 0xFFFF)
        segni |= kCausaleAltrove;
    scrivi(p, segni);
    if ((segni & kCausaleAltrove) == 0)
        scrivi(p, static_cast<std::uint16_t>(r.causale));
    scrivi(p, r.importo);
    scrivi(p, r.quote);
    if ((segni & kSpese) != 0)
        scrivi(p, r.spese);
    if ((segni & kCommissioni) != 0)
        scrivi(p, r.commissioni);
    scrivi(p, r.data);
    posizione_ += size_t(p - inizio);
    ++righe_;
}

// Rows differ in length, so they can only be read one after another from the start of a mandate:
// posizione moves to the end of the row just read. k is the row's number, needed for the causals
// kept outside the row. A charge that was not written keeps the value of a fresh Riga.
LibroCheck::Riga LibroCheck::leggiRiga(size_t& posizione, size_t k) const
{
    posizione = inizioRiga(posizione);
    const char* const inizio = blocchi_[posizione / kByteBlocco].byte + posizione % kByteBlocco;
    const char* p = inizio;
    Riga r;
    r.segni = leggi<std::uint8_t>(p);
    r.causale = (r.segni & kCausaleAltrove) != 0 ? causaliAltrove_.at(k) : leggi<std::uint16_t>(p);
    r.importo = leggi<double>(p);
    r.quote = leggi<double>(p);
    if ((r.segni & kSpese) != 0)
        r.spese = leggi<double>(p);
    if ((r.segni & kCommissioni) != 0)
        r.commissioni = leggi<double>(p);
    r.data = leggi<std::int32_t>(p);
    posizione += size_t(p - inizio);
    return r;
}

std::uint32_t LibroCheck::testo(QByteArrayView utf8)
{
    // The codes as the client's own reader makes them into text.
    const QByteArray b = utf8.toByteArray();
    auto it = perTesto_.constFind(b);
    if (it == perTesto_.constEnd()) {
        // The number is the index the text is about to take in testi_, so it must be taken before
        // push_back.
        it = perTesto_.insert(b, static_cast<std::uint32_t>(testi_.size()));
        testi_.push_back(QString::fromUtf8(b));
    }
    return *it;
}

LibroCheck::LibroCheck(const OpzioniLibroCheck& o, const QVector<int>& clienti) : o_(o)
{
    if (!nomeTabellaValido(o.tabMovimenti))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(o.tabMovimenti));
    // A client listed twice gets one entry, as emplace leaves the first in place.
    for (int c : clienti)
        clienti_.emplace(c, Cliente{});

    // The holder rows: the mandates each client holds (in person or not)
    // and those another holder row marks as really his, matched by code
    // without regard to case as the reads' IN lists match them.
    std::string chiave;
    {
        LetturaVeloce q(db(), QStringLiteral("SELECT CoCliente, CoMandato, CoIntestato < 1, CoIntestato FROM Cointestatari"));
        richiedi(q);
        while (q.next()) {
            if (!q.isText(1))
                continue;
            chiaveNoCase(q.bytes(1), chiave);
            if (const auto c = codiceCliente(q, 0)) {
                const auto it = clienti_.find(*c);
                if (it != clienti_.end()) {
                    const int m = mandato(chiave);
                    // With CoIntestato 0 a row of client 7 puts the mandate among both titolare
                    // and propri of 7. With 15 it enters titolare of 7 only if cointestati is on,
                    // and goes to reale of client 15 through the second test. A null CoIntestato
                    // is not "in person".
                    const bool persona = !q.isNull(2) && q.integer(2) != 0;
                    if (o_.cointestati || persona)
                        aggiungi(it->second.titolare, m);
                    if (persona)
                        aggiungi(it->second.propri, m);
                }
            }
            if (const auto c = codiceCliente(q, 3)) {
                const auto it = clienti_.find(*c);
                if (it != clienti_.end())
                    aggiungi(it->second.reale, mandato(chiave));
            }
        }
        richiedi(q);
    }

    // The mandates the statement-type filter lets through: for the copy
    // (the filter as given, else every mandate on file) and for the first
    // day (the filter trimmed, else no limit).
    const bool conFiltro = !tipoECTutti(o.filtro);
    // Marks by mandate number the codes the query returns; those no client of the run holds have
    // no number and are passed over. The size is fixed here because no mandate is added after the
    // holder rows.
    auto segna = [&](std::vector<bool>& in, const QString& sql, const QString* filtro) {
        in.assign(mandati_.size(), false);
        LetturaVeloce q(db(), sql);
        richiedi(q);
        if (filtro)
            q.bind(0, *filtro);
        while (q.next()) {
            if (!q.isText(0))
                continue;
            chiaveNoCase(q.bytes(0), chiave);
            const auto it = perChiave_.find(chiave);
            if (it != perChiave_.end())
                in[size_t(it->second)] = true;
        }
        richiedi(q);
    };
    const QString perCategoria = QStringLiteral(
        "SELECT Mandati.ManMandato FROM Mandati INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice"
        " WHERE TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
    if (conFiltro) {
        segna(inCategoria_, perCategoria, &o.filtro);
        const QString ridotto = o.filtro.trimmed();
        if (ridotto == o.filtro)
            inCategoriaPrimo_ = inCategoria_;
        else
            segna(inCategoriaPrimo_, perCategoria, &ridotto);
    } else {
        segna(inCategoria_, QStringLiteral("SELECT ManMandato FROM Mandati"), nullptr);
        inCategoriaPrimo_.assign(mandati_.size(), true);
    }
    for (auto& [codice, c] : clienti_) {
        // The copy's list is drawn up before filtra shortens titolare and reale, which follow the
        // other filter from there on.
        std::vector<int> copia;
        for (const std::vector<int>* v : {&c.titolare, &c.reale})
            for (int m : *v)
                if (inCategoria_[size_t(m)])
                    aggiungi(copia, m);
        auto filtra = [&](std::vector<int>& v) {
            v.erase(std::remove_if(v.begin(), v.end(), [&](int m) { return !inCategoriaPrimo_[size_t(m)]; }), v.end());
        };
        filtra(c.titolare);
        filtra(c.reale);
        for (int m : copia) {
            c.ordinati.push_back(m);
            c.ruoli.push_back(1);
        }
        // Role bit 1 is for the copy, bit 2 for the client's own mandates, which no filter
        // touches. With copia {4, 9} and propri {9, 2} the result is ordinati {4, 9, 2} and ruoli
        // {1, 3, 2}.
        for (int m : c.propri) {
            const auto it = std::find(c.ordinati.begin(), c.ordinati.end(), m);
            if (it == c.ordinati.end()) {
                c.ordinati.push_back(m);
                c.ruoli.push_back(2);
            } else {
                c.ruoli[size_t(it - c.ordinati.begin())] |= 2;
            }
        }
    }

    // The movements, once, in the order of the table's mandate index: the
    // rows of the mandates the clients hold, up to the valuation day.
    {
        // The three day tests in one column: from the copy's first day (1),
        // up to the valuation day (2), before the cut-off day (4); Null for
        // a row without a day.
        LetturaVeloce q(db(), QStringLiteral(
            "SELECT MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale,"
            " (MovData >= ?) | ((MovData <= ?) << 1) | ((MovData < ?) << 2)"
            " FROM %1 ORDER BY MovMandato, MovData").arg(o.tabMovimenti));
        richiedi(q);
        q.bind(0, o.dataDa);
        q.bind(1, o.dataA);
        q.bind(2, o.taglio);
        CodiceInLettura mandatoLetto;
        Mandato* m = nullptr;
        int ordine = 0;
        std::uint32_t testoMandato = 0;
        // The causal codes: few, met again and again.
        std::unordered_map<std::string, std::uint32_t> causali;
        std::string chiaveCausale;
        std::string ultimaCausale;   // the last row's, as its key
        std::uint32_t causale = 0;
        while (q.next()) {
            if (!q.isText(0))
                continue;
            const QByteArrayView codice = q.colonna(0).bytes();
            // The mandate is looked up only when the code changes; the rows that follow reuse m,
            // null when no client of the run holds it.
            if (mandatoLetto.nuovo(codice)) {
                const auto it = perChiave_.find(mandatoLetto.chiave());
                m = it == perChiave_.end() ? nullptr : &mandati_[size_t(it->second)];
                // The place in the table's order is given once. Another spelling of the same code
                // comes back to the same entry and changes only testoMandato.
                if (m && m->ordine < 0) {
                    m->ordine = ordine++;
                    m->inizio = m->fine = righe_;
                }
                if (m)
                    testoMandato = testo(codice);
            }
            if (!m)
                continue;
            // Rows come by day, so the first number met is the earliest day; rows without a day
            // are passed over. A day that is not a number makes the first day unknown for good.
            // This stands before the valuation-day test, so later movements count too.
            if (!m->primo && !m->primoIgnoto) {
                const Colonna d = q.colonna(1);
                if (d.isNumber())
                    m->primo = d.real();
                else if (!d.isNull())
                    m->primoIgnoto = true;
            }
            // With dataDa and taglio 100 and dataA 200, day 90 gives 6: it marks the mandate as
            // having movements before the cut-off and is kept outside the period. Day 150 gives 3
            // and is kept in the period; day 250 gives 1 and is dropped.
            const int prove = static_cast<int>(q.colonna(7).int64());
            if ((prove & 4) != 0)
                m->primaDelTaglio = true;
            if ((prove & 2) == 0)
                continue;
            const QByteArrayView c = q.colonna(6).bytes();
            chiaveCausale.resize(size_t(c.size()) + 1);
            // The leading byte tells a null code from an empty one. It also makes the key at least
            // one byte long, so the first row never equals the still empty ultimaCausale.
            chiaveCausale[0] = c.isNull() ? '\0' : '\1';
            if (!c.isEmpty())
                std::memcpy(chiaveCausale.data() + 1, c.data(), size_t(c.size()));
            if (chiaveCausale != ultimaCausale) {
                const auto [it, nuova] = causali.emplace(chiaveCausale, 0);
                if (nuova)
                    it->second = testo(c);
                causale = it->second;
                ultimaCausale = chiaveCausale;
            }
            const double data = q.colonna(1).real();
            // The range comes first so that the cast is defined. Day 45000.5 fails the last test:
            // the row then carries 0 and a flag, and the exact value goes to dateEsatte_.
            const bool intera = data >= -2147483648.0 && data <= 2147483647.0
                                && double(static_cast<std::int32_t>(data)) == data;
            Riga r;
            r.importo = q.colonna(2).real();
            r.quote = q.colonna(3).real();
            r.spese = q.colonna(4).real();
            r.commissioni = q.colonna(5).real();
            r.data = intera ? static_cast<std::int32_t>(data) : 0;
            r.causale = causale;
            r.segni = (prove & 1) != 0 ? kPeriodo : 0;
            if (!intera) {
                r.segni |= kDataEsatta;
                dateEsatte_.emplace(righe_, data);
            }
            // True for the first row kept of a mandate, which fixes its usual text and the byte
            // where its rows begin; both must be set before aggiungiRiga moves the position.
            if (m->fine == m->inizio) {
                m->testo = testoMandato;
                m->byte = inizioRiga(posizione_);
            } else if (testoMandato != m->testo) {
                // Only a row spelled differently from the mandate's first one pays for an entry of
                // its own.
                r.segni |= kAltroTesto;
                testiAltrove_.emplace(righe_, testoMandato);
            }
            // Like the other side tables, keyed by righe_ while it is still the number this row
            // will get; aggiungiRiga raises it.
            if (causale > 0xFFFF)
                causaliAltrove_.emplace(righe_, causale);
            aggiungiRiga(r);
            m->fine = righe_;
        }
        richiedi(q);
    }
    for (auto& [codice, c] : clienti_) {
        std::vector<size_t> k(c.ordinati.size());
        for (size_t i = 0; i < k.size(); ++i)
            k[i] = i;
        // Sorts indexes rather than the list itself, so that ordinati and ruoli are rearranged
        // alike and stay matched.
        std::sort(k.begin(), k.end(),
                  [&](size_t a, size_t b) { return mandati_[size_t(c.ordinati[a])].ordine < mandati_[size_t(c.ordinati[b])].ordine; });
        std::vector<int> ordinati;
        std::vector<std::uint8_t> ruoli;
        for (size_t i : k) {
            if (mandati_[size_t(c.ordinati[i])].ordine < 0)
                continue;   // no movement at all
            ordinati.push_back(c.ordinati[i]);
            ruoli.push_back(c.ruoli[i]);
        }
        c.ordinati.swap(ordinati);
        c.ruoli.swap(ruoli);
    }

    // The stored limits, and the product of every mandate.
    QHash<int, QHash<QString, LimitiPers>> limiti = leggiLimitiClienti();
    anagrafiche_.precaricaMandati();
    // take moves the client's limits out of the hash; a client with none stored receives an empty
    // set, not a missing one.
    for (auto& [codice, c] : clienti_)
        c.limiti.emplace(limiti.take(codice));
}

// Appends to the three lists without clearing them. dateperiodo runs parallel to periodo and holds
// the day uncut, where the row has only its whole part. False means the client was not among those
// loaded; a loaded client without movements gives true and no rows.
bool LibroCheck::righe(int cliente, QVector<MovimentoCopia>& periodo, QVector<double>& dateperiodo,
                       QVector<MovimentoCopia>& portafoglio) const
{
    const auto it = clienti_.find(cliente);
    if (it == clienti_.end())
        return false;
    const Cliente& c = it->second;
    // An upper bound, used only to reserve: rows outside the period may still be skipped.
    qsizetype quante = 0;
    for (int i : c.ordinati)
        quante += qsizetype(mandati_[size_t(i)].fine - mandati_[size_t(i)].inizio);
    periodo.reserve(periodo.size() + quante);
    dateperiodo.reserve(dateperiodo.size() + quante);
    portafoglio.reserve(portafoglio.size() + quante);
    for (size_t i = 0; i < c.ordinati.size(); ++i) {
        const Mandato& m = mandati_[size_t(c.ordinati[i])];
        const bool copia = (c.ruoli[i] & 1) != 0, proprio = (c.ruoli[i] & 2) != 0;
        size_t byte = m.byte;
        for (size_t k = m.inizio; k < m.fine; ++k) {
            // The row is read before deciding whether it is wanted, because reading is what moves
            // byte on to the next one.
            const Riga r = leggiRiga(byte, k);
            const bool periodoRiga = (r.segni & kPeriodo) != 0;
            // The client's own mandates count on every day kept, those of the copy only within the
            // period; a row that is both goes into both lists.
            if (!proprio && !(copia && periodoRiga))
                continue;
            const double data = (r.segni & kDataEsatta) != 0 ? dateEsatte_.at(k) : double(r.data);
            MovimentoCopia x;
            x.mandato = testi_[(r.segni & kAltroTesto) != 0 ? testiAltrove_.at(k) : m.testo];
            x.causale = testi_[r.causale];
            x.data = static_cast<int>(data);
            x.importo = r.importo;
            x.quote = r.quote;
            x.spese = r.spese;
            x.commissioni = r.commissioni;
            if (proprio)
                portafoglio << x;
            if (copia && periodoRiga) {
                periodo << x;
                dateperiodo << data;
            }
        }
    }
    return true;
}

// Tells whether a mandate of the client's copy has movements before the cut-off day; own mandates
// outside the copy do not count. A client that was not loaded gives true, so openings are not
// ruled out for him.
bool LibroCheck::conAperture(int cliente) const
{
    const auto it = clienti_.find(cliente);
    if (it == clienti_.end())
        return true;
    const Cliente& c = it->second;
    for (size_t i = 0; i < c.ordinati.size(); ++i)
        if ((c.ruoli[i] & 1) != 0 && mandati_[size_t(c.ordinati[i])].primaDelTaglio)
            return true;
    return false;
}

// Nothing is returned for a mandate no loaded client holds, for one without a day and for one
// whose first day is unknown. The statement-type filter plays no part.
std::optional<int> LibroCheck::primoGiornoMandato(const QString& mandato) const
{
    const auto it = perChiave_.find(chiaveNoCase(mandato.toUtf8()));
    if (it == perChiave_.end())
        return std::nullopt;
    const Mandato& m = mandati_[size_t(it->second)];
    if (m.primoIgnoto || !m.primo)
        return std::nullopt;
    return static_cast<int>(*m.primo);
}

// ignoto is raised and never lowered, so one flag can gather several calls. Mandates without any
// day leave the minimum alone.
std::optional<double> LibroCheck::primoDi(const std::vector<int>& mandati, bool& ignoto) const
{
    std::optional<double> primo;
    for (int i : mandati) {
        const Mandato& m = mandati_[size_t(i)];
        if (m.primoIgnoto)
            ignoto = true;
        else if (m.primo && (!primo || *m.primo < *primo))
            primo = m.primo;
    }
    return primo;
}

// oggi stands in when the held mandates have no day, and the reale mandates can only bring the
// result forward. With no held day and oggi 45000, a reale day of 44900 gives 44900, one of 45100
// gives 45000. One unknown day among them leaves the whole answer empty.
std::optional<int> LibroCheck::primoGiornoCliente(int cliente, int oggi) const
{
    const auto it = clienti_.find(cliente);
    if (it == clienti_.end())
        return std::nullopt;
    bool ignoto = false;
    const std::optional<double> titolare = primoDi(it->second.titolare, ignoto);
    const std::optional<double> reale = primoDi(it->second.reale, ignoto);
    if (ignoto)
        return std::nullopt;
    double r = titolare.value_or(oggi);
    if (reale && *reale < r)
        r = *reale;
    return static_cast<int>(r);
}

// The pointer leads into this object and must not outlive it. Null is for a client that was not
// loaded.
const LimitiCliente* LibroCheck::limiti(int cliente) const
{
    const auto it = clienti_.find(cliente);
    return it == clienti_.end() || !it->second.limiti ? nullptr : &*it->second.limiti;
}

} // namespace vestra
