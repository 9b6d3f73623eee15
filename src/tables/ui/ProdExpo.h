#pragma once
// "PRODOTTI DA ESPORTARE": where the balances export of the client
// situation puts each product (workbook row and column) and each category
// (row), edited row by row in two grids, and the export's settings (columns,
// sheet, days of automatic movements, file per client, average-yield and
// chart workbooks), stored by "&AGGIORNA" and "&USCITA".
//
//     ProdExpo w(this); w.exec();
#include <QDialog>
#include <array>

#include "tables/ProdottiExport.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace vestra {

class ProdExpo : public QDialog {
    Q_OBJECT
public:
    explicit ProdExpo(QWidget* parent = nullptr);

    QLineEdit* Txt(int i) const { return m_txt.at(size_t(i)); }   // 1..11
    QCheckBox* chkFoglio() const { return m_chkFoglio; }
    QPushButton* Command1(int i) const { return m_command1.at(size_t(i)); }
    QTableWidget* TDBGrid2() const { return m_prodotti; }   // products
    QTableWidget* TDBGrid1() const { return m_categorie; }  // categories

    void Salva();                                   // both buttons
    // A grid row edited (row index of the grid), deleted, sorted.
    void rigaProdottoModificata(int riga);
    void rigaCategoriaModificata(int riga);
    void eliminaRigaProdotto(int riga);
    void eliminaRigaCategoria(int riga);
    void ordinaProdotti(int colonna, bool ascendente);
    void ordinaCategorie(int colonna, bool ascendente);
    // The file chosen for box 7 or 11 ("" cancelled: the box keeps its text).
    void fileScelto(int box, const QString& percorso);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void caricaProdotti(int colonna = 0, bool ascendente = true);
    void caricaCategorie(int colonna = 1, bool ascendente = true);
    void scegliFile(int box);
    void mostraErrore(const Esito& e);
    // The settings as the boxes hold them.
    ImpostazioniEsportaSaldi caselle() const;

    std::array<QLineEdit*, 12> m_txt{};
    QCheckBox* m_chkFoglio = nullptr;
    std::array<QPushButton*, 2> m_command1{};
    QTableWidget* m_prodotti = nullptr;
    QTableWidget* m_categorie = nullptr;
    QStringList m_codiciProdotto;
    QStringList m_descrizioniProdotto;
    QStringList m_codiciCategoria;
    bool m_caricamento = false;
    // The settings as the boxes showed them when last filled or stored: a
    // key is written only when its box changed since.
    ImpostazioniEsportaSaldi m_mostrate;
};

// Fills menuHooks().apriProdExpo.
void registraProdExpo();

} // namespace vestra
