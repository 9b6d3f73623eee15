#pragma once
// The memo panel (pctMemo, "STORICIZZA SIT. CLIENTE") over the situation: the
// name part of the memo file (Text1, "Nome del file", at most 7 characters)
// and "&CONFERMA" / "&USCITA" (cmdMemo_0, cmdMemo_1).
#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class PannelloMemo : public QFrame
{
    Q_OBJECT
public:
    explicit PannelloMemo(QWidget* parent = nullptr);

    QLabel* lbStorico = nullptr;
    QLabel* lbNomeSaldoCC = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QPushButton*, 2> cmdMemo{};

signals:
    void premuto(int indice);
};

} // namespace vestra
