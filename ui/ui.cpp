#include "ui/ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPalette>
#include <QSet>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace ui {

void installFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(
        QStringLiteral("Helvetica Neue"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
    QFont::insertSubstitutions(QStringLiteral("Courier"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
}

namespace {

// The desktop's font under the name of the family it resolves to. Desktops
// often name an alias ("Sans Serif"), which every size then resolves again,
// loading the font twice over; the family itself loads it once. The same
// face is drawn either way.
QFont desktopFont()
{
    QFont f = QApplication::font();
    f.setFamilies({QFontInfo(f).family()});
    return f;
}

// The first of a family and its stand-ins that is installed. Asked for a
// family it lacks, Qt searches for that name at every size and asks
// fontconfig for its fallbacks before it takes the same stand-in: asking for
// the stand-in itself draws the same text, a few milliseconds sooner at
// start. Where none is installed, the name stays and Qt's own fallbacks
// decide as before.
QString installedFamily(const QString &family)
{
    static QHash<QString, QString> chosen;
    static QSet<QString> installed;
    static bool watching = false;
    if (!watching && qGuiApp) {
        watching = true;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] {
            chosen.clear();
            installed.clear();
        });
    }
    const QStringList candidates = QStringList{family} + QFont::substitutes(family);
    const QString key = candidates.join(u'\n');
    if (const auto it = chosen.constFind(key); it != chosen.constEnd())
        return *it;
    if (installed.isEmpty()) {
        for (const QString &name : QFontDatabase::families())
            installed.insert(name.toCaseFolded());
    }
    QString use = family;
    for (const QString &candidate : candidates) {
        if (installed.contains(candidate.toCaseFolded())) {
            use = candidate;
            break;
        }
    }
    chosen.insert(key, use);
    return use;
}

} // namespace

QFont font(const QString &family, int size, bool bold)
{
    installFontSubstitutions();
    QFont f = family == u"System" ? desktopFont() : QFont(installedFamily(family));
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

QFont systemFont(bool bold)
{
    QFont f = desktopFont();
    f.setPixelSize(systemTextSize);
    f.setBold(bold);
    return f;
}

QFont fitted(QFont font, const QString &text, int width, int height)
{
    const QStringList lines = text.split(u'\n');
    auto widest = [&lines](const QFont &f) {
        const QFontMetrics fm(f);
        int most = 0;
        for (const QString &line : lines)
            most = std::max(most, fm.horizontalAdvance(line));
        return most;
    };
    auto fits = [&](const QFont &f) {
        const QFontMetrics fm(f);
        return widest(f) <= width && (height <= 0 || int(lines.size()) * fm.lineSpacing() - fm.leading() <= height);
    };
    const int original = font.pixelSize();
    if (original <= 0 || fits(font))
        return font;
    // Text widths scale almost linearly with the size: start from the
    // proportional guess and step down only if hinting made it too wide, so
    // only one or two more sizes are ever loaded.
    const int advance = widest(font);
    font.setPixelSize(std::max(6, advance > width ? original * width / std::max(1, advance) : original - 1));
    while (font.pixelSize() > 6 && !fits(font))
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QPalette lightPalette()
{
    // Active and inactive windows look alike; disabled controls are greyed.
    struct Role {
        QPalette::ColorRole role;
        QRgb normal, disabled;
    };
    static const Role roles[] = {
        {QPalette::WindowText, 0xff000000, 0xffbebebe},    {QPalette::Button, 0xffefefef, 0xffefefef},
        {QPalette::Light, 0xffffffff, 0xffffffff},         {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
        {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},          {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
        {QPalette::Text, 0xff000000, 0xffbebebe},          {QPalette::BrightText, 0xffffffff, 0xffffffff},
        {QPalette::ButtonText, 0xff000000, 0xffbebebe},    {QPalette::Base, 0xffffffff, 0xffefefef},
        {QPalette::Window, 0xffefefef, 0xffefefef},        {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
        {QPalette::Highlight, 0xff308cc6, 0xff919191},     {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
        {QPalette::Link, 0xff0000ff, 0xff0000ff},          {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
        {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7}, {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
        {QPalette::ToolTipText, 0xff000000, 0xff000000},   {QPalette::PlaceholderText, 0x80000000, 0x80000000},
    };
    QPalette p;
    for (const Role &r : roles) {
        p.setColor(QPalette::Active, r.role, QColor::fromRgba(r.normal));
        p.setColor(QPalette::Inactive, r.role, QColor::fromRgba(r.normal));
        p.setColor(QPalette::Disabled, r.role, QColor::fromRgba(r.disabled));
    }
    return p;
}

void paintBackground(QWidget *window)
{
    // Every colour, not only the background: the controls inherit them all,
    // so no colour of a desktop theme is drawn on the lime.
    QPalette p = lightPalette();
    p.setColor(QPalette::Window, background);
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

void pressOnReturn(QWidget *window, QAbstractButton *button)
{
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *press = new QShortcut(QKeySequence(key), window);
        QObject::connect(press, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

void setTextGrowingRight(QLabel *label, const QString &text)
{
    label->setText(text);
    const int needed = label->fontMetrics().horizontalAdvance(text) + 2;
    const QRect box = label->geometry();
    if (needed > box.width()) {
        label->resize(qMin(needed, label->window()->width() - box.left() - 4), box.height());
        label->setFont(fitted(label->font(), text, label->width() - 2));
    }
}

bool canPlaceWindows()
{
    // Every variant of the Wayland platform ("wayland-egl" …) starts so.
    return !QGuiApplication::platformName().startsWith(u"wayland");
}

} // namespace ui
