// The game's windows on the desktops families really have: a dark theme, a
// larger font, fractional screen scaling, and only DejaVu or Noto fonts in
// place of the Liberation fonts the look was drawn with.
//
// CTest runs this program a second and a third time with
// ZINGAROO_TEST_SANS naming the family that the program's font names
// ("Helvetica Neue", "Arial" and the system font) must resolve to.
#include "app/app.h"
#include "counter/controls.h"
#include "counter/customer.h"
#include "counter/gui.h"
#include "counter/parentgate.h"
#include "help/aboutbox.h"
#include "help/help.h"
#include "prices/prices.h"
#include "progress/progresswindow.h"
#include "shop/currency.h"
#include "shop/customer.h"
#include "shop/customerfile.h"
#include "shop/moneyfile.h"
#include "shop/players.h"
#include "shop/prefs.h"
#include "shop/rules.h"
#include "shop/state.h"
#include "support/testmain.h"
#include "support/textcheck.h"
#include "ui/ui.h"
#include "update/httpfixture.h"
#include "update/selftest.h"
#include "update/updatewindow.h"
#include "voice/player.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

namespace {

App *app()
{
    return static_cast<App *>(qApp);
}

// A dark desktop theme as it reaches the program: the application palette,
// and the same palette for the widget classes a platform theme dresses one
// by one.
QPalette darkDesktopPalette()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), light(0xee, 0xee, 0xee);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, light);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
        p.setColor(group, QPalette::Text, light);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, light);
        p.setColor(group, QPalette::BrightText, Qt::red);
        p.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        p.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        p.setColor(group, QPalette::Mid, QColor(0x28, 0x28, 0x28));
        p.setColor(group, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, window);
        p.setColor(group, QPalette::ToolTipText, light);
        p.setColor(group, QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    }
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(QPalette::Disabled, role, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x7f, 0x7f, 0x7f));
    return p;
}

const char *const themedClasses[] = {"QWidget",   "QLabel",     "QPushButton", "QRadioButton", "QGroupBox",
                                     "QLineEdit", "QMenuBar",   "QTextEdit",   "QTableView",   "QAbstractItemView",
                                     "QDialog",   "QHeaderView"};

void setDesktopPalette(const QPalette &palette)
{
    QApplication::setPalette(palette);
    for (const char *className : themedClasses)
        QApplication::setPalette(palette, className);
}

} // namespace

