// The counter and Prices windows look exactly as they were drawn: each is
// rendered after a fixed sequence and compared pixel for pixel with a
// reference image. Work on start-up speed (fonts, deferred windows) must not
// move a single pixel.
//
// A failing comparison leaves the rendered image and a map of the differing
// pixels in the test's working folder. When the look is meant to change,
// check the new image by eye and copy it over the reference.
#include "app/app.h"
#include "counter/gui.h"
#include "prices/prices.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "support/testmain.h"
#include "voice/player.h"

#include <QFontDatabase>
#include <QImage>
#include <QtTest>

namespace {

// The references were made on Debian 12 with fonts-liberation and
// fonts-dejavu-core, the offscreen platform and Qt's Fusion style. Another
// set of fonts draws other glyphs, which says nothing about the program.
const QStringList referenceFamilies{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};

QString referencePath(const QString &name)
{
    return QStringLiteral(ZINGAROO_LOOK_DIR "/") + name + QStringLiteral(".png");
}

// Opaque red where the images differ, a faint copy of the reference elsewhere.
QImage differenceMap(const QImage &expected, const QImage &actual, int &count, QRect &bounds)
{
    const QSize size = expected.size().expandedTo(actual.size());
    QImage map(size, QImage::Format_ARGB32);
    map.fill(Qt::white);
    count = 0;
    bounds = {};
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool inE = expected.rect().contains(x, y), inA = actual.rect().contains(x, y);
            const QRgb e = inE ? expected.pixel(x, y) : 0, a = inA ? actual.pixel(x, y) : 0;
            if (inE && inA && e == a) {
                const int g = 192 + qGray(e) / 4;
                map.setPixel(x, y, qRgb(g, g, g));
                continue;
            }
            map.setPixel(x, y, qRgb(255, 0, 0));
            ++count;
            bounds |= QRect(x, y, 1, 1);
        }
    }
    return map;
}

void compareWithReference(const QImage &rendered, const QString &name)
{
    const QImage actual = rendered.convertToFormat(QImage::Format_ARGB32);
    const QString actualPath = QDir::current().absoluteFilePath(QStringLiteral("look-%1-actual.png").arg(name));
    QImage expected(referencePath(name));
    if (expected.isNull()) {
        actual.save(actualPath);
        QFAIL(qPrintable(QStringLiteral("no reference %1; this run drew %2").arg(referencePath(name), actualPath)));
    }
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    if (expected == actual)
        return;
    int count = 0;
    QRect bounds;
    const QImage map = differenceMap(expected, actual, count, bounds);
    const QString mapPath = QDir::current().absoluteFilePath(QStringLiteral("look-%1-diff.png").arg(name));
    actual.save(actualPath);
    map.save(mapPath);
    QFAIL(qPrintable(QStringLiteral("%1: %2 pixels differ within (%3,%4 %5x%6), size %7x%8 against %9x%10; "
                                    "drawn: %11, differences: %12")
                         .arg(name)
                         .arg(count)
                         .arg(bounds.x())
                         .arg(bounds.y())
                         .arg(bounds.width())
                         .arg(bounds.height())
                         .arg(actual.width())
                         .arg(actual.height())
                         .arg(expected.width())
                         .arg(expected.height())
                         .arg(actualPath, mapPath)));
}

App *app()
{
    return static_cast<App *>(qApp);
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT
    voice::RecordingPlayer rec;

private Q_SLOTS:
    void initTestCase()
    {
        const QStringList installed = QFontDatabase::families();
        for (const QString &family : referenceFamilies) {
            if (!installed.contains(family))
                QSKIP(qPrintable(QStringLiteral("the reference images were drawn with %1, which is not installed "
                                                "(Debian: fonts-liberation, fonts-dejavu-core)")
                                     .arg(family)));
        }
        if (QGuiApplication::platformName() != u"offscreen")
            QSKIP("the reference images were drawn on the offscreen platform");
        voice::setPlayer(&rec);
    }
    void cleanupTestCase() { voice::setPlayer(nullptr); }
    void cleanup()
    {
        delete Prices::existing();
        delete GUI::instance();
    }

    void window_data()
    {
        QTest::addColumn<QByteArray>("prefsFile");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<bool>("prices");

        const QByteArray saleOn = "#Window1Position 70,10\n#Item1 15\n#Item2 10\n#Item3 5\n#Item4 15\n#Item5 25\n"
                                  "#Item6 5\n#Item7 10\n#Item8 1234\n#SoundFlag SoundOff\n#SaleFlag SaleOn\n";
        // First start: default prices, sale off, nothing ordered.
        QTest::newRow("first-start") << QByteArray() << QStringList() << false;
        // An order taken, totalled, paid and changed: the tax note, the
        // quantities, OK enabled and every money field in use.
        QTest::newRow("order-paid") << QByteArray()
                                    << QStringList{QStringLiteral("BevelButton1"), QStringLiteral("BevelButton1"),
                                                   QStringLiteral("BevelButton2"), QStringLiteral("BevelButton9"),
                                                   QStringLiteral("Canvas10"),     QStringLiteral("OK")}
                                    << false;
        // The sale switched on by the preferences, with a price too wide for its field.
        QTest::newRow("sale-on") << saleOn << QStringList() << false;
        // The Prices window as Show Prices brings it up.
        QTest::newRow("prices") << QByteArray() << QStringList() << true;
    }

    void window()
    {
        QFETCH(QByteArray, prefsFile);
        QFETCH(QStringList, presses);
        QFETCH(bool, prices);

        QFile::remove(prefModule::prefsFilePath());
        if (!prefsFile.isEmpty()) {
            QDir().mkpath(prefModule::prefsFolder());
            QFile f(prefModule::prefsFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(prefsFile);
        }
        prefModule::resetToProgramStart();
        GUI *gui = app()->lateStartUp();
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        for (const QString &name : presses) {
            auto *control = gui->findChild<QWidget *>(name);
            QVERIFY2(control && control->isEnabled(), qPrintable(name));
            QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        }

        QWidget *shown = gui;
        if (prices) {
            showPrices();
            shown = Prices::existing();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
        }
        compareWithReference(shown->grab().toImage(), QString::fromLatin1(QTest::currentDataTag()));
    }
};

ZINGAROO_TEST_MAIN_APP(TestLook, App)
#include "tst_look.moc"
