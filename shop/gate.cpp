#include "shop/gate.h"

#include "shop/rules.h"

#include <charconv>

namespace shop {

QString GateQuestion::text() const
{
    return QStringLiteral("What is %1 \u00D7 %2?").arg(times).arg(tens);
}

GateQuestion gateQuestion(Dice &dice)
{
    GateQuestion q;
    do
        q.tens = dice.between(12, 98);
    while (q.tens % 10 == 0);
    q.times = dice.between(3, 9);
    return q;
}

bool gateAnswered(const GateQuestion &question, const QString &typed)
{
    const QByteArray digits = asciiDigits(typed.trimmed()).toLatin1();
    if (digits.isEmpty() || digits.size() > 6)
        return false;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    return error == std::errc() && end == digits.constData() + digits.size() && value == question.answer();
}

} // namespace shop
