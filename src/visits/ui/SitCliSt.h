#pragma once
// "SITUAZIONE PER CLIENTE MEMORIZZATA": the stored situations of a client
// (prefix "SxC" or "SfP" in the work folder), one shown in a grid as it was
// saved (columns, widths, alignments), opened in the spreadsheet program or
// deleted.
#include <QDialog>
#include <QVector>
#include <array>

#include "visits/StoricoSituazioni.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vestra {

class SitCliSt : public QDialog {
    Q_OBJECT
public:
    // tipo: "SxC" or "SfP"; posX, posY: left and top in twips (0: stored).
    SitCliSt(const QString& tipo, int posX, int posY, QWidget* parent = nullptr);
    ~SitCliSt() override;

    QComboBox* cmbNome() const { return m_elenco; }
    QTableWidget* Grid1() const { return m_grid; }
    QLabel* lbTxt(int i) const { return m_lbTxt[i]; }
    QLabel* lbChk(int i) const { return m_lbChk[i]; }
    QPushButton* CmdRp(int i) const { return m_cmdRp[i]; }
    QLineEdit* Txt(int i) const { return m_txt[i]; }
    const QVector<VoceStorico>& voci() const { return m_voci; }
    QString percorsoInUso() const { return m_percorso; }

    void Elenca();
    void Mostra();
    void Elimina();
    void EsciCampo(int i);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Back from another window or program: the chosen file is read again.
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    QString percorsoVoce() const;
    void nonEsiste(const QString& percorso);
    // The window's height after a file of that many data rows was shown.
    void adattaAltezza(int righeLette);

    QString m_tipo;
    QString m_percorso;
    QVector<VoceStorico> m_voci;
    bool m_caricamento = false;
    bool m_chiuso = false;
    bool m_mostrato = false;
    bool m_daRileggere = false;   // left for another window since the last showing
    QString m_testoEntrata;
    std::array<QLineEdit*, 3> m_txt{};
    QComboBox* m_elenco = nullptr;
    QTableWidget* m_grid = nullptr;
    QWidget* m_pannello = nullptr;
    std::array<QLabel*, 3> m_lbTxt{};
    std::array<QLabel*, 2> m_lbChk{};
    std::array<QPushButton*, 2> m_cmdRp{};
    QPushButton* m_excel = nullptr;
    QPushButton* m_file = nullptr;
};

} // namespace vestra
