/*
 * Loads and stores the 64-byte colour block through the shared Colori recordset. The constructor
 * opens the recordset only when gfColoriAperto is false, then reads the flag again to learn
 * whether the opening worked. The destructor closes the recordset and lowers the flag only when
 * this object did the opening, so a user further out keeps its own.
 */
#include "core/shell/PaletteColori.h"

#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "platform/db/Transaction.h"

namespace vestra {

PaletteColori::PaletteColori()
{
    m_giaAperta = statoCore().gfColoriAperto;
    if (!m_giaAperta)
        ApriColori();
    m_aperta = statoCore().gfColoriAperto;
}

PaletteColori::~PaletteColori()
{
    if (m_aperta && !m_giaAperta) {
        grsColori().close();
        statoCore().gfColoriAperto = false;
    }
}

BloccoColori PaletteColori::leggi()
{
    BloccoColori blocco{};
    if (!m_aperta)
        return blocco;
    Recordset& rs = grsColori();
    if (rs.setIndex(QStringLiteral("primaria")) && rs.seek(QStringLiteral(">="), 0)) {
        while (!rs.eof()) {
            const int pos = int(rs.number(QStringLiteral("ColInd")));
            // ColRgb is cut to its low byte: 255 stays 255, 256 becomes 0. Positions without a row
            // keep the zero of the initialised block.
            if (pos >= 0 && pos < 64)
                blocco[size_t(pos)] = static_cast<unsigned char>(int(rs.number(QStringLiteral("ColRgb"))) & 0xFF);
            rs.moveNext();
        }
    }
    return blocco;
}

void PaletteColori::scrivi(const BloccoColori& blocco)
{
    if (!m_aperta)
        return;
    Transaction t;
    Recordset& rs = grsColori();
    for (int pos = 0; pos < 64; ++pos) {
        const bool trovato = rs.seek(QStringLiteral("="), pos);
        if (trovato) {
            rs.edit();
        } else {
            rs.addNew();
            rs.setField(QStringLiteral("ColInd"), pos);
        }
        rs.setField(QStringLiteral("ColRgb"), int(blocco[size_t(pos)]));
        rs.update();
    }
    t.commit();
}

} // namespace vestra
