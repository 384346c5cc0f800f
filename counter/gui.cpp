#include "counter/gui.h"

#include "buildinfo.h"
#include "counter/controls.h"
#include "counter/customer.h"
#include "counter/screenfit.h"
#include "counter/tables.h"
#include "prices/prices.h"
#include "shop/order.h"
#include "shop/prefs.h"
#include "shop/rules.h"
#include "shop/state.h"
#include "ui/menus.h"
#include "ui/ui.h"
#include "voice/player.h"
#include "voice/speak.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

using namespace counter;
using voice::Clip;

namespace {
QPointer<GUI> theGui;
} // namespace

GUI::GUI(QWidget *parent) : QMainWindow(parent)
{
    theGui = this;
    setObjectName(QStringLiteral("GUI"));
    setWindowTitle(QStringLiteral("GUI"));
    setMenuBar(menus::buildMenuBar1(this));
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("GUIContent"));
    content->setFixedSize(drawnSize);
    ui::paintBackground(content);
    setCentralWidget(content);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    buildControls(content);
    nameControls();
    addPlayKeys();
    customers = new counter::CustomerDesk(customerParts());
    content->installEventFilter(this);
    for (QWidget *control : content->findChildren<QWidget *>())
        if (qobject_cast<QPushButton *>(control) || control->focusPolicy() != Qt::NoFocus)
            control->installEventFilter(this);

    // A main window has no default-button handling of its own: Return and
    // Enter press the support button wherever the focus is.
    ui::pressOnReturn(this, Kagi1);

    connect(Prices::notifier(), &PricesNotifier::pricesTakenUp, this, [this] {
        RefreshPrices();
        redraw();
        customers->pricesChanged();
    });
}

GUI::~GUI() = default;

void GUI::deadPress()
{
    // With customers, the ticket points at what counts now; in free play a
    // disabled control is as it always was.
    customers->deadPress();
}

// What the customers may touch of the counter: the controls they fill in and
// the handlers they press, as the child would.
counter::CounterParts GUI::customerParts()
{
    counter::CounterParts parts;
    parts.window = this;
    parts.menuBar = menuBar();
    parts.EditField1 = EditField1;
    parts.AmtPaid = AmtPaid;
    parts.Change = Change;
    parts.OK = OK;
    parts.GroupBox1 = GroupBox1;
    // A round button is its frame and the canvas on it: the frame is what
    // shows it disabled.
    for (QPushButton *button : itemButtons)
        parts.orderControls.push_back(button);
    for (int n = 1; n <= 8; ++n)
        parts.orderControls.push_back(canvases[n - 1]->parentWidget());
    parts.orderControls.push_back(BevelButton9);
    for (int n = 9; n <= 15; ++n)
        parts.moneyControls.push_back(canvases[n - 1]->parentWidget());
    parts.BevelButton11_Action = [this] { BevelButton11_Action(); };
    parts.showSalePrices = [this](bool sale) {
        (sale ? RadioButton1 : RadioButton2)->setChecked(true);
        setPriceFields(sale);
    };
    parts.clearCounter = [this] {
        clearOrder();
        OK->setEnabled(false);
        redraw();
    };
    parts.shareKeys = [this](QWidget *window) { shareKeys(window); };
    parts.makeRoomBeside = [this](QSize side) { makeRoomBeside(side); };
    parts.embedBeside = [this](QWidget *side) { embedBeside(side); };
    parts.ItemNo = [this] { return ItemNo; };
    parts.total = [this] { return total; };
    parts.showPaid = [this](const QString &moneyText) {
        s = moneyText;
        AmtPaid->setText(s);
    };
    return parts;
}

GUI *GUI::instance()
{
    return theGui;
}

QAction *GUI::SoundSoundOn() const
{
    return menus::findItem(menuBar(), QStringLiteral("SoundSoundOn"));
}

QAction *GUI::SoundSoundOff() const
{
    return menus::findItem(menuBar(), QStringLiteral("SoundSoundOff"));
}

void GUI::Event_Open()
{
    Start();
}

