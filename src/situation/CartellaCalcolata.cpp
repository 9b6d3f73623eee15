/*
 * Loads an xlsx or ods workbook through orcus, writes given cells into one sheet, recomputes the
 * workbook's formulas with ixion and hands the results back by cell or by sheet. leggi must
 * succeed first: it builds the document that calcola changes and that cella and risultati read.
 * Row and column numbers are one-based at this interface and zero-based inside ixion, while sheet
 * indexes are zero-based on both sides. Without VESTRA_CON_ORCUS the same methods exist, but the
 * reading and computing ones fail with a message and the others return empty values.
 */
#include "situation/CartellaCalcolata.h"

#include <QFileInfo>

#ifdef VESTRA_CON_ORCUS
#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#endif

namespace vestra {

#ifdef VESTRA_CON_ORCUS

struct CartellaCalcolata::Dati {
    // The grid is 1048576 rows by 16384 columns, the full size of an xlsx sheet.
    orcus::spreadsheet::document doc{orcus::spreadsheet::range_size_t{1048576, 16384}};
    // Set only once a read has ended without an exception; until then the other methods treat the
    // workbook as not loaded, even if part of it is already in doc.
    bool letta = false;

    // Calls f(address) for every formula cell of every sheet.
    template <typename F>
    void perOgniFormula(F f) const
    {
        const ixion::model_context& cxt = doc.get_model_context();
        for (size_t s = 0; s < doc.get_sheet_count(); ++s) {
            const orcus::spreadsheet::sheet* foglio = doc.get_sheet(orcus::spreadsheet::sheet_t(s));
            if (!foglio)
                continue;
            const ixion::abs_range_t area = foglio->get_data_range();
            if (!area.valid())
                continue;
            // Both ends of the data range are inclusive, hence the <= in the two loops.
            for (ixion::row_t y = area.first.row; y <= area.last.row; ++y)
                for (ixion::col_t x = area.first.column; x <= area.last.column; ++x) {
                    const ixion::abs_address_t a(ixion::sheet_t(s), y, x);
                    if (cxt.get_celltype(a) == ixion::celltype_t::formula)
                        f(a);
                }
        }
    }

