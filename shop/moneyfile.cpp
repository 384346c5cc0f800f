#include "shop/moneyfile.h"

#include "shop/prefs.h"
#include "shop/rules.h"

#include <QDir>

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
    // The last "#Money" line counts, as a hand-edited file would be read by eye.
    for (const Directive &d : readDirectives(moneyFilePath())) {
        if (!shop::sameText(d.name, QStringLiteral("Money")))
            continue;
        const shop::Currency *named = shop::currencyByKey(d.text);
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
