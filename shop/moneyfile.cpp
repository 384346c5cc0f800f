#include "shop/moneyfile.h"

#include "shop/prefs.h"
#include "shop/rules.h"

#include <QDir>
#include <QStringList>

namespace prefModule {

QString moneyFilePath()
{
    const QString folder = prefsFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(moneyFileName));
}

shop::CurrencyId loadMoney()
{
    shop::CurrencyId money = shop::usDollars().id;
    QByteArray bytes;
    if (!readSmallFile(moneyFilePath(), bytes))
        return money;
    // "#Name text" lines, as in the other files of the folder; the last
    // "#Money" line counts, as a hand-edited file would be read by eye.
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.startsWith(u'#'))
            continue;
        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0 || !shop::sameText(line.mid(1, blank - 1), QStringLiteral("Money")))
            continue;
        const shop::Currency *named = shop::currencyByKey(line.mid(blank + 1).trimmed());
        money = named ? named->id : shop::usDollars().id;
    }
    return money;
}

bool saveMoney(shop::CurrencyId money)
{
    const QString line = QStringLiteral("#Money %1\n").arg(QString::fromLatin1(shop::currency(money).key));
    return writeFileSafely(moneyFilePath(), line.toUtf8());
}

} // namespace prefModule
