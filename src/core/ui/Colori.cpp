/*
 * Runs the colour choice from stored palette to returned number. Each call reads the palette block
 * into the shared window state, turns it into sixteen colours and hands them to the replacement
 * dialog, if one is set, or to Qt's. Only an accepted choice writes the custom colours back.
 */
#include "core/ui/Colori.h"

#include "core/shell/PaletteColori.h"
#include "core/ui/StatoFinestre.h"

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
    // Qt keeps custom colours for the whole application, so all sixteen are overwritten before
    // each use, which also drops edits left by a cancelled dialog.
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
    // Red 255, green 128, blue 0 gives 255 + 256 x 128 + 0 = 33023.
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

ColoriPersonalizzati ColoriDalBlocco(const BloccoColori& b)
{
    ColoriPersonalizzati c;
    // Colour 2 comes from bytes 8, 9 and 10; byte 11 is skipped.
    for (size_t i = 0; i < 16; ++i)
        c[i] = QColor(b[i * 4], b[i * 4 + 1], b[i * 4 + 2]);
    return c;
}

BloccoColori BloccoDaiColori(const ColoriPersonalizzati& c)
{
    BloccoColori b{};
    for (size_t i = 0; i < 16; ++i) {
        // An invalid colour is stored as black.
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
    PaletteColori palette;
    statoFinestre().gayPalette = palette.leggi();

    ColoriPersonalizzati personalizzati = ColoriDalBlocco(statoFinestre().gayPalette);
    const std::optional<QColor> scelto = dialogoImpostato() ? dialogoImpostato()(owner, personalizzati)
                                                            : dialogoDiSistema(owner, personalizzati);
    if (scelto) {
        risultato = QString::number(NumeroColore(*scelto));
        statoFinestre().gayPalette = BloccoDaiColori(personalizzati);
        palette.scrivi(statoFinestre().gayPalette);
    }
    return risultato;
}

} // namespace vestra