    // Turns the engine's typed value into a ValoreCalcolato. An empty cell keeps the default one,
    // and an error carries its name in testo. Engine exceptions pass through, so the callers catch
    // them.
    ValoreCalcolato valore(const ixion::abs_address_t& a) const
    {
        ValoreCalcolato v;
        const ixion::cell_access c = doc.get_model_context().get_cell_access(a);
        switch (c.get_value_type()) {
        case ixion::cell_value_t::empty:
            break;
        case ixion::cell_value_t::numeric:
            v.tipo = ValoreCalcolato::Tipo::Numero;
            v.numero = c.get_numeric_value();
            break;
        case ixion::cell_value_t::string: {
            v.tipo = ValoreCalcolato::Tipo::Testo;
            const std::string_view s = c.get_string_value();
            v.testo = QString::fromUtf8(s.data(), qsizetype(s.size()));
            break;
        }
        case ixion::cell_value_t::error: {
            v.tipo = ValoreCalcolato::Tipo::Errore;
            const std::string_view e = ixion::get_formula_error_name(c.get_error_value());
            v.testo = QString::fromUtf8(e.data(), qsizetype(e.size()));
            break;
        }
        default:
            v.tipo = ValoreCalcolato::Tipo::Altro;
            break;
        }
        return v;
    }
};

bool CartellaCalcolata::disponibile() { return true; }

bool CartellaCalcolata::leggi(const QString& file, QString* errore)
{
    // The previous workbook is dropped before the file is opened, so a failed read leaves nothing
    // of it to query.
    d_ = std::make_unique<Dati>();
    orcus::spreadsheet::import_factory fabbrica{d_->doc};
    try {
        const std::string percorso = QFileInfo(file).absoluteFilePath().toStdString();
        // The extension alone picks the reader, in any letter case: everything but "ods" goes to
        // the xlsx one.
        if (QFileInfo(file).suffix().toLower() == QLatin1String("ods")) {
            orcus::orcus_ods lettore(&fabbrica);
            lettore.read_file(percorso);
        } else {
            orcus::orcus_xlsx lettore(&fabbrica);
            lettore.read_file(percorso);
        }
    } catch (const std::exception& e) {
        if (errore)
            *errore = QString::fromUtf8(e.what());
        return false;
    }
    d_->letta = true;
    return true;
}

QStringList CartellaCalcolata::fogli() const
{
    QStringList nomi;
    if (!d_ || !d_->letta)
        return nomi;
    for (size_t i = 0; i < d_->doc.get_sheet_count(); ++i) {
        const std::string_view n = d_->doc.get_sheet_name(orcus::spreadsheet::sheet_t(i));
        nomi << QString::fromUtf8(n.data(), qsizetype(n.size()));
    }
    return nomi;
}

// Writes celle into the sheet, then recomputes. An exception midway does not undo the cells
// already written, and the workbook still counts as loaded.
bool CartellaCalcolata::calcola(int foglio, const std::vector<CellaXlsx>& celle, QString* errore)
{
    if (!d_ || !d_->letta || foglio < 0 || size_t(foglio) >= d_->doc.get_sheet_count()) {
        if (errore)
            *errore = QStringLiteral("foglio inesistente");
        return false;
    }
    ixion::model_context& cxt = d_->doc.get_model_context();
    try {
        // Every formula of the workbook is computed again from the new cells.
        ixion::abs_range_set_t formule;
        // Collected before any cell is written, since the loop below takes out the formulas that
        // are overwritten.
        d_->perOgniFormula([&formule](const ixion::abs_address_t& a) { formule.insert(ixion::abs_range_t(a)); });

        ixion::abs_range_set_t scritte;
        for (const CellaXlsx& c : celle) {
            // A cell with riga 5 and colonna 3 lands on row 4, column 2 of the engine.
            const ixion::abs_address_t a(foglio, c.riga - 1, c.colonna - 1);
            // A formula the cells fall on gives way to them: it stops
            // listening to its cells first, or the engine would compute a
            // cell that no longer exists.
            if (cxt.get_celltype(a) == ixion::celltype_t::formula)
                ixion::unregister_formula_cell(cxt, a);
            if (c.testo)
                cxt.set_string_cell(a, c.stringa.toStdString());
            else
                cxt.set_numeric_cell(a, c.numero);
            scritte.insert(ixion::abs_range_t(a));
            // This address now holds a plain value, so it must not stay among the formulas to
            // compute.
            formule.erase(ixion::abs_range_t(a));
        }

        // The sort puts each formula after those it depends on. Passing formule adds the ones that
        // do not depend on the written cells, which would otherwise be left out.
        const std::vector<ixion::abs_range_t> ordine = ixion::query_and_sort_dirty_cells(cxt, scritte, &formule);
        // With 0 threads the calculation runs in the calling thread.
        ixion::calculate_sorted_cells(cxt, ordine, 0);
    } catch (const std::exception& e) {
        if (errore)
            *errore = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// An unloaded workbook or a row or column below 1 gives a default value; an engine exception comes
// back as an Errore value with its text.
ValoreCalcolato CartellaCalcolata::cella(int foglio, int riga, int colonna) const
{
    if (!d_ || !d_->letta || riga < 1 || colonna < 1)
        return {};
    try {
        return d_->valore(ixion::abs_address_t(foglio, riga - 1, colonna - 1));
    } catch (const std::exception& e) {
        return {ValoreCalcolato::Tipo::Errore, 0, QString::fromUtf8(e.what())};
    }
}

std::vector<CelleFoglioXlsx> CartellaCalcolata::risultati() const
{
    std::vector<CelleFoglioXlsx> fogli;
    if (!d_ || !d_->letta)
        return fogli;
    // The local vector hides the method of the same name, hence this->.
    const QStringList nomi = this->fogli();
    // One entry per sheet in workbook order, even for sheets without formulas, because a.sheet is
    // used below as an index into this vector.
    for (const QString& n : nomi)
        fogli.push_back({n, {}});
    d_->perOgniFormula([&](const ixion::abs_address_t& a) {
        ValoreCalcolato v;
        try {
            v = d_->valore(a);
        } catch (const std::exception&) {
            // A formula whose value cannot be read is left out, and the scan goes on with the
            // next.
            return;
        }
        // Errors, empty values and other types are left out too, so a formula missing from the
        // list has no usable number or text.
        if (v.tipo != ValoreCalcolato::Tipo::Numero && v.tipo != ValoreCalcolato::Tipo::Testo)
            return;
        CellaXlsx c;
        // Back to one-based numbers: engine row 4 becomes riga 5.
        c.riga = int(a.row) + 1;
        c.colonna = int(a.column) + 1;
        c.risultato = true;
        c.testo = v.tipo == ValoreCalcolato::Tipo::Testo;
        c.stringa = v.testo;
        c.numero = v.numero;
        fogli[size_t(a.sheet)].celle.push_back(c);
    });
    return fogli;
}

#else

// Empty, but still needed: d_ can only be destroyed where Dati is a complete type.
struct CartellaCalcolata::Dati {};

bool CartellaCalcolata::disponibile() { return false; }

bool CartellaCalcolata::leggi(const QString&, QString* errore)
{
    if (errore)
        *errore = QStringLiteral("calcolo dei fogli non disponibile");
    return false;
}

QStringList CartellaCalcolata::fogli() const { return {}; }

bool CartellaCalcolata::calcola(int, const std::vector<CellaXlsx>&, QString* errore)
{
    if (errore)
        *errore = QStringLiteral("calcolo dei fogli non disponibile");
    return false;
}

ValoreCalcolato CartellaCalcolata::cella(int, int, int) const { return {}; }

std::vector<CelleFoglioXlsx> CartellaCalcolata::risultati() const { return {}; }

#endif

// Defined after both variants of Dati, so that whichever is compiled is complete when d_ is
// destroyed.
CartellaCalcolata::CartellaCalcolata() = default;
CartellaCalcolata::~CartellaCalcolata() = default;

} // namespace vestra
