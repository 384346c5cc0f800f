#include "counter/parentgate.h"

#include "ui/ui.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace counter {

namespace {
std::function<bool(QWidget *)> &answerer()
{
    static std::function<bool(QWidget *)> stand;
    return stand;
}
} // namespace

ParentGate::ParentGate(shop::Dice &dice, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dice(dice)
{
    setObjectName(QStringLiteral("ParentGate"));
    setWindowTitle(QStringLiteral("For Grown-Ups"));
    ui::paintBackground(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 16, 20, 16);
    auto *why = new QLabel(QStringLiteral("A grown-up's setting. To change it, answer this:"), this);
    why->setObjectName(QStringLiteral("ParentGateWhy"));
    why->setFont(ui::font(QStringLiteral("Helvetica Neue"), 15, false));
    why->setWordWrap(true);
    m_questionLabel = new QLabel(this);
    m_questionLabel->setObjectName(QStringLiteral("ParentGateQuestion"));
    m_questionLabel->setFont(ui::font(QStringLiteral("Helvetica Neue"), 24, true));
    m_answer = new QLineEdit(this);
    m_answer->setObjectName(QStringLiteral("ParentGateAnswer"));
    m_answer->setFont(ui::font(QStringLiteral("Helvetica Neue"), 20, false));
    m_answer->setMaxLength(12);
    m_answer->setInputMethodHints(Qt::ImhDigitsOnly);
    m_questionLabel->setBuddy(m_answer);
    m_again = new QLabel(this);
    m_again->setObjectName(QStringLiteral("ParentGateAgain"));
    m_again->setFont(ui::font(QStringLiteral("Helvetica Neue"), 14, false));
    m_again->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("ParentGateButtons"));
    for (QAbstractButton *b : buttons->buttons())
        b->setFont(ui::systemFont());
    connect(buttons, &QDialogButtonBox::accepted, this, &ParentGate::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ParentGate::reject);
    layout->addWidget(why);
    layout->addWidget(m_questionLabel);
    layout->addWidget(m_answer);
    layout->addWidget(m_again);
    layout->addWidget(buttons);
    setFixedWidth(380);
    ask();
    m_again->hide();
}

void ParentGate::ask()
{
    m_question = shop::gateQuestion(m_dice);
    m_questionLabel->setText(m_question.text());
    m_answer->setAccessibleName(m_question.text());
    m_answer->clear();
    m_answer->setFocus();
}

void ParentGate::accept()
{
    if (shop::gateAnswered(m_question, m_answer->text())) {
        QDialog::accept();
        return;
    }
    // Another sum each time, so that guessing round the last one gets nowhere.
    ask();
    m_again->setText(QStringLiteral("That is not it. Here is another one, or press Cancel."));
    m_again->show();
    adjustSize();
}

bool askParent(QWidget *parent)
{
    if (answerer())
        return answerer()(parent);
    static shop::Dice dice(QRandomGenerator::global()->generate64());
    ParentGate gate(dice, parent);
    return gate.exec() == QDialog::Accepted;
}

void setGateAnswerer(std::function<bool(QWidget *)> stand)
{
    answerer() = std::move(stand);
}

} // namespace counter
