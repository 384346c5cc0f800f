#include "counter/customer.h"

#include "counter/controls.h"
#include "counter/screenfit.h"
#include "counter/tables.h"
#include "shop/order.h"
#include "shop/rules.h"
#include "shop/state.h"
#include "ui/menus.h"
#include "ui/ui.h"
#include "voice/player.h"
#include "voice/speak.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

using voice::Clip;

namespace counter {

namespace {

// The clips that name item n, by how many are wanted.
Clip itemClip(int n, qint32 quantity)
{
    static const std::array<std::array<Clip, 2>, 8> clips{{
        {Clip::SndBurger, Clip::SndBurgers},
        {Clip::SndFries, Clip::SndFries},
        {Clip::SndSoda, Clip::SndSodas},
        {Clip::SndShake, Clip::SndShakes},
        {Clip::SndSplit, Clip::SndSplits},
        {Clip::SndCookie, Clip::SndCookies},
        {Clip::SndToy, Clip::SndToys},
        {Clip::SndSurprise, Clip::SndSurprises},
    }};
    return clips[static_cast<std::size_t>(n - 1)][quantity == 1 ? 0 : 1];
}

// Keys of their own, beside the counter's: A says the order again, C clears
// the change counted so far.
const QKeySequence sayAgainKey{Qt::Key_A};
const QKeySequence countAgainKey{Qt::Key_C};

QLabel *ticketLabel(QWidget *parent, const char *name, int size, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(helvetica(size, bold));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::TabFocus); // a screen reader's user can reach every line
    return label;
}

} // namespace

CustomerDesk::CustomerDesk(CounterParts counterParts) : QObject(counterParts.window), parts(std::move(counterParts))
{
    setObjectName(QStringLiteral("CustomerDesk"));
    dice = shop::Dice(QRandomGenerator::global()->generate64());
    menus::setWindowHandler(parts.window, QStringLiteral("FileCustomers"), [this] { return _FileCustomers_Action(); });
    for (int level = shop::firstLevel; level <= shop::lastLevel; ++level)
        menus::setWindowHandler(parts.window, QStringLiteral("CustomerLevel%1").arg(level),
                                [this, level] { return _CustomerLevel_Action(level); });

    // Window keys, like the counter's own; they do nothing while customers are off.
    auto addKey = [this](const QKeySequence &key, const char *name, std::function<void()> press) {
        auto *shortcut = new QShortcut(parts.window);
        shortcut->setKeys({key, QKeySequence(Qt::SHIFT | key[0].key())});
        shortcut->setAutoRepeat(false);
        shortcut->setObjectName(QString::fromLatin1(name));
        connect(shortcut, &QShortcut::activated, this, std::move(press));
    };
    addKey(sayAgainKey, "CustomerSayAgainKey", [this] { sayOrder(); });
    addKey(countAgainKey, "CustomerCountAgainKey", [this] { countAgain(); });
}

CustomerDesk::~CustomerDesk()
{
    delete ticket_;
}

void CustomerDesk::start()
{
    settings = prefModule::loadCustomers();
    if (settings.seeded)
        dice = shop::Dice(settings.seed);
    updateMenu();
    if (settings.on) {
        // Nothing is said at start-up: the first customer waits on the
        // ticket, and the ticket's button says the order.
        arrive(false);
    }
}

void CustomerDesk::updateMenu()
{
    if (QAction *on = menus::findItem(parts.menuBar, QStringLiteral("FileCustomers")))
        on->setChecked(settings.on);
    for (int level = shop::firstLevel; level <= shop::lastLevel; ++level)
        if (QAction *item = menus::findItem(parts.menuBar, QStringLiteral("CustomerLevel%1").arg(level)))
            item->setChecked(settings.level == level);
}

bool CustomerDesk::_FileCustomers_Action()
{
    switchOn(!settings.on);
    return true;
}

bool CustomerDesk::_CustomerLevel_Action(int level)
{
    settings.level = qBound(shop::firstLevel, level, shop::lastLevel);
    updateMenu();
    save();
    // A new level brings a new customer at once.
    if (settings.on)
        parts.BevelButton11_Action();
    return true;
}

