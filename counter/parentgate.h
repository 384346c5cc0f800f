#pragma once
// The parent's gate at the counter: a sum for a grown-up before a setting is
// changed while the children play (the question itself is in shop/gate.h).
#include "shop/gate.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace counter {

class ParentGate : public QDialog
{
    Q_OBJECT
public:
    ParentGate(shop::Dice &dice, QWidget *parent = nullptr);
    const shop::GateQuestion &question() const { return m_question; }

    void accept() override; // OK: accepted only with the right answer

private:
    void ask();
    shop::Dice &m_dice;
    shop::GateQuestion m_question;
    QLabel *m_questionLabel;
    QLabel *m_again;
    QLineEdit *m_answer;
};

// Asks a grown-up at the gate; true when answered. Tests answer in its
// stead; an empty answerer is the dialog again.
bool askParent(QWidget *parent);
void setGateAnswerer(std::function<bool(QWidget *parent)> answerer);

} // namespace counter
