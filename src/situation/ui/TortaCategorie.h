#pragma once
// The pie panel of the situation (pctTorta): up to three pies, one per total
// class, each slice a category in its colour with a black outline, and the
// legend labels lbCateg(i) (code on the category's colour) and lbPerc(i)
// (share). Slices stay until the panel is cleared.
#include <QLabel>
#include <QWidget>
#include <array>
#include <vector>

#include "situation/Cointestazioni.h"

namespace vestra {

class TortaCategorie : public QWidget
{
    Q_OBJECT
public:
    explicit TortaCategorie(QWidget* parent = nullptr);

    // Draws the slice and fills its legend entry (width set from the pie count).
    void DisegnaSpicchioCategoria(const Spicchio& s);
    void pulisci();

    const std::vector<Spicchio>& spicchi() const { return spicchi_; }
    QLabel* lbCateg(int i) const { return categ_[size_t(i)]; }
    QLabel* lbPerc(int i) const { return perc_[size_t(i)]; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<Spicchio> spicchi_;
    std::array<QLabel*, 30> categ_{};
    std::array<QLabel*, 30> perc_{};
};

} // namespace vestra
