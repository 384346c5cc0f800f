#pragma once
// Drives the real counter window the way a player does: presses by control
// name, a recording sound player, a fresh preferences file per test.
//
// A control that is missing (renamed, not built) fails the test that asked
// for it and nothing else: the helpers record the failure with QTest::qFail,
// never dereference what they did not find, and return false or nullptr so
// that a caller can stop with QVERIFY.
#include "counter/gui.h"
#include "prices/prices.h"
#include "shop/moneyfile.h"
#include "shop/prefs.h"
#include "shop/state.h"
#include "voice/player.h"

#include <QAnyStringView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <initializer_list>

namespace fixture {

// Opens the game as start-up does, optionally over a preferences file.
inline GUI *startGame(const QByteArray &prefsFile = {})
{
    QFile::remove(prefModule::prefsFilePath());
    // US dollars unless a test chooses another money.
    QFile::remove(prefModule::moneyFilePath());
    if (!prefsFile.isEmpty()) {
        QDir().mkpath(prefModule::prefsFolder());
        QFile f(prefModule::prefsFilePath());
        if (f.open(QIODevice::WriteOnly))
            f.write(prefsFile);
    }
    prefModule::resetToProgramStart();
    auto *gui = new GUI();
    gui->Event_Open();
    gui->show();
    return gui;
}

inline void closeGame()
{
    delete Prices::existing();
    delete GUI::instance();
}

// Records a failure of the running test; the test goes on to its end, but
// the program does not stop and the next test runs.
inline void fail(const QString &why)
{
    QTest::qFail(qPrintable(why), __FILE__, __LINE__);
}

// A control of the counter window by name, or nullptr (the test has failed).
template <typename T = QWidget> T *control(QAnyStringView name)
{
    const QString wanted = name.toString();
    GUI *gui = GUI::instance();
    T *w = gui ? gui->findChild<T *>(wanted) : nullptr;
    if (!w)
        fail(QStringLiteral("no control %1 of type %2")
                 .arg(wanted, QString::fromLatin1(T::staticMetaObject.className())));
    return w;
}

inline QString text(QAnyStringView name)
{
    QLineEdit *field = control<QLineEdit>(name);
    return field ? field->text() : QStringLiteral("<missing>");
}

// A button, radio button or canvas, pressed with the mouse. False (and the
// test failed) when it is missing or disabled.
inline bool press(QAnyStringView name, QPoint at = {})
{
    QWidget *w = control(name);
    if (!w)
        return false;
    if (!w->isEnabled()) {
        fail(name.toString() + QStringLiteral(" is disabled"));
        return false;
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    return true;
}

// Presses each in turn; stops at the first that cannot be pressed.
template <typename Names> bool pressEach(const Names &names)
{
    for (const auto &name : names) {
        if (!press(name))
            return false;
    }
    return true;
}
inline bool pressAll(std::initializer_list<QAnyStringView> names)
{
    return pressEach(names);
}
inline bool pressAll(const QStringList &names)
{
    return pressEach(names);
}

inline QString priceFields()
{
    QStringList texts;
    for (int n = 2; n <= 9; ++n)
        texts << text(QStringLiteral("EditField%1").arg(n));
    return texts.join(u' ');
}

inline QString quantityFields()
{
    QStringList texts;
    for (int n = 10; n <= 17; ++n)
        texts << text(QStringLiteral("EditField%1").arg(n));
    return texts.join(u' ');
}

inline bool taxNoteShown()
{
    QLabel *note = control<QLabel>(u"StaticText5");
    return note && note->isVisible();
}

inline bool okEnabled()
{
    QPushButton *ok = control<QPushButton>(u"OK");
    return ok && ok->isEnabled();
}

inline bool checked(QAnyStringView radioButton)
{
    QRadioButton *radio = control<QRadioButton>(radioButton);
    return radio && radio->isChecked();
}

// The money canvases by face.
inline QString coin(QAnyStringView face)
{
    static const QHash<QString, QString> byFace{
        {QStringLiteral("$5"), QStringLiteral("Canvas9")},    {QStringLiteral("$1"), QStringLiteral("Canvas10")},
        {QStringLiteral("$.50"), QStringLiteral("Canvas11")}, {QStringLiteral("$.25"), QStringLiteral("Canvas12")},
        {QStringLiteral("$.10"), QStringLiteral("Canvas13")}, {QStringLiteral("$.05"), QStringLiteral("Canvas14")},
        {QStringLiteral("$.01"), QStringLiteral("Canvas15")},
    };
    return byFace.value(face.toString());
}

// Counts bills and coins in by their faces ("$5", "$.25").
template <typename Faces> bool payEach(const Faces &faces)
{
    for (const auto &face : faces) {
        const QString canvas = coin(face);
        if (canvas.isEmpty()) {
            fail(QStringLiteral("no money button %1").arg(QAnyStringView(face).toString()));
            return false;
        }
        if (!press(canvas))
            return false;
    }
    return true;
}
inline bool pay(std::initializer_list<QAnyStringView> faces)
{
    return payEach(faces);
}
inline bool pay(const QStringList &faces)
{
    return payEach(faces);
}

inline QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace fixture