void CustomerDesk::switchOn(bool on)
{
    settings.on = on;
    updateMenu();
    save();
    if (on) {
        // A fresh counter for the first customer: Next Order, as the child
        // would press it, and the customer steps up.
        parts.BevelButton11_Action();
        return;
    }
    stage_ = Stage::Away;
    if (ticket_)
        ticket_->hide();
}

void CustomerDesk::save()
{
    prefModule::saveCustomers(settings);
}

void CustomerDesk::say(const std::function<void()> &clips)
{
    if (!prefModule::MySound)
        return;
    // What changed is on screen before a word is said, the ticket included.
    if (parts.window->isVisible()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    const voice::Sentence sentence;
    clips();
}

void CustomerDesk::arrive(bool speak)
{
    std::array<QString, 8> prices;
    for (int n = 1; n <= 8; ++n)
        prices[static_cast<std::size_t>(n - 1)] = prefModule::item(n);
    order_ = shop::nextCustomer(settings.level, prices, parts.RadioButton1->isChecked(), dice);
    ++customerNumber;
    count_.start(order_.change());
    paid = false;
    stage_ = Stage::Ordering;
    // A sale day puts the counter's switch where the day wants it, as a
    // press of Yes or No would.
    if (order_.sale != parts.RadioButton1->isChecked()) {
        if (order_.sale) {
            parts.RadioButton1->setChecked(true);
            parts.RadioButton1_Action();
        } else {
            parts.RadioButton2->setChecked(true);
            parts.RadioButton2_Action();
        }
    }
    showTicket();
    if (speak)
        sayOrder();
}

void CustomerDesk::sayOrder()
{
    if (stage_ == Stage::Away || order_.isEmpty())
        return;
    say([this] {
        voice::playAndWait(Clip::SndIdLike);
        std::vector<int> wanted;
        for (int n = 1; n <= 8; ++n)
            if (order_.quantities[static_cast<std::size_t>(n - 1)] > 0)
                wanted.push_back(n);
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            const int n = wanted[k];
            const qint32 q = order_.quantities[static_cast<std::size_t>(n - 1)];
            if (k > 0 && k + 1 == wanted.size())
                voice::playAndWait(Clip::SndAnd);
            voice::SpeakNumber(q);
            voice::playAndWait(itemClip(n, q));
        }
        voice::playAndWait(Clip::SndPlease);
    });
}

bool CustomerDesk::matchesOrder() const
{
    return parts.ItemNo() == order_.quantities && parts.total() == order_.total;
}

void CustomerDesk::orderChanged()
{
    if (stage_ != Stage::Counting)
        return;
    // The order was changed after the customer paid: ring it up again. The
    // cash stays on the counter, and the count starts afresh.
    stage_ = Stage::Ordering;
    count_.clear();
    showTicket();
}

void CustomerDesk::totalled()
{
    if (stage_ != Stage::Ordering || order_.isEmpty())
        return;
    if (!matchesOrder()) {
        statusText->setText(QStringLiteral("That's not what I ordered. Look at the ticket and ring it up again."));
        say([] { voice::playAndWait(Clip::SndNotWhatIOrdered); });
        return;
    }
    stage_ = Stage::Counting;
    if (!paid) {
        paid = true;
        using namespace prefModule;
        Money = order_.cash;
        Dollars = shop::centsToDollars(Money);
        parts.showPaid(shop::moneyText(Dollars));
        if (shop::paidCovers(parts.AmtPaid->text(), parts.EditField1->text()))
            parts.OK->setEnabled(true);
    }
    count_.clear();
    parts.Change->setText(zeroMoney);
    showTicket();
    const bool wasPlease = prefModule::PleaseFlag;
    prefModule::PleaseFlag = false;
    say([this] {
        voice::playAndWait(Clip::SndHeres);
        // The counter says "one dollars" in its sums; a customer handing
        // over the one bill of level 1 says it as one would.
        if (order_.cash == 100)
            voice::playAndWait(Clip::SndOneDollar);
        else
            voice::SpeakPrice(order_.cash);
    });
    prefModule::PleaseFlag = wasPlease;
}

