#include "situation/RendimentoMedio.h"

#include <QFileInfo>
#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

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

namespace {

double rmArrotonda(double v) { return std::round(v * 100.0) / 100.0; }

QString rmCella(int riga, int colonna)
{
    return QStringLiteral("riga %1, colonna %2").arg(riga).arg(colonna);
}

} // namespace

#ifdef VESTRA_CON_ORCUS

bool RendimentoMedioDisponibile() { return true; }

namespace {

using orcus::spreadsheet::document;

// The names of the sheets, in order.
QStringList rmFogli(const document& doc)
{
    QStringList nomi;
    for (size_t i = 0; i < doc.get_sheet_count(); ++i) {
        const std::string_view n = doc.get_sheet_name(orcus::spreadsheet::sheet_t(i));
        nomi << QString::fromUtf8(n.data(), qsizetype(n.size()));
    }
    return nomi;
}

} // namespace

EsitoRendimentoMedio CalcolaRendimentoMedio(const IngressoRendimentoMedio& in)
{
    EsitoRendimentoMedio r;
    const QString estensione = QFileInfo(in.file).suffix().toLower();
    if (estensione == QLatin1String("xls")) {
        r.esito = Esito::fallito(QStringLiteral("Il file ") + in.file + QLatin1Char('\n')
                                 + QStringLiteral("è in formato .xls: salvarlo in formato .xlsx"));
        return r;
    }
    if (!QFileInfo(in.file).isFile()) {
        r.esito = Esito::fallito(QStringLiteral("File esterno inesistente"), in.file);
        return r;
    }
    if (in.riga < 1 || in.colonna < 1) {
        r.esito = Esito::fallito(QStringLiteral("CELLA DEL RENDIMENTO NON VALIDA: ") + rmCella(in.riga, in.colonna));
        return r;
    }

    document doc{orcus::spreadsheet::range_size_t{1048576, 16384}};
    orcus::spreadsheet::import_factory fabbrica{doc};
    try {
        const std::string percorso = QFileInfo(in.file).absoluteFilePath().toStdString();
        if (estensione == QLatin1String("ods")) {
            orcus::orcus_ods lettore(&fabbrica);
            lettore.read_file(percorso);
        } else {
            orcus::orcus_xlsx lettore(&fabbrica);
            lettore.read_file(percorso);
        }
    } catch (const std::exception& e) {
        r.esito = Esito::fallito(QStringLiteral("Impossibile leggere il file ") + in.file, QString::fromUtf8(e.what()));
        return r;
    }

    const QStringList fogli = rmFogli(doc);
    const int saldi = SceltaFoglioSaldi(fogli, in.foglioSaldi);
    if (saldi < 0) {
        r.esito = Esito::fallito(QStringLiteral("IL FOGLIO  '") + in.foglioSaldi + QStringLiteral("'  NON ESISTE"));
        return r;
    }
    // No sheet of that name: the results are read on the balances sheet.
    int risultati = SceltaFoglioSaldi(fogli, in.foglioRisultati);
    if (risultati < 0)
        risultati = saldi;

    ixion::model_context& cxt = doc.get_model_context();
    try {
        // Every formula of the workbook is computed again from the new cells.
        ixion::abs_range_set_t formule;
        for (size_t s = 0; s < doc.get_sheet_count(); ++s) {
            const orcus::spreadsheet::sheet* f = doc.get_sheet(orcus::spreadsheet::sheet_t(s));
            if (!f)
                continue;
            const ixion::abs_range_t area = f->get_data_range();
            if (!area.valid())
                continue;
            for (ixion::row_t y = area.first.row; y <= area.last.row; ++y)
                for (ixion::col_t x = area.first.column; x <= area.last.column; ++x) {
                    const ixion::abs_address_t a(ixion::sheet_t(s), y, x);
                    if (cxt.get_celltype(a) == ixion::celltype_t::formula)
                        formule.insert(ixion::abs_range_t(a));
                }
        }

        ixion::abs_range_set_t scritte;
        for (const CellaXlsx& c : CelleFoglioSaldi(in.colonne, in.nomeCliente, in.righe)) {
            const ixion::abs_address_t a(saldi, c.riga - 1, c.colonna - 1);
            // A formula the balances fall on gives way to them: it stops
            // listening to its cells first, or the engine would compute a
            // cell that no longer exists.
            if (cxt.get_celltype(a) == ixion::celltype_t::formula)
                ixion::unregister_formula_cell(cxt, a);
            if (c.testo)
                cxt.set_string_cell(a, c.stringa.toStdString());
            else
                cxt.set_numeric_cell(a, c.numero);
            scritte.insert(ixion::abs_range_t(a));
            formule.erase(ixion::abs_range_t(a));
        }

        const std::vector<ixion::abs_range_t> ordine = ixion::query_and_sort_dirty_cells(cxt, scritte, &formule);
        ixion::calculate_sorted_cells(cxt, ordine, 0);

        double letti[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int riga = in.riga + k;
            const ixion::abs_address_t a(risultati, riga - 1, in.colonna - 1);
            const ixion::cell_access cella = cxt.get_cell_access(a);
            // An empty cell counts 0, as for any figure read from a sheet.
            if (cella.get_value_type() == ixion::cell_value_t::empty)
                continue;
            if (cella.get_value_type() != ixion::cell_value_t::numeric) {
                QString motivo;
                if (cella.get_value_type() == ixion::cell_value_t::error) {
                    const std::string_view e = ixion::get_formula_error_name(cella.get_error_value());
                    motivo = QString::fromUtf8(e.data(), qsizetype(e.size()));
                }
                r.esito = Esito::fallito(QStringLiteral("Il risultato in ") + rmCella(riga, in.colonna)
                                             + QStringLiteral(" del foglio non è un numero"),
                                         motivo);
                return r;
            }
            letti[k] = cella.get_numeric_value();
        }
        r.rendimento = rmArrotonda(letti[0]);
        r.varianza = rmArrotonda(letti[1]);
    } catch (const std::exception& e) {
        r.esito = Esito::fallito(QStringLiteral("Errore nel calcolo del file ") + in.file, QString::fromUtf8(e.what()));
    }
    return r;
}

#else

bool RendimentoMedioDisponibile() { return false; }

EsitoRendimentoMedio CalcolaRendimentoMedio(const IngressoRendimentoMedio& in)
{
    EsitoRendimentoMedio r;
    r.esito = Esito::fallito(QStringLiteral("Calcolo del rendimento medio non disponibile"), in.file);
    return r;
}

#endif

void SalvaRendimentoMedio(int cliente, double rendimento, double varianza)
{
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        throw ErroreDati(d.lastError());
    const QString tutto = QStringLiteral("   z");
    // A new row first, with the zero limits; then the two figures, in
    // either case. The key compares the mandate binary: "   Z" is another row.
    if (!d.exec(QStringLiteral("INSERT OR IGNORE INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                               " PpPercAlcMin, PpPercAlcMax, PpPercVarInf, PpPercVarSup, PpOut, PpData)"
                               " VALUES (?, ?, 0, 0, 0, 0, 0, 0, ' ', 0)"),
                {cliente, tutto})
        || !d.exec(QStringLiteral("UPDATE PersPortafoglio SET PpPercRendim = ?, PpPercVarian = ?"
                                  " WHERE PpCliente = ? AND PpMandato = ?"),
                   {rendimento, varianza, cliente, tutto})
        || !tr.commit())
        throw ErroreDati(d.lastError());
}

} // namespace vestra
