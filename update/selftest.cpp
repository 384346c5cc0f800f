#include "update/selftest.h"

#include "buildinfo.h"
#include "ui/menus.h"
#include "ui/onewindow.h"
#include "ui/ui.h"
#include "update/updatewindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {
ui::OneWindow<selfTest> theWindow;
}

selfTest *selfTest::instance()
{
    return theWindow.get([] { return new selfTest(); });
}

selfTest *selfTest::existing()
{
    return theWindow.existing();
}

selfTest::selfTest()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("selfTest"));
    setWindowTitle(QStringLiteral("Self Test"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(217, 102);
    ui::paintBackground(this);

    StaticText1 = new QLabel(QStringLiteral("Version:"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(ui::fitted(ui::systemFont(true), StaticText1->text(), 67));
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticText1->setGeometry(38, 19, 67, 20);

    StaticText2 = new QLabel(QStringLiteral("2.2.0 Intel"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setFont(ui::systemFont(false));
    StaticText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText2->setGeometry(105, 19, 70, 20);

    PushButton1 = new QPushButton(QStringLiteral("Check for Updates"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setFont(ui::fitted(ui::systemFont(true), PushButton1->text(), 157 - 8));
    PushButton1->setGeometry(28, 61, 157, 21);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &selfTest::PushButton1_Action);
    // A plain window has no default-button handling of its own.
    ui::pressOnReturn(this, PushButton1);

    menus::addShellShortcuts(this);
    StaticText2_Open();
}

void selfTest::StaticText2_Open()
{
    // The long version text is wider than the design's "2.2.0 Intel".
    ui::setTextGrowingRight(StaticText2, QString::fromUtf8(buildinfo::longVersion));
}

void selfTest::PushButton1_Action()
{
    // A new window and client for every check. This window steps aside once
    // the check has started and stays hidden until Check Now shows it again.
    updateWindow window;
    connect(&window, &updateWindow::opened, this, &QWidget::hide);
    window.exec();
}

void selfTest::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A closed window is gone at once for everyone who asks, even before its
    // deferred deletion: the next Check Now makes a fresh one.
    if (event->isAccepted())
        theWindow.release(this);
}

void showSelfTest()
{
    ui::showInFront(selfTest::instance());
}