bool CustomerDesk::moneyPressed(qint32 cents)
{
    if (stage_ == Stage::Away)
        return false;
    if (stage_ == Stage::Counting) {
        count_.add(cents);
        updateCount();
    }
    // Before the customer has paid, and after the check, the money buttons
    // count nothing: the customer's cash is counted in by the game.
    return true;
}

bool CustomerDesk::okPressed()
{
    if (stage_ == Stage::Away)
        return false;
    if (stage_ != Stage::Counting)
        return true;
    using Verdict = shop::ChangeCount::Verdict;
    const qint32 change = count_.expected();
    switch (count_.check()) {
    case Verdict::Right:
        stage_ = Stage::Served;
        ++settings.tally.served;
        if (count_.misses() == 0)
            ++settings.tally.rightFirstTime;
        save();
        showTicket();
        updateCount();
        statusText->setText(QStringLiteral("That's right, thank you! Press Next Order for the next customer."));
        say([] { voice::playAndWait(Clip::SndThatsRight); });
        break;
    case Verdict::CountAgain:
        updateCount();
        statusText->setText(QStringLiteral("Let's count again: the change is what they paid less the total."));
        say([] { voice::playAndWait(Clip::SndLetsCountAgain); });
        break;
    case Verdict::ShowRight: {
        stage_ = Stage::Served;
        ++settings.tally.served;
        save();
        showTicket();
        parts.Change->setText(shop::moneyText(shop::centsToDollars(change)));
        countedText->setText(QStringLiteral("The right change: %1").arg(shop::piecesText(shop::fewestPieces(change))));
        statusText->setText(QStringLiteral("The change is %1. Press Next Order for the next customer.")
                                .arg(shop::moneyText(shop::centsToDollars(change))));
        const bool wasPlease = prefModule::PleaseFlag;
        prefModule::PleaseFlag = false;
        say([change] {
            if (change == 0) {
                voice::playAndWait(Clip::PerfectThankYouVeryMuch);
                return;
            }
            voice::playAndWait(Clip::YourChangeIs);
            voice::SpeakPrice(change);
        });
        prefModule::PleaseFlag = wasPlease;
        break;
    }
    }
    return true;
}

void CustomerDesk::countAgain()
{
    if (stage_ != Stage::Counting)
        return;
    count_.clear();
    updateCount();
}

void CustomerDesk::nextOrder()
{
    if (!settings.on)
        return;
    arrive(true);
}

void CustomerDesk::updateCount()
{
    if (!countedText)
        return;
    // The change counted so far shows where the change goes, and piece by
    // piece on the ticket.
    parts.Change->setText(shop::moneyText(shop::centsToDollars(count_.counted())));
    countedText->setText(count_.pieces().empty() ? QStringLiteral("Change counted: nothing yet")
                                                 : QStringLiteral("Change counted: %1 = %2")
                                                       .arg(shop::piecesText(count_.pieces()),
                                                            shop::moneyText(shop::centsToDollars(count_.counted()))));
    countAgainButton->setEnabled(stage_ == Stage::Counting && !count_.pieces().empty());
}

