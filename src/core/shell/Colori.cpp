/*
 * Lets the user pick a colour and returns it as a decimal number in text, keeping the dialog's
 * sixteen custom colours in 64 stored rows. The rows fill a byte block in the shared window state,
 * and the block becomes the colours given to the dialog. After an accepted choice the same path
 * runs backwards, down to the rows. The dialog is a replaceable function, with the system one as
 * fallback.
 */
#include "core/shell/Colori.h"

#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"
#include "core/db/Archivi.h"
#include "platform/db/Transaction.h"

#include <QColorDialog>

namespace vestra {

namespace {
DialogoColore& dialogoImpostato()
{
    static DialogoColore d;
    return d;
}

std::optional<QColor> dialogoDiSistema(QWidget* owner, ColoriPersonalizzati& personalizzati)
{
    // Qt keeps these colours for the whole application, so they are loaded before the dialog is
    // built and read back only after acceptance. A cancelled dialog leaves personalizzati as it
    // came.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, personalizzati[size_t(i)]);
    QColorDialog dlg(Qt::black, owner);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    for (int i = 0; i < 16; ++i)
        personalizzati[size_t(i)] = QColorDialog::customColor(i);
    return dlg.selectedColor();
}
} // namespace

int NumeroColore(const QColor& c)
{
    // Red is the lowest byte: (255, 128, 0) gives 255 + 32768 + 0 = 33023.
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

// Four bytes to a colour, the fourth not read: colour 1 comes from bytes 4, 5 and 6.
ColoriPersonalizzati ColoriDalBlocco(const BloccoColori& b)
{
    ColoriPersonalizzati c;
    for (size_t i = 0; i < 16; ++i)
        c[i] = QColor(b[i * 4], b[i * 4 + 1], b[i * 4 + 2]);
    return c;
}

BloccoColori BloccoDaiColori(const ColoriPersonalizzati& c)
{
    BloccoColori b{};
    for (size_t i = 0; i < 16; ++i) {
        const QColor k = c[i].isValid() ? c[i] : QColor(Qt::black);
        b[i * 4] = static_cast<unsigned char>(k.red());
        b[i * 4 + 1] = static_cast<unsigned char>(k.green());
        b[i * 4 + 2] = static_cast<unsigned char>(k.blue());
        b[i * 4 + 3] = 0;
    }
    return b;
}

void impostaDialogoColore(DialogoColore dialogo)
{
    dialogoImpostato() = std::move(dialogo);
}

QString ScegliColore(QWidget* owner)
{
    QString risultato;
    // A position without a row must read as 0, not as what an earlier call left there.
    statoFinestre().gayPalette.fill(0);

    // An already open shared recordset is used and left open.
    const bool giaAperto = statoCore().gfColoriAperto;
    if (!giaAperto)
        ApriColori();
    // Read again, since the opening may not have succeeded: the dialog still runs then, but no row
    // is read or written.
    const bool aperto = statoCore().gfColoriAperto;
    if (aperto) {
        Recordset& rs = grsColori();
        // Rows outside 0..63 have no place in the block and are skipped;
        // rows from ColInd 0 onwards are read in index order.
        if (rs.setIndex(QStringLiteral("primaria")) && rs.seek(QStringLiteral(">="), 0)) {
            while (!rs.eof()) {
                const int pos = int(rs.number(QStringLiteral("ColInd")));
                if (pos >= 0 && pos < 64)
                    statoFinestre().gayPalette[size_t(pos)] = static_cast<unsigned char>(int(rs.number(QStringLiteral("ColRgb"))) & 0xFF);
                rs.moveNext();
            }
        }
    }

    ColoriPersonalizzati personalizzati = ColoriDalBlocco(statoFinestre().gayPalette);
    const std::optional<QColor> scelto = dialogoImpostato() ? dialogoImpostato()(owner, personalizzati)
                                                            : dialogoDiSistema(owner, personalizzati);
    if (scelto) {
        // Black gives "0", so the empty text can only mean a cancelled dialog.
        risultato = QString::number(NumeroColore(*scelto));
        statoFinestre().gayPalette = BloccoDaiColori(personalizzati);
        if (aperto) {
            // All 64 bytes or none.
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
                rs.setField(QStringLiteral("ColRgb"), int(statoFinestre().gayPalette[size_t(pos)]));
                rs.update();
            }
            t.commit();
        }
    }

    // Only a recordset opened by this call is closed, and the flag goes down with it so that the
    // next call opens it again.
    if (aperto && !giaAperto) {
        grsColori().close();
        statoCore().gfColoriAperto = false;
    }
    return risultato;
}

} // namespace vestra
