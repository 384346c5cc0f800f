#include "counter/gui.h"

#include "buildinfo.h"
#include "counter/controls.h"
#include "counter/customer.h"
#include "counter/pieces.h"
#include "counter/screenfit.h"
#include "counter/tables.h"
#include "prices/prices.h"
#include "shop/currency.h"
#include "shop/moneyfile.h"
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
    for (const shop::Currency &money : shop::currencies())
        menus::setWindowHandler(this, QStringLiteral("Money%1").arg(QString::fromLatin1(money.key)),
                                [this, id = money.id] { return _Money_Action(id); });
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
    // The customer's total is what is paid in cash.
    parts.total = [this] { return shop::cashRounded(shop::currentCurrency(), total); };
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
    // The family's money, before anything shows an amount. US dollars, the
    // counter as built, when no one has chosen.
    shop::setCurrentCurrency(loadMoney());
    if (int(shop::currentCurrency().id) != m_moneyShown)
        applyMoney();
    updateMoneyMenu();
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
    s = shop::moneyText(shop::currentCurrency(), prefModule::number);
    EditField1->setText(s);
}

void GUI::hideCashDue()
{
    CashDueCaption->hide();
    CashDue->hide();
}

double GUI::dueMajor() const
{
    return CashDue->isHidden() ? prefModule::number : shop::majorOf(shop::currentCurrency(), m_cashDue);
}

QString GUI::dueText() const
{
    return CashDue->isHidden() ? EditField1->text() : CashDue->text();
}

bool GUI::_Money_Action(shop::CurrencyId money)
{
    if (money != shop::currentCurrency().id && customers->parentAllows()) {
        shop::setCurrentCurrency(money);
        // The game goes on with the new money should the file not be
        // written: only the next start would not remember it.
        prefModule::saveMoney(money);
        applyMoney();
        if (Prices *prices = Prices::existing())
            prices->applyMoney();
        customers->moneyChanged();
    }
    updateMoneyMenu();
    return true;
}

void GUI::updateMoneyMenu()
{
    // The choices are one group: checking one takes the mark off the others.
    const QString name = QStringLiteral("Money%1").arg(QString::fromLatin1(shop::currentCurrency().key));
    if (QAction *item = menus::findItem(menuBar(), name))
        item->setChecked(true);
}

void GUI::applyMoney()
{
    const shop::Currency &money = shop::currentCurrency();
    m_moneyShown = int(money.id);
    const bool us = money.id == shop::CurrencyId::USD;
    StaticText5->setText(shop::taxNote(money));
    const QString caption = shop::priceCaption(money);
    StaticText14->setText(caption);
    const QFont captionFont = us ? systemFont(12) : fitted(systemFont(12), caption, 86); // 86: its drawn width
    StaticText14->setFont(captionFont);
    // On a small screen the caption is drawn smaller with the rest: its
    // record as drawn takes the new font, and the scale fits the new text.
    for (DrawnControl &drawn : m_drawn)
        if (drawn.widget == StaticText14)
            drawn.font = captionFont;
    if (m_contentScale != 1.0)
        scaleContent(m_contentScale);
    // "Price in Pence" → "pence", for screen readers.
    const QString unit = caption.section(u' ', -1).toLower();
    for (int n = 1; n <= 8; ++n)
        priceFields[n - 1]->setAccessibleName(QStringLiteral("Price of %1 in %2").arg(itemName(n), unit));
    for (int n = 9; n <= 15; ++n) {
        counter::Canvas *canvas = canvases[n - 1];
        // The US buttons keep their white faces; other money is drawn as
        // its coins and notes.
        static_cast<counter::RoundRectangle *>(canvas->parentWidget())->faceless = !us;
        canvas->setAccessibleName(moneyButtonName(n));
        setKeyTip(canvas, letterKeyText(moneyKey(n)));
        canvas->parentWidget()->update();
    }
    // A fresh order in the new money, as Next Order leaves the counter.
    clearOrder();
    OK->setEnabled(false);
    redraw();
}