class TestDesktops : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;
    HttpFixture server; // the update site, which never answers
    QPointer<updateWindow> m_update;
    QPointer<progress::ProgressWindow> m_progress;
    QPointer<counter::ParentGate> m_gate;
    QPalette m_palette;
    QFont m_font;

    // The order ticket with the most on it: a level 3 customer on a sale
    // day, rung up and paid, a coin of the change counted, a tally kept.
    static QWidget *openTicket()
    {
        std::array<QString, 8> prices;
        for (const auto &info : shop::items)
            prices[static_cast<std::size_t>(info.number - 1)] = QString::fromLatin1(info.defaultPrice);
        prefModule::CustomerSettings settings;
        settings.on = true;
        settings.level = 3;
        settings.tally = {12, 9};
        settings.seeded = true;
        for (settings.seed = 1;; ++settings.seed) {
            shop::Dice dice(settings.seed);
            if (shop::nextCustomer(settings.level, prices, false, dice).sale)
                break;
        }
        if (!prefModule::saveCustomers(settings))
            return nullptr;
        GUI *gui = app()->lateStartUp();
        if (!gui || !QTest::qWaitForWindowExposed(gui))
            return nullptr;
        QWidget *ticket = gui->customers->ticket();
        if (!ticket || !QTest::qWaitFor([ticket] { return ticket->isVisible(); }))
            return nullptr;
        const shop::CustomerOrder &order = gui->customers->order();
        for (int n = 1; n <= 8; ++n)
            for (qint32 q = 0; q < order.quantities[static_cast<std::size_t>(n - 1)]; ++q)
                gui->BevelButton_Action(n);
        gui->BevelButton9_Action();
        gui->Canvas_MouseDown(15, 10, 10);
        if (gui->customers->stage() != counter::CustomerDesk::Stage::Counting
            || !ticket->findChild<QWidget *>(QStringLiteral("CustomerSale"))->isVisible())
            return nullptr;
        QCoreApplication::sendPostedEvents(); // the ticket's layout takes up the new lines
        return ticket;
    }

    // Two children, the first with a few customers of every level over the
    // last days: as many as the latest customers' table shows unscrolled.
    static progress::ProgressSource progressSource()
    {
        progress::ProgressSource source;
        source.players = [] {
            return std::vector<progress::PlayerEntry>{{QStringLiteral("a"), QStringLiteral("Anna"), Qt::red},
                                                      {QStringLiteral("b"), QStringLiteral("Ben"), Qt::blue}};
        };
        source.customers = [](const QString &id) {
            std::vector<shop::ServedCustomer> list;
            if (id != u"a")
                return list;
            const qint32 totals[] = {70, 345, 1234, 95, 500, 1999};
            for (int i = 0; i < 6; ++i) {
                shop::ServedCustomer c;
                c.when = QDateTime(QDate::currentDate().addDays(i - 5), QTime(17, 5));
                c.player = id;
                c.level = i % 3 + 1;
                c.money = QStringLiteral("USD");
                c.total = totals[i];
                c.cash = c.total <= 100 ? 100 : 2000;
                c.cashPieces = {c.cash};
                c.expectedChange = c.cash - c.total;
                c.counts = {shop::fewestPieces(shop::usDollars(), c.expectedChange)};
                c.misses = i % 2;
                list.push_back(c);
            }
            return list;
        };
        source.clearHistory = [](const QString &) { return true; };
        return source;
    }

    QWidget *open(const QString &window)
    {
        QWidget *shown = nullptr;
        QFile::remove(prefModule::customersFilePath());
        QFile::remove(prefModule::moneyFilePath());
        if (window == u"counter") {
            QFile::remove(prefModule::prefsFilePath());
            prefModule::resetToProgramStart();
            shown = app()->lateStartUp();
        } else if (window.startsWith(u"counter ")) {
            // The counter with another family's money: other faces on the
            // money buttons, other texts under the amount due.
            QFile::remove(prefModule::prefsFilePath());
            prefModule::resetToProgramStart();
            const shop::Currency *money = shop::currencyByKey(window.section(u' ', 1));
            if (!money || !prefModule::saveMoney(money->id))
                return nullptr;
            shown = app()->lateStartUp();
        } else if (window == u"ticket") {
            QFile::remove(prefModule::prefsFilePath());
            prefModule::resetToProgramStart();
            shown = openTicket();
        } else if (window == u"prices") {
            showPrices();
            shown = Prices::existing();
        } else if (window == u"about") {
            showAbout();
            shown = AboutBox::existing();
        } else if (window == u"help") {
            showHelp();
            shown = Help::existing();
        } else if (window == u"selftest") {
            showSelfTest();
            shown = selfTest::existing();
        } else if (window.startsWith(u"progress")) {
            m_progress = new progress::ProgressWindow(progressSource());
            if (window.endsWith(u"customers"))
                m_progress->findChild<QTabWidget *>()->setCurrentIndex(1);
            m_progress->show();
            shown = m_progress;
        } else if (window == u"chooser") {
            // Three children, one with the longest name a button takes.
            QFile f(prefModule::playersFilePath());
            if (!f.open(QIODevice::WriteOnly)
                || f.write("#Player 1\n#Name Maximilian-Alexande\n#Colour orange\n#Picture sun\n#Player 2\n#Name "
                           "Bo\n#Colour teal\n#Picture moon\n#Player 3\n#Name Ann\n#Colour pink\n#Picture heart\n")
                       < 0)
                return nullptr;
            f.close();
            prefModule::CustomerSettings settings;
            settings.on = true;
            if (!prefModule::saveCustomers(settings))
                return nullptr;
            QFile::remove(prefModule::prefsFilePath());
            prefModule::resetToProgramStart();
            GUI *gui = app()->lateStartUp();
            if (!gui || !QTest::qWaitFor([gui] {
                    return gui->customers->chooser() && gui->customers->chooser()->isVisible();
                }))
                return nullptr;
            shown = gui->customers->chooser();
        } else if (window == u"gate") {
            static shop::Dice dice(5);
            m_gate = new counter::ParentGate(dice);
            m_gate->show();
            shown = m_gate;
        } else if (window == u"update") {
            m_update = new updateWindow(server.url(QStringLiteral("/never")));
            m_update->show();
            shown = m_update;
        }
        if (shown && !QTest::qWaitForWindowExposed(shown))
            return nullptr;
        return shown;
    }

    static void addWindowRows(const QStringList &sizes = {QString()})
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("pointSize");
        for (const char *window : {"counter", "counter INR", "counter CAD", "ticket", "chooser", "gate", "prices",
                                   "about", "help", "selftest", "update", "progress", "progress customers"}) {
            for (const QString &size : sizes)
                QTest::addRow("%s %s", window, size.isEmpty() ? "desktop" : qPrintable(size + QStringLiteral("pt")))
                    << QString::fromLatin1(window) << size.toInt();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        voice::setPlayer(&rec);
        server.setRoute("/never", HttpFixture::Mode::Never, {});
        // A desktop without the Liberation fonts: the program's font names
        // and the desktop's own font all end up in one other family.
        const QString sans = qEnvironmentVariable("ZINGAROO_TEST_SANS");
        if (!sans.isEmpty()) {
            if (!QFontDatabase::families().contains(sans))
                QSKIP(qPrintable(sans + QStringLiteral(" is not installed")));
            for (const QString &name : {QStringLiteral("Helvetica Neue"), QStringLiteral("Arial")}) {
                QFont::removeSubstitutions(name);
                QFont::insertSubstitution(name, sans);
            }
            QFont f = QApplication::font();
            f.setFamily(sans);
            QApplication::setFont(f);
            for (const QString &name : {QStringLiteral("Helvetica Neue"), QStringLiteral("Arial")})
                QCOMPARE(QFontInfo(ui::font(name, 20)).family(), sans);
        }
        m_palette = QApplication::palette();
        m_font = QApplication::font();
    }
    void cleanupTestCase() { voice::setPlayer(nullptr); }
    void cleanup()
    {
        setDesktopPalette(m_palette);
        QApplication::setFont(m_font);
        delete m_update;
        delete m_progress;
        delete m_gate;
        if (auto *w = AboutBox::existing())
            w->close();
        if (auto *w = Help::existing())
            w->close();
        if (auto *w = selfTest::existing())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete Prices::existing();
        delete GUI::instance();
        QFile::remove(prefModule::customersFilePath());
        QFile::remove(prefModule::moneyFilePath());
        QFile::remove(prefModule::playersFilePath());
        shop::setCurrentCurrency(shop::CurrencyId::USD);
    }

    // Every text stands out from what is behind it however dark the desktop,
    // in front and behind another window.
    void darkPalette_data() { addWindowRows(); }
    void darkPalette()
    {
        QFETCH(QString, window);
        setDesktopPalette(darkDesktopPalette());
        QWidget *shown = open(window);
        QVERIFY(shown);
        QStringList faults;
        QWidget other;
        for (const bool active : {true, false}) {
            if (!active) {
                other.show();
                other.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&other));
                QVERIFY(!shown->isActiveWindow());
            }
            const QImage image = shown->grab().toImage();
            // The game's own lime, never the desktop's dark window colour
            // (a corner is window background in every one of them).
            QCOMPARE(image.pixelColor(1, image.height() - 2), ui::background);
            const QList<textcheck::TextBox> boxes = textcheck::textBoxes(shown);
            QVERIFY(!boxes.isEmpty());
            for (const textcheck::TextBox &box : boxes) {
                // Like WCAG, a control that cannot be used need not be read.
                if (!box.enabled)
                    continue;
                const double ratio = textcheck::renderedContrast(image, box.layout);
                if (ratio < textcheck::requiredContrast(box.font))
                    faults << QStringLiteral("%1%2 \"%3\" %4:1")
                                  .arg(active ? QString() : QStringLiteral("behind: "), box.name, box.text.left(20))
                                  .arg(ratio, 0, 'f', 2);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The counter fixes every colour it draws, those of its disabled
    // controls too (OK before a payment, the money before Total): under a
    // dark desktop it looks exactly as under a light one, never with dark,
    // unreadable faded buttons.
    void counterLooksTheSameOnADarkDesktop()
    {
        QImage look[2];
        for (const bool dark : {false, true}) {
            setDesktopPalette(dark ? darkDesktopPalette() : m_palette);
            auto *gui = qobject_cast<GUI *>(open(QStringLiteral("counter")));
            QVERIFY(gui);
            auto *ok = gui->findChild<QWidget *>(QStringLiteral("OK"));
            QVERIFY(ok && !ok->isEnabled());
            look[dark] = gui->centralWidget()->grab().toImage();
            delete Prices::existing();
            delete GUI::instance();
        }
        QCOMPARE(look[1], look[0]);
    }

    // The windows ask for an installed stand-in by its own name; it must be
    // the face Qt itself would pick for the name, and a name with nothing of
    // it installed stays for Qt's fallbacks to decide.
    void fontNamesGiveTheFaceQtWouldPick_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("standIns");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Helvetica Neue bold") << QStringLiteral("Helvetica Neue") << QStringList() << true;
        QTest::newRow("Helvetica Neue plain") << QStringLiteral("Helvetica Neue") << QStringList() << false;
        QTest::newRow("Arial") << QStringLiteral("Arial") << QStringList() << true;
        QTest::newRow("Courier") << QStringLiteral("Courier") << QStringList() << false;
        // Matched whatever the case the name is written in.
        QTest::newRow("stand-in in another case")
            << QStringLiteral("Zingaroo Test Face")
            << QStringList{QStringLiteral("No Such Face"), QFontInfo(QApplication::font()).family().toUpper()} << true;
        QTest::newRow("nothing installed")
            << QStringLiteral("Zingaroo Test Face") << QStringList{QStringLiteral("No Such Face")} << true;
    }
    void fontNamesGiveTheFaceQtWouldPick()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, standIns);
        QFETCH(bool, bold);
        if (!standIns.isEmpty())
            QFont::insertSubstitutions(name, standIns);
        const auto restore = qScopeGuard([&] {
            if (!standIns.isEmpty())
                QFont::removeSubstitutions(name);
        });
        const QFont asked = ui::font(name, 20, bold);
        QFont byName(name);
        byName.setPixelSize(20);
        byName.setBold(bold);
        QCOMPARE(QFontInfo(asked).family(), QFontInfo(byName).family());
        QCOMPARE(QFontInfo(asked).bold(), bold);
        const QStringList installed = QFontDatabase::families();
        const auto isInstalled = [&installed](const QString &family) {
            return installed.contains(family, Qt::CaseInsensitive);
        };
        const QStringList candidates = QStringList{name} + QFont::substitutes(name);
        if (std::any_of(candidates.begin(), candidates.end(), isInstalled))
            QVERIFY2(isInstalled(asked.families().value(0)), qPrintable(asked.families().join(u',')));
        else
            QCOMPARE(asked.families(), QStringList{name});
    }

    // At the desktop's font size, larger ones too, every text fits its
    // control and none runs into another.
    void largerFont_data() { addWindowRows({QString(), QStringLiteral("12"), QStringLiteral("18")}); }
    void largerFont()
    {
        QFETCH(QString, window);
        QFETCH(int, pointSize);
        if (pointSize) {
            QFont f = QApplication::font();
            f.setPointSize(pointSize);
            QApplication::setFont(f);
        }
        QWidget *shown = open(window);
        QVERIFY(shown);
        const QList<textcheck::TextBox> boxes = textcheck::textBoxes(shown);
        QVERIFY(!boxes.isEmpty());
        QStringList faults;
        for (const textcheck::TextBox &box : boxes) {
            if (const QString fault = textcheck::fitFault(box); !fault.isEmpty())
                faults << fault;
        }
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            for (qsizetype j = i + 1; j < boxes.size(); ++j) {
                if (!boxes[i].room.isNull() && !boxes[j].room.isNull() && boxes[i].ink.intersects(boxes[j].ink))
                    faults << QStringLiteral("%1 runs into %2").arg(boxes[i].name, boxes[j].name);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The fields' thin grey borders keep all four edges at fractional scales.
    void fieldBorders_data()
    {
        QTest::addColumn<qreal>("scale");
        for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0})
            QTest::addRow("%g", scale) << scale;
    }
    void fieldBorders()
    {
        QFETCH(qreal, scale);
        QWidget *gui = open(QStringLiteral("counter"));
        QVERIFY(gui);
        // What the window shows on a screen of this scale.
        QImage image(gui->size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::magenta);
        gui->render(&image);
        auto grey = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() == 0x80 && c.green() == 0x80 && c.blue() == 0x80;
        };
        QStringList faults;
        const auto fields = gui->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 19);
        for (QLineEdit *field : fields) {
            const QRect r(field->mapTo(gui, QPoint()), field->size());
            // Device pixels of each one-pixel edge, and the stretch between corners.
            auto span = [scale](int from, int to) {
                return std::pair{int(std::floor(from * scale)), int(std::ceil(to * scale)) - 1};
            };
            const auto [left0, left1] = span(r.left(), r.left() + 1);
            const auto [right0, right1] = span(r.right(), r.right() + 1);
            const auto [top0, top1] = span(r.top(), r.top() + 1);
            const auto [bottom0, bottom1] = span(r.bottom(), r.bottom() + 1);
            struct Edge {
                const char *name;
                bool vertical;
                int band0, band1;
            };
            for (const Edge &edge : {Edge{"left", true, left0, left1}, Edge{"right", true, right0, right1},
                                     Edge{"top", false, top0, top1}, Edge{"bottom", false, bottom0, bottom1}}) {
                const int from = (edge.vertical ? top1 : left1) + 1, to = (edge.vertical ? bottom0 : right0) - 1;
                int missing = 0;
                for (int along = from; along <= to; ++along) {
                    bool found = false;
                    for (int across = edge.band0; across <= edge.band1 && !found; ++across)
                        found = edge.vertical ? grey(across, along) : grey(along, across);
                    missing += !found;
                }
                if (missing)
                    faults << QStringLiteral("%1 %2: %3 of %4 px")
                                  .arg(field->objectName(), QLatin1String(edge.name))
                                  .arg(missing)
                                  .arg(to - from + 1);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("grey missing: ") + faults.join(QStringLiteral("; "))));
    }

    // A coin's face stays inside its frame in whatever font "Arial" is.
    void coinFaces_data()
    {
        QTest::addColumn<int>("canvas");
        for (int n = 9; n <= 15; ++n)
            QTest::addRow("Canvas%d", n) << n;
    }
    void coinFaces()
    {
        QFETCH(int, canvas);
        QVERIFY(open(QStringLiteral("counter")));
        auto *face = GUI::instance()->findChild<counter::Canvas *>(QStringLiteral("Canvas%1").arg(canvas));
        QVERIFY(face && face->paint);
        // Drawn where nothing clips it, to see all of it.
        QImage image(face->size() * 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter g(&image);
            g.setRenderHint(QPainter::TextAntialiasing);
            face->paint(g);
        }
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ink |= QRect(x, y, 1, 1);
        // Inside the one-pixel frame of the rounded rectangle.
        const QRect inner = face->rect().adjusted(1, 1, -1, -1);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(inner.contains(ink), qPrintable(QStringLiteral("ink %1,%2 to %3,%4 outside %5,%6 to %7,%8")
                                                     .arg(ink.left())
                                                     .arg(ink.top())
                                                     .arg(ink.right())
                                                     .arg(ink.bottom())
                                                     .arg(inner.left())
                                                     .arg(inner.top())
                                                     .arg(inner.right())
                                                     .arg(inner.bottom())));
    }
};

ZINGAROO_TEST_MAIN_APP(TestDesktops, App)
#include "tst_desktops.moc"
