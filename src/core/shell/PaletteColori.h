#pragma once
// The sixteen custom colours of the shared colour picker, kept in table
// Colori: 64 bytes (red, green, blue and a zero byte per colour), one row per
// byte (ColInd 0..63, ColRgb the byte).
#include <array>

namespace vestra {

using BloccoColori = std::array<unsigned char, 64>;

// One use of the table: opens the shared recordset when it is not open yet
// and closes it again at the end only in that case (an already open one is
// used and left open).
class PaletteColori {
public:
    PaletteColori();
    ~PaletteColori();
    PaletteColori(const PaletteColori&) = delete;
    PaletteColori& operator=(const PaletteColori&) = delete;

    // False when the table could not be opened: the block reads as zeros
    // and nothing is written.
    bool aperta() const { return m_aperta; }
    // Rows from ColInd 0 onwards, in index order; rows outside 0..63 have no
    // place in the block and are skipped.
    BloccoColori leggi();
    // All 64 bytes in one transaction, or none.
    void scrivi(const BloccoColori& blocco);

private:
    bool m_giaAperta = false;
    bool m_aperta = false;
};

} // namespace vestra