void CustomerDesk::showTicket()
{
    if (!ticket_) {
        // A small window of its own beside the counter, so that nothing on
        // the counter moves or is covered.
        auto *window = new QWidget(parts.window, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        ticket_ = window;
        window->setObjectName(QStringLiteral("CustomerTicket"));
        window->setWindowTitle(QStringLiteral("Order Ticket"));
        window->setAccessibleName(QStringLiteral("Order ticket"));
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setFixedWidth(260);
        ui::paintBackground(window);
        auto *layout = new QVBoxLayout(window);
        title = ticketLabel(window, "CustomerTitle", 14, true);
        orderText = ticketLabel(window, "CustomerOrder", 20, true);
        orderText->setAccessibleName(QStringLiteral("The customer's order"));
        saleText = ticketLabel(window, "CustomerSale", 14, true);
        saleText->setText(QStringLiteral("Sale day: 20% off everything!"));
        cashText = ticketLabel(window, "CustomerCash", 14, false);
        countedText = ticketLabel(window, "CustomerCounted", 14, false);
        statusText = ticketLabel(window, "CustomerStatus", 12, false);
        tallyText = ticketLabel(window, "CustomerTally", 12, false);
        sayAgainButton = new QPushButton(QStringLiteral("Say It Again"), window);
        sayAgainButton->setObjectName(QStringLiteral("CustomerSayAgain"));
        sayAgainButton->setToolTip(QStringLiteral("Say the order again (key %1)").arg(keyText(sayAgainKey)));
        connect(sayAgainButton, &QPushButton::clicked, this, &CustomerDesk::sayOrder);
        countAgainButton = new QPushButton(QStringLiteral("Count Again"), window);
        countAgainButton->setObjectName(QStringLiteral("CustomerCountAgain"));
        countAgainButton->setToolTip(
            QStringLiteral("Clear the change counted so far (key %1)").arg(keyText(countAgainKey)));
        connect(countAgainButton, &QPushButton::clicked, this, &CustomerDesk::countAgain);
        // Pixel sizes like every text of the game, so that a larger desktop
        // font neither stretches the ticket nor pushes it off a small screen.
        for (QPushButton *button : {sayAgainButton, countAgainButton})
            button->setFont(fitted(systemFont(14), button->text(), 200));
        for (QWidget *w : std::initializer_list<QWidget *>{title, orderText, saleText, cashText, countedText,
                                                           statusText, tallyText, sayAgainButton, countAgainButton})
            layout->addWidget(w);
        layout->addStretch();
    }

    title->setText(QStringLiteral("Customer %1 \u2022 Level %2").arg(customerNumber).arg(order_.level));
    orderText->setText(order_.isEmpty() ? QStringLiteral("Nothing: no item has a price above 0.")
                                        : shop::orderLines(order_).join(u'\n'));
    saleText->setVisible(order_.sale);
    cashText->setText(paid ? QStringLiteral("Paid with: %1").arg(shop::piecesText(order_.cashPieces))
                           : QStringLiteral("Paying with: %1").arg(shop::piecesText(order_.cashPieces)));
    switch (stage_) {
    case Stage::Ordering:
        statusText->setText(QStringLiteral("Ring up the order with the item buttons, then press Total."));
        break;
    case Stage::Counting:
        statusText->setText(QStringLiteral("Count the change back with the money buttons, then press OK."));
        break;
    default:
        break;
    }
    tallyText->setText(QStringLiteral("Served right the first time: %1 of %2")
                           .arg(settings.tally.rightFirstTime)
                           .arg(settings.tally.served));
    if (stage_ == Stage::Counting)
        updateCount();
    else
        countedText->clear();
    countAgainButton->setEnabled(stage_ == Stage::Counting && !count_.pieces().empty());
    if (ticket_->isVisible())
        return;
    if (!parts.window->isVisible()) {
        // At start-up the counter has no place and size yet: the ticket
        // follows once the counter is on screen.
        counter::afterFirstFrame(parts.window, [this] {
            if (ticket_ && stage_ != Stage::Away && !ticket_->isVisible()) {
                placeTicket();
                ticket_->show();
            }
        });
        return;
    }
    placeTicket();
    ticket_->show();
}

void CustomerDesk::placeTicket()
{
    ticket_->adjustSize();
    // Before the ticket is first shown its frame is unknown: take the frame a
    // window system usually puts round it, so that all of it stays on screen.
    QSize outer = ticket_->frameGeometry().size();
    if (outer == ticket_->size())
        outer = ticket_->size().grownBy(screenfit::assumedFrame);
    const QRect counterFrame = parts.window->frameGeometry();
    if (const QScreen *screen = parts.window->screen())
        ticket_->move(screenfit::besideFrame(counterFrame, outer, screen->availableGeometry(), 8));
    else
        ticket_->move(counterFrame.right() + 9, counterFrame.top());
}

} // namespace counter
