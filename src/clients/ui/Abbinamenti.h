#pragma once
// "ABBINAMENTI PER LE VISITE" (Abbinamenti) and "GESTIONE DI GRUPPI"
// (GesTeam): one window shape for the current client's visit pairing and
// its team. A title row (the client, its number), the selector of every
// client and the list of the members; the action button adds the client
// chosen in the selector ("&ABBINA"/"&ASSOCIA") or removes the member
// chosen in the list ("&DISABBINA"). Every change is stored at once; the
// current client record (gCliente) changes only after the commit.
#include <QAbstractListModel>
#include <QDialog>
#include <QVector>
#include <array>

#include "clients/Abbinamenti.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vestra {

// The selector's lines over every client, with each line's code in its data.
class ModelloVociClienti : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void imposta(QVector<VoceCliente> voci, bool localitaPrima);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QVector<VoceCliente> m_voci;
    bool m_localitaPrima = false;
};

enum class Raggruppamento { Visite, Squadre };

class Abbinamenti : public QDialog {
    Q_OBJECT
public:
    explicit Abbinamenti(Raggruppamento r, QWidget* parent = nullptr);
    ~Abbinamenti() override;

    void Carica();
    static void Apri(QWidget* opener, Raggruppamento r);

    void CaricaClienti();
    void CaricaAbbinati();   // the members (CaricaSquadra for teams)
    void AbbinaCliente();    // AssociaCliente for teams
    void DisabbinaCliente();

    int numero() const { return m_numero; }
    QComboBox* Combo1() const { return m_combo; }
    QListWidget* List1() const { return m_lista; }
    QPushButton* CmdI(int i) const { return m_cmdI[size_t(i)]; }
    QLabel* LbTitolo(int i) const { return m_titolo[size_t(i)]; }
    // A member line (81 characters, the code at 69-74).
    static QString rigaMembro(const VoceCliente& v);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool squadre() const { return m_r == Raggruppamento::Squadre; }
    void azione();

    Raggruppamento m_r;
    int m_corrente = 0;
    int m_numero = 0;
    ModelloVociClienti* m_modello = nullptr;
    QComboBox* m_combo = nullptr;
    QListWidget* m_lista = nullptr;
    std::array<QLabel*, 3> m_titolo{};
    std::array<QPushButton*, 2> m_cmdI{};
};

} // namespace vestra