void GUI::BevelButton_Action(int n)
{
    using namespace prefModule;
    if (n < 1 || n > 8)
        return;
    StaticText5->hide();
    hideCashDue();
    subtotal = shop::addItem(subtotal, priceFields[n - 1]->text());
    showAmountDue(shop::majorOf(shop::currentCurrency(), subtotal));
    qint32 &quantity = ItemNo[n - 1];
    quantity = shop::addCents(quantity, 1);
    quantityFields[n - 1]->setText(shop::decimalText(quantity));
    Change->setText(zeroMoneyText());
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
    const shop::Currency &money = shop::currentCurrency();
    total = shop::totalWithTax(money, subtotal);
    showAmountDue(shop::majorOf(money, total));
    StaticText5->show();
    // Where cash totals are rounded, the cash amount stands beside the till
    // total, and the money counted in is measured against it.
    qint32 asked = total;
    if (money.cashRounding.step > 1) {
        m_cashDue = asked = shop::cashRounded(money, total);
        CashDueCaption->setText(QStringLiteral("%1 \u2192 in cash").arg(s));
        CashDue->setText(shop::moneyText(money, m_cashDue));
        CashDueCaption->show();
        CashDue->show();
    }
    redraw();
    // With customers, the customer answers Total: with the cash, or with
    // "that's not what I ordered" before any money is asked for.
    if (customers->totalPressed()) {
        redraw();
        return;
    }
    voice::SpeakPrice(asked);
    OK->setEnabled(shop::paidCovers(money, AmtPaid->text(), dueText()));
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
    hideCashDue();
    subtotal = 0;
    total = 0;
    showAmountDue(0);
    ItemNo.fill(0);
    for (QLineEdit *field : quantityFields)
        field->setText(QStringLiteral("0"));
    Dollars = 0;
    Money = 0;
    AmtPaid->setText(zeroMoneyText());
    Change->setText(zeroMoneyText());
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
    showAmountDue(shop::majorOf(shop::currentCurrency(), subtotal));
    StaticText5->hide();
    hideCashDue();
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
        showAmountDue(shop::majorOf(shop::currentCurrency(), subtotal));
        StaticText5->hide();
        hideCashDue();
        Change->setText(zeroMoneyText());
        customers->orderChanged();
        redraw();
        return false;
    }
    if (n >= 9 && n <= 15) {
        const shop::Currency &money = shop::currentCurrency();
        const qint32 piece = moneyButtonUnits(n);
        if (customers->moneyPressed(piece)) {
            redraw();
            return false;
        }
        Money = shop::addCents(Money, piece);
        Dollars = shop::majorOf(money, Money);
        s = shop::moneyText(money, Dollars);
        AmtPaid->setText(s);
        redraw();
        // Counting money in never disables OK: only the order's handlers do.
        if (shop::paidCovers(money, AmtPaid->text(), dueText())) {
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
    if (m_contentScale != 1.0)
        g.scale(m_contentScale, m_contentScale);
    const shop::Currency &money = shop::currentCurrency();
    const bool enabled = canvases[n - 1]->isEnabled();
    if (money.id != shop::CurrencyId::USD) {
        // The piece itself, centred on the button's place: a coin at its
        // size among the family's coins, a note across the button.
        const qint32 piece = moneyButtonUnits(n);
        constexpr double side = 45;
        QRectF box;
        if (shop::isNote(money, piece)) {
            box = QRectF(0.5, 9.5, side - 1, 26);
        } else {
            const double d = coinDiameter(money, piece, int(side)) - 1;
            box = QRectF((side - d) / 2, (side - d) / 2, d, d);
        }
        drawPiece(g, box, money, piece, ui::font(QStringLiteral("Arial"), 15, true), !enabled);
        return;
    }
    const QString face = QString::fromLatin1(coin.face);
    // Grey while the button counts for nothing (a customer not yet paid).
    g.setPen(enabled ? QColor(0, 0, 0) : QColor(0x8A, 0x8A, 0x8A));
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
    const shop::Currency &money = shop::currentCurrency();
    const qint32 change = shop::changeUnits(money, dueMajor(), AmtPaid->text());
    Change->setText(shop::moneyText(money, shop::majorOf(money, change)));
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
