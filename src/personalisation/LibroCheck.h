#pragma once
// The check of every personalised client reads the book's movements once:
// one ordered read of the movement table (mandate, date) at the start of
// the run, and each client then takes from it the rows his own reads would
// have given (the period's copy and the portfolio yield's movements, in
// the same order), the first movement day of his mandates and of himself,
// and his stored limits. What a client's result needs that the book read
// cannot answer exactly (a mandate held before the period, which needs its
// opening rows; a first day stored as something other than a number) is
// left to the client's own reads, as before.
//
// The read holds the rows of the mandates the run's clients hold, up to
// the valuation day: memory grows with those movements. Nothing here
// touches the session or a window.
#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "personalisation/CopiaLavoro.h"
#include "personalisation/Limiti.h"

namespace vestra {

// What every client of the run shares; a client whose check asks for
// anything else reads for himself.
struct OpzioniLibroCheck {
    bool cointestati = false;   // "Marriage"
    int dataDa = 0;             // first day of the period's copy (primoGiornoCopia)
    int taglio = 0;             // cut-off day of the opening positions
    int dataA = 0;              // valuation day
    QString tabMovimenti;       // the active movement table
    QString filtro;             // the check's statement-type filter (filtroTipoEC)
    bool operator==(const OpzioniLibroCheck&) const = default;
};

class LibroCheck
{
public:
    // Reads the book for the clients. A database failure raises ErroreDati.
    LibroCheck(const OpzioniLibroCheck& opzioni, const QVector<int>& clienti);
    LibroCheck(const LibroCheck&) = delete;
    LibroCheck& operator=(const LibroCheck&) = delete;

    const OpzioniLibroCheck& opzioni() const { return o_; }
    // The client was in the list the book was read for.
    bool contiene(int cliente) const { return clienti_.count(cliente) > 0; }

    // The rows of the client's period copy (without the opening rows) and
    // of his portfolio yield, as the client's own read gives them. False
    // (nothing filled) when the client is not in the book.
    // dateperiodo: the period rows' days as stored.
    bool righe(int cliente, QVector<MovimentoCopia>& periodo, QVector<double>& dateperiodo,
               QVector<MovimentoCopia>& portafoglio) const;
    // A mandate of the client's copy has movements before the cut-off day:
    // his opening rows must be worked out (true also for a client not in
    // the book).
    bool conAperture(int cliente) const;
    // First movement day (of any date) of the mandate, as the table's MIN
    // gives it; nothing when the book cannot tell (ask the table).
    std::optional<int> primoGiornoMandato(const QString& mandato) const;
    // The client's first movement day as dataPrimoMovimento gives it with
    // the book's options and table (oggi for none); nothing when the book
    // cannot tell.
    std::optional<int> primoGiornoCliente(int cliente, int oggi) const;
    // The client's stored limits (nothing when he is not in the book).
    const LimitiCliente* limiti(int cliente) const;

    // The master rows read once for the whole run (the check's valuations
    // share them; nothing in the run changes them).
    AnagraficheCopia& anagrafiche() const { return anagrafiche_; }

    // Rows held, for the benchmark.
    size_t righeLette() const { return righe_; }

private:
    // A row as it is kept: the book's rows fill tens of megabytes, so each
    // takes only what it holds (charges and fees when not zero), and what
    // rarely differs from the usual lives beside it, by row number.
    struct Riga {
        double importo = 0, quote = 0, spese = 0, commissioni = 0;
        std::int32_t data = 0;        // the day (exact unless kDataEsatta)
        std::uint32_t causale = 0;    // in testi_
        std::uint8_t segni = 0;       // kPeriodo, kDataEsatta, kAltroTesto
    };
    static constexpr std::uint8_t kPeriodo = 1;      // dated from the copy's first day
    static constexpr std::uint8_t kDataEsatta = 2;   // the stored day is not a whole number: see dateEsatte_
    static constexpr std::uint8_t kAltroTesto = 4;   // the code is written otherwise than the mandate's first row: see testiAltrove_
    static constexpr std::uint8_t kSpese = 8;        // charges follow
    static constexpr std::uint8_t kCommissioni = 16; // fees follow
    static constexpr std::uint8_t kCausaleAltrove = 32;   // the causal's text number is in causaliAltrove_
    static constexpr size_t kRigaMassima = 1 + 2 + 4 * 8 + 4;
    struct Mandato {
        size_t inizio = 0, fine = 0;          // row numbers
        size_t byte = 0;                      // where its first row lies
        std::uint32_t testo = 0;              // the code as its first row writes it (in testi_)
        int ordine = -1;                      // place in the read (-1: no movement)
        std::optional<double> primo;          // first day, when numeric
        bool primoIgnoto = false;             // the first dated row holds no number
        bool primaDelTaglio = false;          // a row dated before the cut-off day
    };
    struct Cliente {
        std::vector<int> titolare, reale, propri;   // mandate indexes
        std::vector<int> ordinati;                  // copy or portfolio mandates, in read order
        std::vector<std::uint8_t> ruoli;            // per ordinati: 1 copy, 2 portfolio
        std::optional<LimitiCliente> limiti;
    };

    int mandato(const std::string& chiave);
    std::uint32_t testo(QByteArrayView utf8);
    // The rows live in blocks, one after another (a growing array would
    // copy them over and over); a row never straddles two blocks.
    static constexpr size_t kByteBlocco = size_t(2) << 20;
    void aggiungiRiga(const Riga& r);
    // The row at byte p (moved on to the next block where the writer did);
    // p then points past it.
    Riga leggiRiga(size_t& p, size_t k) const;
    static size_t inizioRiga(size_t p)
    {
        return p % kByteBlocco + kRigaMassima > kByteBlocco ? (p / kByteBlocco + 1) * kByteBlocco : p;
    }
    // A block is one large page where the system offers them (aligned to
    // its size, advised as such): on a virtual machine each 4 KB page costs
    // microseconds when first written, even one mapped present beforehand,
    // and a book's rows fill tens of megabytes.
    struct Blocco {
        char* byte = nullptr;
        bool mappato = false;
        Blocco();
        ~Blocco();
        Blocco(Blocco&& b) noexcept : byte(b.byte), mappato(b.mappato) { b.byte = nullptr; }
        Blocco(const Blocco&) = delete;
        Blocco& operator=(const Blocco&) = delete;
        Blocco& operator=(Blocco&&) = delete;
    };
    std::optional<double> primoDi(const std::vector<int>& mandati, bool& ignoto) const;

    OpzioniLibroCheck o_;
    std::unordered_map<int, Cliente> clienti_;
    std::unordered_map<std::string, int> perChiave_;
    std::vector<Mandato> mandati_;
    std::vector<bool> inCategoria_, inCategoriaPrimo_;   // per mandate: passes the filter (the copy's, the first day's)
    std::vector<Blocco> blocchi_;
    size_t righe_ = 0;       // rows kept
    size_t posizione_ = 0;   // bytes written
    std::vector<QString> testi_;
    std::unordered_map<size_t, double> dateEsatte_;
    std::unordered_map<size_t, std::uint32_t> testiAltrove_, causaliAltrove_;
    QHash<QByteArray, std::uint32_t> perTesto_;
    mutable AnagraficheCopia anagrafiche_;
};

} // namespace vestra
