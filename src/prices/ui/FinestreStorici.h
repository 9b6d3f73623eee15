#pragma once
// Three small windows of the market data: every stored rate of one currency
// (VValute, "Controvalori Valuta"), the stored unit values of one product
// (VIndProd, "Indici del Prodotto"), both newest first and sorted by a
// heading click (left button ascending, any other descending), each at a
// fixed width; and the notice of the display currency (EspMonB), which
// closes itself after a second.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace vestra {

class Griglia;
class ModelloStorico;

class FinestraStorico : public QDialog {
    Q_OBJECT
public:
    ~FinestraStorico() override;

    Griglia* TDBGrid1() const { return m_griglia; }
    QPushButton* cmdExcel() const { return m_cmdExcel; }
    QPushButton* CmdT() const { return m_cmdT; }
    ModelloStorico* modello() const { return m_modello; }
    // A heading clicked: column (0-based, as shown) and mouse button.
    void ordinaPerColonna(int colonna, Qt::MouseButton pulsante);

protected:
    FinestraStorico(const QString& nome, int larghezzaTwips, const QString& nomeCsv, QWidget* parent);
    // Fills the model in the order asked (column 0: the default).
    virtual void carica(int colonnaOrdine, bool ascendente) = 0;
    void posiziona(int posX, int posY);
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

    ModelloStorico* m_modello = nullptr;

private:
    int m_larghezza = 0;
    Griglia* m_griglia = nullptr;
    QPushButton* m_cmdExcel = nullptr;
    QPushButton* m_cmdT = nullptr;
};

class VValute : public FinestraStorico {
    Q_OBJECT
public:
    VValute(const QString& plCod, int plPosX, int plPosY, QWidget* parent = nullptr);
    static void apri(QWidget* opener, const QString& plCod, int plPosX, int plPosY);

protected:
    void carica(int colonnaOrdine, bool ascendente) override;

private:
    QString m_codice;
};

class VIndProd : public FinestraStorico {
    Q_OBJECT
public:
    VIndProd(const QString& plCod, const QString& plDescr, int plPosX, int plPosY, QWidget* parent = nullptr);
    static void apri(QWidget* opener, const QString& plCod, const QString& plDescr, int plPosX, int plPosY);

protected:
    void carica(int colonnaOrdine, bool ascendente) override;

private:
    QString m_codice;
};

class EspMonB : public QDialog {
    Q_OBJECT
public:
    explicit EspMonB(const QString& valutaBase, QWidget* parent = nullptr);
    static void apri(QWidget* opener, const QString& valutaBase);
    QLabel* LbMonBase() const { return m_lbMonBase; }
    QTimer* Timer1() const { return m_timer; }

private:
    QLabel* m_lbMonBase = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace vestra