void GUI::Start()
{
    using namespace prefModule;
    loadPrefs();
    move(Window1Left, Window1Top);
    fitToScreen();

    // The Prices window exists from here on, hidden until Show Prices (a
    // window placed off screen would be dragged back into view by the window
    // manager). Building it is left until something refers to it first
    // (Show Prices): a game played without it never pays for it, in time or
    // memory. The sale prices its list would yield are taken straight from
    // the regular prices, so they are there before any press can arrive.
    Prices::createLater();
    for (int n = 1; n <= 8; ++n)
        itemSale(n) = shop::salePrice(item(n));

    const bool soundOn = soundIsOn();
    if (QAction *on = SoundSoundOn())
        on->setChecked(soundOn);
    if (QAction *off = SoundSoundOff())
        off->setChecked(!soundOn);
    MySound = soundOn;

    if (saleIsOn())
        RadioButton1->setChecked(true);
    else
        RadioButton2->setChecked(true);
    setPriceFields(saleIsOn());

    Dollars = 0;
    Money = 0;
    PleaseFlag = true;
    subtotal = 0;
    total = 0;
    RefreshPrices();
    ItemNo.fill(0);
    customers->start();
}

void GUI::setPriceFields(bool sale)
{
    for (int n = 1; n <= 8; ++n)
        priceFields[n - 1]->setText(sale ? prefModule::itemSale(n) : prefModule::item(n));
}

void GUI::RefreshPrices()
{
    setPriceFields(RadioButton1->isChecked());
}

void GUI::redraw()
{
    // Paint now, since the speech that may follow holds the thread until it
    // ends, but only what changed: a control just shown posts an update of its
    // own first, then the window paints all dirty regions at once. Repainting
    // the whole window took over 2 ms a press.
    if (isVisible()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    }
}

void GUI::showAmountDue(double dollars)
{
    prefModule::number = dollars;
    s = shop::moneyText(prefModule::number);
    EditField1->setText(s);
}

void GUI::BevelButton_Action(int n)
{
    using namespace prefModule;
    if (n < 1 || n > 8)
        return;
    StaticText5->hide();
    subtotal = shop::addItem(subtotal, priceFields[n - 1]->text());
    showAmountDue(shop::centsToDollars(subtotal));
    qint32 &quantity = ItemNo[n - 1];
    quantity = shop::addCents(quantity, 1);
    quantityFields[n - 1]->setText(shop::decimalText(quantity));
    Change->setText(zeroMoney);
    OK->setEnabled(false);
    customers->orderChanged();
    redraw();
    if (MySound) {
        // "OK, fries?" is one sentence: its clips follow without a gap.
        const voice::Sentence sentence;
        for (Clip clip : itemRow(n).clips)
            voice::playAndWait(clip);
    }
}

void GUI::BevelButton9_Action()
{
    using namespace prefModule;
    total = shop::totalWithTax(subtotal);
    showAmountDue(shop::centsToDollars(total));
    StaticText5->show();
    redraw();
    // With customers, the customer answers Total: with the cash, or with
    // "that's not what I ordered" before any money is asked for.
    if (customers->totalPressed()) {
        redraw();
        return;
    }
    voice::SpeakPrice(total);
    OK->setEnabled(shop::paidCovers(AmtPaid->text(), EditField1->text()));
    redraw();
}

void GUI::BevelButton11_Action()
{
    clearOrder();
    redraw();
    if (prefModule::MySound)
        voice::playAndWait(Clip::SndOrder);
    customers->nextOrder();
}

void GUI::clearOrder()
{
    using namespace prefModule;
    StaticText5->hide();
    subtotal = 0;
    total = 0;
    showAmountDue(0);
    ItemNo.fill(0);
    for (QLineEdit *field : quantityFields)
        field->setText(QStringLiteral("0"));
    Dollars = 0;
    Money = 0;
    AmtPaid->setText(zeroMoney);
    Change->setText(zeroMoney);
}

void GUI::RadioButton1_Action()
{
    applySaleSwitch(true);
}

void GUI::RadioButton2_Action()
{
    applySaleSwitch(false);
}

