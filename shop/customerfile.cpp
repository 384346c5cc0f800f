#include "shop/customerfile.h"

#include "shop/prefs.h"
#include "shop/rules.h"

#include <QDir>

namespace prefModule {

namespace {
int count(const QString &text)
{
    const qint32 value = shop::wholePart(shop::textValue(text));
    return value < 0 ? 0 : value;
}
} // namespace

QString customersFilePath()
{
    const QString folder = prefsFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(customersFileName));
}

CustomerSettings loadCustomers()
{
    CustomerSettings settings;
    // "#Name text" lines, as in the preferences file, in any order.
    for (const Directive &d : readDirectives(customersFilePath())) {
        const QString &name = d.name;
        const QString &text = d.text;
        if (shop::sameText(name, QStringLiteral("Customers")))
            settings.on = shop::sameText(text, QStringLiteral("On"));
        else if (shop::sameText(name, QStringLiteral("CustomerLevel")))
            settings.level = qBound(shop::firstLevel, shop::wholePart(shop::textValue(text)), shop::lastLevel);
        else if (shop::sameText(name, QStringLiteral("Served")))
            settings.tally.served = count(text);
        else if (shop::sameText(name, QStringLiteral("RightFirstTime")))
            settings.tally.rightFirstTime = count(text);
        else if (shop::sameText(name, QStringLiteral("Seed")))
            settings.seed = text.toULongLong(&settings.seeded);
    }
    settings.tally.rightFirstTime = qMin(settings.tally.rightFirstTime, settings.tally.served);
    return settings;
}

bool saveCustomers(const CustomerSettings &settings)
{
    QString text;
    text += QStringLiteral("#Customers %1\n").arg(settings.on ? QStringLiteral("On") : QStringLiteral("Off"));
    text += QStringLiteral("#CustomerLevel %1\n").arg(settings.level);
    text += QStringLiteral("#Served %1\n").arg(settings.tally.served);
    text += QStringLiteral("#RightFirstTime %1\n").arg(settings.tally.rightFirstTime);
    if (settings.seeded)
        text += QStringLiteral("#Seed %1\n").arg(settings.seed);
    return writeFileSafely(customersFilePath(), text.toUtf8());
}

} // namespace prefModule
