// Records customers into a history over and over until killed, printing the
// number of each one once it is committed. Started again on the same file it
// goes on after the last customer there.
#include "history/history.h"
#include "writtencustomer.h"

#include <QCoreApplication>

#include <cstdio>

static void say(const QString &line)
{
    std::fputs((line + u'\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    history::History h(QString::fromLocal8Bit(argv[1]));
    if (!h.open()) {
        say(QStringLiteral("problem: ") + h.problem());
        return 1;
    }
    qint64 i = qint64(h.customers(QStringLiteral("writer")).size());
    say(QStringLiteral("ready ") + QString::number(i));
    for (;; ++i) {
        if (!h.record(writtenCustomer(i))) {
            say(QStringLiteral("problem: ") + h.problem());
            return 1;
        }
        say(QString::number(i));
    }
}