// Yes and No differ only in the prices they put up and the text they save.
void GUI::applySaleSwitch(bool on)
{
    using namespace prefModule;
    setPriceFields(on);
    std::array<QString, 8> prices;
    for (std::size_t i = 0; i < prices.size(); ++i)
        prices[i] = priceFields[i]->text();
    subtotal = shop::subtotalOf(ItemNo, prices);
    showAmountDue(shop::centsToDollars(subtotal));
    StaticText5->hide();
    customers->orderChanged();
    redraw();
    SaleFlag = on ? QStringLiteral("SaleOn") : QStringLiteral("SaleOff");
}

void GUI::Kagi1_Action()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(buildinfo::storeUrl)));
}

bool GUI::Canvas_MouseDown(int n, int x, int y)
{
    using namespace prefModule;
    if (n >= 1 && n <= 8) {
        if (x < 0 || x > 20 || y < 0 || y > 20)
            return false;
        qint32 &quantity = ItemNo[n - 1];
        if (quantity > 0) {
            --quantity;
            quantityFields[n - 1]->setText(shop::decimalText(quantity));
            subtotal = shop::takeOffItem(subtotal, priceFields[n - 1]->text());
        }
        showAmountDue(shop::centsToDollars(subtotal));
        StaticText5->hide();
        Change->setText(zeroMoney);
        customers->orderChanged();
        redraw();
        return false;
    }
    if (n >= 9 && n <= 15) {
        if (customers->moneyPressed(moneyButton(n).cents)) {
            redraw();
            return false;
        }
        Money = shop::addCents(Money, moneyButton(n).cents);
        Dollars = shop::centsToDollars(Money);
        s = shop::moneyText(Dollars);
        AmtPaid->setText(s);
        redraw();
        // Counting money in never disables OK: only the order's handlers do.
        if (shop::paidCovers(AmtPaid->text(), EditField1->text())) {
            OK->setEnabled(true);
            redraw();
        }
    }
    return false;
}

void GUI::Canvas_Paint(int n, QPainter &g)
{
    if (n < 9 || n > 15)
        return;
    const MoneyButton &coin = moneyButton(n);
    const QString face = QString::fromLatin1(coin.face);
    if (m_contentScale != 1.0)
        g.scale(m_contentScale, m_contentScale);
    // Grey while the button counts for nothing (a customer not yet paid).
    g.setPen(canvases[n - 1]->isEnabled() ? QColor(0, 0, 0) : QColor(0x8A, 0x8A, 0x8A));
    // A font standing in for Arial may be wider: the face stays inside the
    // frame's one-pixel border (the frame measured before the content's scale).
    const int inner = qRound(canvases[n - 1]->width() / m_contentScale) - 1 - coin.faceX;
    g.setFont(fitted(ui::font(QStringLiteral("Arial"), 20, false), face, inner));
    g.drawText(QPoint(coin.faceX, 30), face);
}

void GUI::OK_Action()
{
    using namespace prefModule;
    if (customers->okPressed())
        return;
    const qint32 change = shop::changeCents(number, AmtPaid->text());
    Change->setText(shop::moneyText(shop::centsToDollars(change)));
    redraw();
    if (MySound) {
        if (change == 0) {
            voice::playAndWait(Clip::PerfectThankYouVeryMuch);
        } else if (change > 0) {
            PleaseFlag = false;
            const voice::Sentence sentence;
            voice::playAndWait(Clip::YourChangeIs);
            voice::SpeakPrice(change);
        }
    }
    PleaseFlag = true;
}

void GUI::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    Event_Moved();
}

void GUI::Event_Moved()
{
    // Where the platform cannot tell where the window is (Wayland), what it
    // reports means nothing: the place read from the file stays saved.
    if (!ui::canPlaceWindows())
        return;
    prefModule::Window1Top = y();
    prefModule::Window1Left = x();
}

void GUI::closeEvent(QCloseEvent *event)
{
    Event_Close();
    event->accept();
}

void GUI::savePreferences()
{
    // A price still being typed in the Prices window belongs in the file too.
    // A window never built holds nothing typed: it is not built for this.
    if (Prices *prices = Prices::ifBuilt()) {
        prices->commitEdit();
        prices->ListBox1_Change();
    }
    prefModule::savePrefs();
}

void GUI::Event_Close()
{
    // Closing may come in the middle of a sentence (Quit, the close box, the
    // session's end): the voice stops now rather than after the sentence.
    voice::hush();
    savePreferences();
    QApplication::quit();
}
