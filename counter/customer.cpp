#include "counter/customer.h"

#include "counter/controls.h"
#include "counter/parentgate.h"
#include "counter/playerchooser.h"
#include "counter/screenfit.h"
#include "counter/tables.h"
#include "counter/ticket.h"
#include "shop/currency.h"
#include "shop/order.h"
#include "shop/rules.h"
#include "shop/state.h"
#include "ui/menus.h"
#include "ui/ui.h"
#include "voice/player.h"
#include "voice/speak.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QShortcut>
#include <limits>
#include <utility>

using voice::Clip;
using namespace Qt::StringLiterals;

namespace counter {

namespace {

// Says how many of item n are wanted and names it: "two burgers", "one
// order of fries" (fries come by the order, never as "one fries").
void sayItem(int n, qint32 quantity)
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
    voice::SpeakNumber(quantity);
    if (n == 2)
        voice::playAndWait(quantity == 1 ? Clip::SndOrderOf : Clip::SndOrdersOf);
    voice::playAndWait(clips[static_cast<std::size_t>(n - 1)][quantity == 1 ? 0 : 1]);
}

// An amount due as the cashier asks for it: "one dollar, please".
void sayDue(qint32 cents)
{
    voice::SpeakAmount(cents);
    voice::playAndWait(Clip::SndPlease);
}

// The change counted up from the price, piece by piece, as a cashier says
// it: "forty two cents … forty five, fifty, seventy five, one dollar".
void sayCountUp(qint32 from, const std::vector<qint32> &pieces)
{
    voice::SpeakAmount(from);
    const std::vector<qint32> amounts = shop::countUp(from, pieces);
    for (std::size_t i = 1; i < amounts.size(); ++i)
        voice::SpeakCountedTo(amounts[i]);
}

// An amount in the money played with now: "$0.42", "£0.42", "₹42".
QString money(qint32 units)
{
    return shop::moneyText(shop::currentCurrency(), units);
}

// The piece a level pays with as the File menu names it, in the money played
// with now: "One Dollar", "Five Pounds", "Ten Rand", "Five Hundred Rupees".
QString levelMoney(qint32 units)
{
    const shop::Currency &c = shop::currentCurrency();
    const qint32 count = units / c.unitsPerMajor;
    QString word = QStringView(c.majorWord).toString();
    if (count > 1 && word != u"rand") // the rand is the same in the plural
        word += u's';
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    static const std::pair<qint32, const char *> numbers[] = {
        {1, "One"}, {2, "Two"}, {5, "Five"}, {10, "Ten"}, {20, "Twenty"}, {100, "One Hundred"}, {500, "Five Hundred"}};
    for (const auto &[value, name] : numbers)
        if (value == count)
            return QStringLiteral("%1 %2").arg(QString::fromLatin1(name), word);
    return shop::moneyText(c, units);
}

// A small count as a child reads it at the start of a sentence: "Five".
QString countWord(int n)
{
    static const char *const words[] = {"No",  "One",   "Two",   "Three", "Four", "Five",
                                        "Six", "Seven", "Eight", "Nine",  "Ten"};
    return n >= 0 && n <= 10 ? QString::fromLatin1(words[n]) : QString::number(n);
}

// Keys of their own, beside the counter's: A says the order again (and
// brings a closed ticket back), C clears the change counted so far.
const QKeySequence sayAgainKey{Qt::Key_A};
const QKeySequence countAgainKey{Qt::Key_C};
// Y takes the next level when it is offered; N, Next Order, is "not yet".
const QKeySequence levelUpKey{Qt::Key_Y};

// The items of this feature: none of them shows until customers come.
const char *const playerItems[] = {"FileChangePlayer", "FileProgress", "FileParentGate", "CustomerLevelSeparator",
                                   "CustomerLevelFollows"};

} // namespace

CustomerDesk::CustomerDesk(CounterParts counterParts) : QObject(counterParts.window), parts(std::move(counterParts))
{
    setObjectName(QStringLiteral("CustomerDesk"));
    dice = shop::Dice(QRandomGenerator::global()->generate64());
    menus::setWindowHandler(parts.window, QStringLiteral("FileCustomers"), [this] { return _FileCustomers_Action(); });
    for (int level = shop::firstLevel; level <= shop::lastLevel; ++level)
        menus::setWindowHandler(parts.window, QStringLiteral("CustomerLevel%1").arg(level),
                                [this, level] { return _CustomerLevel_Action(level); });
    menus::setWindowHandler(parts.window, QStringLiteral("CustomerLevelFollows"),
                            [this] { return _CustomerLevelFollows_Action(); });
    menus::setWindowHandler(parts.window, QStringLiteral("FileChangePlayer"),
                            [this] { return _FileChangePlayer_Action(); });
    menus::setWindowHandler(parts.window, QStringLiteral("FileParentGate"),
                            [this] { return _FileParentGate_Action(); });
    // The Prices window is the application's: the desk only holds it back
    // while the gate is not answered (true: handled, nothing opens).
    menus::setWindowHandler(parts.window, QStringLiteral("PricesShow"), [this] { return !parentAllows(); });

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
    addKey(levelUpKey, "CustomerLevelUpKey", [this] { levelUp(); });
    for (const char *name : playerItems)
        if (QAction *item = menus::findItem(parts.menuBar, QString::fromLatin1(name)))
            item->setVisible(false);
}

CustomerDesk::~CustomerDesk()
{
    delete ticket_;
    delete chooser_;
}

QWidget *CustomerDesk::chooser() const
{
    return chooser_;
}

QWidget *CustomerDesk::ticket() const
{
    return ticket_;
}

void CustomerDesk::start()
{
    settings = prefModule::loadCustomers();
    players_ = prefModule::loadPlayers(settings);
    // The children's file has the last word on the child's level and tally
    // unless the customers' file is ahead of it (an older version played).
    playAsCurrentChild();
    if (settings.seeded)
        dice = shop::Dice(settings.seed);
    updateMenu();
    if (settings.on) {
        // Nothing is said at start-up: the first customer waits on the
        // ticket, and the ticket's button says the order.
        arrive(false);
        if (players_.list.size() > 1)
            counter::afterFirstFrame(parts.window, [this] { openChooser(); });
    }
}

void CustomerDesk::updateMenu()
{
    if (QAction *on = menus::findItem(parts.menuBar, QStringLiteral("FileCustomers")))
        on->setChecked(settings.on);
    for (int level = shop::firstLevel; level <= shop::lastLevel; ++level)
        if (QAction *item = menus::findItem(parts.menuBar, QStringLiteral("CustomerLevel%1").arg(level)))
            item->setChecked(settings.level == level);
    // A family that never had customers sees the menu as it always was.
    const bool used = settings.on || prefModule::playersFileExists();
    for (const char *name : playerItems)
        if (QAction *item = menus::findItem(parts.menuBar, QString::fromLatin1(name)))
            item->setVisible(used);
    if (QAction *follows = menus::findItem(parts.menuBar, QStringLiteral("CustomerLevelFollows")))
        follows->setChecked(!players_.currentPlayer().levelFixed);
    if (QAction *gate = menus::findItem(parts.menuBar, QStringLiteral("FileParentGate")))
        gate->setChecked(players_.gateOn());
    // The table's captions are the US ones: another money renames them,
    // and so does coming back.
    const bool us = shop::currentCurrency().id == shop::CurrencyId::USD;
    if (us && !levelsRenamed)
        return;
    levelsRenamed = !us;
    const shop::CustomerCash cash = shop::customerCash(shop::currentCurrency());
    if (QAction *one = menus::findItem(parts.menuBar, QStringLiteral("CustomerLevel1")))
        one->setText(QStringLiteral("Level &1: %1").arg(levelMoney(cash.dollar)));
    if (QAction *five = menus::findItem(parts.menuBar, QStringLiteral("CustomerLevel2")))
        five->setText(QStringLiteral("Level &2: %1").arg(levelMoney(cash.notes.front())));
}

void CustomerDesk::moneyChanged()
{
    updateMenu();
    if (stage_ == Stage::Away)
        return;
    // The customer came with the old money: a new one comes with the new,
    // to the fresh counter, and waits on the ticket without a word.
    pricesMoved = false;
    arrive(false);
}

bool CustomerDesk::_FileCustomers_Action()
{
    switchOn(!settings.on);
    return true;
}

bool CustomerDesk::_CustomerLevel_Action(int level)
{
    if (!parentAllows(true)) {
        updateMenu(); // the check mark back where it was
        return true;
    }
    settings.level = qBound(shop::firstLevel, level, shop::lastLevel);
    players_.currentPlayer().levelFixed = true;
    players_.currentPlayer().streak = {};
    updateMenu();
    save();
    // A new level brings a new customer at once, to a fresh counter.
    if (settings.on)
        replaceCustomer();
    return true;
}

bool CustomerDesk::_CustomerLevelFollows_Action()
{
    if (players_.currentPlayer().levelFixed && parentAllows(true)) {
        players_.currentPlayer().levelFixed = false;
        save();
    }
    updateMenu();
    return true;
}

bool CustomerDesk::_FileChangePlayer_Action()
{
    openChooser();
    return true;
}

bool CustomerDesk::_FileParentGate_Action()
{
    const bool on = players_.gateOn();
    // Switching it off is itself a grown-up's setting.
    if (!on || askParent(parts.window)) {
        players_.gateChosen = !on;
        save();
    }
    updateMenu();
    return true;
}

bool CustomerDesk::parentAllows(bool evenWithoutCustomers)
{
    if (!players_.gateOn() || (!settings.on && !evenWithoutCustomers))
        return true;
    return askParent(chooser_ && chooser_->isVisible() ? chooser_.data() : parts.window);
}

void CustomerDesk::replaceCustomer()
{
    const bool was = std::exchange(replacing_, true);
    parts.BevelButton11_Action();
    replacing_ = was;
}

void CustomerDesk::openChooser()
{
    if (!chooser_) {
        chooser_ = new PlayerChooser(parts.window);
        chooser_->choose = [this](const QString &id) { choosePlayer(id); };
        chooser_->addPlayer = [this](const QString &name, int colour, int picture) {
            addPlayer(name, colour, picture);
        };
        chooser_->removePlayer = [this](const QString &id) { removePlayer(id); };
    }
    chooser_->showPlayers(players_);
    chooser_->show();
    chooser_->raise();
    chooser_->activateWindow();
}

void CustomerDesk::choosePlayer(const QString &id)
{
    if (chooser_)
        chooser_->close();
    if (id == players_.current || !players_.find(id))
        return;
    // The child who played keeps what they earned; the new one plays at
    // their own level with their own tally.
    keepChildsProgress();
    players_.current = id;
    playAsCurrentChild();
    updateMenu();
    save();
    if (settings.on)
        replaceCustomer();
}

void CustomerDesk::addPlayer(const QString &name, int colour, int picture)
{
    if (!players_.add(name, colour, picture))
        return;
    save();
    updateMenu();
    if (chooser_)
        chooser_->showPlayers(players_);
    showTicket();
}

void CustomerDesk::removePlayer(const QString &id)
{
    if (!players_.find(id) || players_.list.size() < 2 || !parentAllows())
        return;
    const bool wasPlaying = id == players_.current;
    keepChildsProgress();
    players_.remove(id);
    playAsCurrentChild();
    save();
    updateMenu();
    if (chooser_)
        chooser_->showPlayers(players_);
    if (wasPlaying && settings.on)
        replaceCustomer();
    else
        showTicket();
}

void CustomerDesk::switchOn(bool on)
{
    settings.on = on;
    updateMenu();
    save();
    if (on) {
        // A fresh counter for the first customer: Next Order, as the child
        // would press it, and the customer steps up.
        replaceCustomer();
        if (players_.list.size() > 1)
            openChooser();
        return;
    }
    // The free-play counter as it was before the customers came: empty, at
    // the parent's sale setting, every control working.
    stage_ = Stage::Away;
    verdict_ = Verdict::None;
    parts.clearCounter();
    parts.showSalePrices(prefModule::saleIsOn());
    updateControls();
    hideTicket();
}

QWidget *CustomerDesk::ticketHost() const
{
    return embedded && ticket_ ? ticket_->parentWidget() : ticket_.data();
}

void CustomerDesk::hideTicket()
{
    if (QWidget *host = ticketHost())
        host->hide();
    if (parts.makeRoomBeside)
        parts.makeRoomBeside(QSize());
}

// The level and tally the desk plays with are the current child's: kept
// with the child before another one plays, and taken from the child who
// plays now.
void CustomerDesk::keepChildsProgress()
{
    players_.currentPlayer().level = settings.level;
    players_.currentPlayer().tally = settings.tally;
}

void CustomerDesk::playAsCurrentChild()
{
    settings.level = players_.currentPlayer().level;
    settings.tally = players_.currentPlayer().tally;
}

void CustomerDesk::save()
{
    keepChildsProgress();
    const bool customersSaved = prefModule::saveCustomers(settings);
    const bool playersSaved = prefModule::savePlayers(players_);
    if (customersSaved && playersSaved)
        return;
    // Once a session: the game goes on, and the parent learns why the
    // tally will not be there next time.
    if (!saveProblemTold) {
        saveProblemTold = true;
        saveProblem = QStringLiteral("For grown-ups: the customers' tally could not be saved in %1, so it will "
                                     "not be remembered after the game ends. The game goes on.")
                          .arg(QDir::toNativeSeparators(customersSaved ? prefModule::playersFilePath()
                                                                       : prefModule::customersFilePath()));
    }
}

void CustomerDesk::finishCustomer(shop::CustomerResult result)
{
    shop::ServedCustomer c;
    c.when = QDateTime::currentDateTimeUtc();
    c.player = players_.current;
    c.level = order_.level;
    c.money = QString::fromLatin1(shop::currentCurrency().key);
    c.total = order_.total;
    c.cash = order_.cash;
    c.cashPieces = order_.cashPieces;
    c.expectedChange = order_.change();
    c.counts = counts_;
    c.misses = count_.misses();
    c.hintShown = hintShown_;
    c.shownRight = verdict_ == Verdict::ShownRight;
    c.skipped = result == shop::CustomerResult::Skipped;
    if (parts.record) {
        const QString problem = parts.record(c);
        if (!problem.isEmpty() && recordProblem.isEmpty())
            recordProblem = problem;
    }
    prefModule::Player &child = players_.currentPlayer();
    switch (shop::afterCustomer(child.streak, settings.level, child.levelFixed, result)) {
    case shop::LevelMove::OfferNext:
        offer_ = true;
        break;
    case shop::LevelMove::StepBack:
        settings.level = std::max(shop::firstLevel, settings.level - 1);
        steppedBack_ = true;
        updateMenu();
        break;
    case shop::LevelMove::Stay:
        break;
    }
    save();
}

void CustomerDesk::levelUp()
{
    if (!offer_ || stage_ != Stage::Served)
        return;
    offer_ = false;
    settings.level = std::min(shop::lastLevel, settings.level + 1);
    updateMenu();
    save();
    replaceCustomer();
}

void CustomerDesk::notYet()
{
    if (stage_ == Stage::Away)
        return;
    offer_ = false;
    replaceCustomer();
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
    const bool wasPlease = std::exchange(prefModule::PleaseFlag, false);
    {
        const voice::Sentence sentence;
        clips();
    }
    prefModule::PleaseFlag = wasPlease;
}

std::array<QString, 8> CustomerDesk::pricesNow() const
{
    std::array<QString, 8> prices;
    for (int n = 1; n <= 8; ++n)
        prices[static_cast<std::size_t>(n - 1)] = prefModule::item(n);
    return prices;
}

void CustomerDesk::arrive(bool speak)
{
    arrivedPrices = pricesNow();
    order_ = shop::nextCustomer(shop::customerCash(shop::currentCurrency()), settings.level, arrivedPrices,
                                prefModule::saleIsOn(), dice);
    count_.start(order_.change());
    missed.clear();
    counts_.clear();
    hintShown_ = false;
    offer_ = false;
    steppedBack_ = false;
    stage_ = Stage::Ordering;
    verdict_ = Verdict::None;
    // The sale is this customer's: the counter shows its prices while the
    // customer is served, and the parent's setting stays as it was.
    parts.showSalePrices(order_.sale);
    updateControls();
    showTicket();
    if (speak)
        sayOrder();
}

void CustomerDesk::sayOrder()
{
    if (stage_ == Stage::Away)
        return;
    // A ticket closed by hand comes back with the order.
    showTicket();
    if (order_.isEmpty())
        return;
    say([this] {
        voice::playAndWait(Clip::SndIdLike);
        std::vector<int> wanted;
        for (int n = 1; n <= 8; ++n)
            if (order_.quantities[static_cast<std::size_t>(n - 1)] > 0)
                wanted.push_back(n);
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            const int n = wanted[k];
            if (k > 0 && k + 1 == wanted.size())
                voice::playAndWait(Clip::SndAnd);
            sayItem(n, order_.quantities[static_cast<std::size_t>(n - 1)]);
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
    if (stage_ != Stage::Ordering)
        return;
    // A fix after "that's not what I ordered": the ticket says what to do now.
    if (verdict_ != Verdict::None) {
        verdict_ = Verdict::None;
        showTicket();
    }
}

bool CustomerDesk::totalPressed()
{
    if (stage_ == Stage::Away)
        return false;
    if (stage_ != Stage::Ordering || order_.isEmpty())
        return true;
    if (!matchesOrder()) {
        // The customer says so before the counter asks for any money.
        verdict_ = Verdict::NotWhatIOrdered;
        showTicket();
        say([] { voice::playAndWait(Clip::SndNotWhatIOrdered); });
        return true;
    }
    stage_ = Stage::Counting;
    verdict_ = Verdict::None;
    prefModule::Money = order_.cash;
    prefModule::Dollars = shop::majorOf(shop::currentCurrency(), prefModule::Money);
    parts.showPaid(money(order_.cash));
    count_.clear();
    parts.Change->setText(zeroMoneyText());
    updateControls();
    showTicket();
    say([this] {
        sayDue(order_.total);
        voice::playAndWait(Clip::SndHeres);
        voice::SpeakAmount(order_.cash);
    });
    return true;
}

bool CustomerDesk::moneyPressed(qint32 cents)
{
    if (stage_ == Stage::Away)
        return false;
    if (stage_ != Stage::Counting)
        return true;
    const bool first = count_.pieces().empty();
    count_.add(cents);
    verdict_ = Verdict::None;
    parts.Change->setText(money(count_.counted()));
    showTicket();
    // Counted up out loud, as a cashier does: the price before the first
    // piece, then the amount each piece brings the count to.
    const qint32 reached = shop::addCents(order_.total, count_.counted());
    say([this, first, reached] {
        if (first)
            voice::SpeakAmount(order_.total);
        voice::SpeakCountedTo(reached);
    });
    return true;
}

void CustomerDesk::takeBack(int index)
{
    if (stage_ != Stage::Counting || index < 0 || !count_.takeBack(static_cast<std::size_t>(index)))
        return;
    parts.Change->setText(money(count_.counted()));
    showTicket();
}

bool CustomerDesk::okPressed()
{
    if (stage_ == Stage::Away)
        return false;
    if (stage_ != Stage::Counting)
        return true;
    using Check = shop::ChangeCount::Verdict;
    const qint32 change = count_.expected();
    const std::vector<qint32> counted = count_.pieces();
    counts_.push_back(counted);
    switch (count_.check()) {
    case Check::Right:
        stage_ = Stage::Served;
        verdict_ = Verdict::Right;
        settings.tally.add(count_.misses() == 0);
        finishCustomer(count_.misses() == 0 ? shop::CustomerResult::RightFirstTime
                                            : shop::CustomerResult::NotRightFirstTime);
        updateControls();
        showTicket();
        say([this] {
            voice::playAndWait(Clip::SndThatsRight);
            sayLevelNews();
        });
        break;
    case Check::CountAgain:
        verdict_ = Verdict::CountAgain;
        missed = counted;
        hintShown_ = true;
        parts.Change->setText(zeroMoneyText());
        showTicket();
        say([] { voice::playAndWait(Clip::SndLetsCountAgain); });
        break;
    case Check::ShowRight: {
        // The game counts the right change up itself, piece by piece.
        stage_ = Stage::Served;
        verdict_ = Verdict::ShownRight;
        settings.tally.add(false);
        finishCustomer(shop::CustomerResult::NotRightFirstTime);
        count_.clear();
        for (qint32 piece : shop::fewestPieces(shop::currentCurrency(), change))
            count_.add(piece);
        parts.Change->setText(money(change));
        updateControls();
        showTicket();
        say([this, change] {
            if (change == 0) {
                voice::playAndWait(Clip::PerfectThankYouVeryMuch);
            } else {
                sayCountUp(order_.total, count_.pieces());
                voice::playAndWait(Clip::YourChangeIs);
                voice::SpeakAmount(change);
            }
            sayLevelNews();
        });
        break;
    }
    }
    return true;
}

// What the level rule made of the customer, said after the verdict: a child
// who cannot read the ticket yet hears the offer and the step back too.
void CustomerDesk::sayLevelNews() const
{
    if (offer_)
        voice::playAndWait(Clip::SndReadyForMore);
    else if (steppedBack_)
        voice::playAndWait(Clip::SndEasierOnes);
}

void CustomerDesk::deadPress()
{
    if (stage_ == Stage::Away)
        return;
    showTicket();
    ticket_->nudge();
}

void CustomerDesk::countAgain()
{
    if (stage_ != Stage::Counting)
        return;
    count_.clear();
    parts.Change->setText(zeroMoneyText());
    showTicket();
}

void CustomerDesk::nextOrder()
{
    if (!settings.on)
        return;
    // Next Order on a customer not yet served: the child skipped them.
    if (!replacing_ && (stage_ == Stage::Ordering || stage_ == Stage::Counting) && !order_.isEmpty())
        finishCustomer(shop::CustomerResult::Skipped);
    pricesMoved = false;
    arrive(true);
}

void CustomerDesk::pricesChanged()
{
    if (stage_ == Stage::Away || pricesNow() == arrivedPrices)
        return;
    // The order was priced at the prices the customer came to: with new
    // ones it could never be rung up right. A served customer stays served
    // (the next one comes at the new prices); any other starts afresh.
    if (stage_ == Stage::Served) {
        arrivedPrices = pricesNow();
        return;
    }
    parts.clearCounter();
    pricesMoved = true;
    arrive(true);
}

void CustomerDesk::updateControls()
{
    const bool on = stage_ != Stage::Away;
    const bool customer = on && !order_.isEmpty();
    const bool ordering = !on || (customer && stage_ == Stage::Ordering);
    const bool counting = !on || (customer && stage_ == Stage::Counting);
    for (QWidget *w : parts.orderControls)
        w->setEnabled(ordering);
    for (QWidget *w : parts.moneyControls)
        w->setEnabled(counting);
    if (on)
        parts.OK->setEnabled(customer && stage_ == Stage::Counting);
    // The sale switch is the parent's; while customers come, it shows the
    // customer's prices and waits.
    if (parts.GroupBox1)
        parts.GroupBox1->setEnabled(!on);
}

void CustomerDesk::showTicket()
{
    if (stage_ == Stage::Away)
        return;
    if (!ticket_) {
        // A small window of its own beside the counter, so that nothing on
        // the counter moves or is covered.
        ticket_ = new OrderTicket(parts.window);
        ticket_->sayAgain = [this] { sayOrder(); };
        ticket_->countAgain = [this] { countAgain(); };
        ticket_->takeBack = [this](int index) { takeBack(index); };
        ticket_->levelUp = [this] { levelUp(); };
        ticket_->notYet = [this] { notYet(); };
        if (!ui::canPlaceWindows() && parts.embedBeside) {
            parts.embedBeside(ticket_);
            embedded = true;
        } else if (parts.shareKeys) {
            parts.shareKeys(ticket_);
        }
    }

    OrderTicket::View v;
    const int customerNumber = settings.tally.served < std::numeric_limits<int>::max() && stage_ != Stage::Served
                                   ? settings.tally.served + 1
                                   : settings.tally.served;
    v.title = QStringLiteral("Customer %1 \u2022 Level %2").arg(customerNumber).arg(order_.level);
    v.tally = QStringLiteral("Served right the first time: %1 of %2")
                  .arg(settings.tally.rightFirstTime)
                  .arg(settings.tally.served);
    QStringList notes;
    for (const QString &note : {saveProblem, recordProblem})
        if (!note.isEmpty())
            notes << note;
    const QString problems = notes.join(u"\n\n"_s);
    v.parentNote = problems;
    if (players_.list.size() > 1) {
        const prefModule::Player &child = players_.currentPlayer();
        v.player = QStringLiteral("%1 is playing").arg(child.name);
        v.playerColour = child.colour;
        v.playerPicture = child.picture;
    }
    if (order_.isEmpty()) {
        v.title = QStringLiteral("No customer");
        v.mood = OrderTicket::Mood::Note;
        v.verdict = QStringLiteral("The shop is closed.");
        v.parentNote = (order_.problem == shop::NoCustomer::TooDear
                            ? QStringLiteral("For grown-ups: the prices are too high for the customers, who never "
                                             "bring more than %1. Lower them in Prices \u2192 Show Prices.")
                                  .arg(money(shop::mostCash))
                            : QStringLiteral("For grown-ups: every price is %1, so there is nothing to buy. "
                                             "Set the prices in Prices \u2192 Show Prices.")
                                  .arg(zeroMoneyText()))
                       + (problems.isEmpty() ? QString() : u"\n\n"_s + problems);
        ticket_->showView(v);
        placeAndShow();
        return;
    }
    v.orderLines = shop::orderLines(order_);
    if (order_.sale)
        v.sale = QStringLiteral("Sale! This customer pays 20% less.");
    v.cashCaption = stage_ != Stage::Ordering ? QStringLiteral("Paid with:") : QStringLiteral("Will pay with:");
    v.cash = order_.cashPieces;
    v.canSayAgain = true;
    v.counting = stage_ != Stage::Ordering;
    v.countFrom = order_.total;
    v.counted = count_.pieces();
    v.countedCaption = QStringLiteral("Change counted back:");
    v.countedTotal = money(count_.counted());
    v.takeBack = stage_ == Stage::Counting;
    v.canCountAgain = stage_ == Stage::Counting && !count_.pieces().empty();
    QStringList upTo;
    for (qint32 amount : shop::countUp(order_.total, count_.pieces()))
        upTo << money(amount);
    v.countUp = count_.pieces().empty() ? QString() : QStringLiteral("Counted up: %1").arg(upTo.join(u", "_s));

    const QString from = money(order_.total), to = money(order_.cash);
    switch (stage_) {
    case Stage::Ordering:
        if (verdict_ == Verdict::NotWhatIOrdered) {
            v.mood = OrderTicket::Mood::Wrong;
            v.verdict = QStringLiteral("That's not my order!");
            v.nextStep = QStringLiteral("Look at the ticket. Fix the order with the food buttons and the round "
                                        "\u2212 buttons. Then press Total again.");
        } else {
            v.nextStep = QStringLiteral("Press a food button for each thing on the ticket. Then press Total.");
        }
        if (pricesMoved)
            v.parentNote = QStringLiteral("The prices changed, so a new customer came.");
        break;
    case Stage::Counting:
        if (verdict_ == Verdict::CountAgain && count_.pieces().empty()) {
            v.mood = OrderTicket::Mood::Wrong;
            v.verdict = QStringLiteral("Not quite. Let's count again!");
            // The hint: how the count went, drawn, and where it must end.
            v.counted = missed;
            v.countedFaded = true;
            v.takeBack = false;
            v.countedCaption = QStringLiteral("You counted:");
            const std::vector<qint32> reached = shop::countUp(order_.total, missed);
            v.countedTotal = money(shop::addCents(reached.back(), -order_.total));
            v.countUp = QStringLiteral("You counted up from %1 to %2. The customer paid %3.")
                            .arg(from, money(reached.back()), to);
        }
        v.nextStep = QStringLiteral("Give the change: press the money buttons and count up from %1 to %2. "
                                    "Then press OK.")
                         .arg(from, to);
        break;
    case Stage::Served:
        if (verdict_ == Verdict::Right) {
            v.mood = OrderTicket::Mood::Right;
            v.verdict = QStringLiteral("Right! Thank you!");
        } else {
            v.mood = OrderTicket::Mood::Shown;
            v.verdict = order_.change() == 0 ? QStringLiteral("No change: they paid just right.")
                                             : QStringLiteral("Here is the right change.");
            v.countedCaption = QStringLiteral("The right change:");
        }
        v.nextStep = QStringLiteral("Press Next Order for the next customer.");
        if (offer_) {
            v.offer = QStringLiteral("%1 right in a row! Ready for bigger money?")
                          .arg(countWord(shop::rightInARowForNextLevel));
            v.nextStep.clear();
        }
        if (steppedBack_)
            v.levelNote = QStringLiteral("Let's practise with easier customers for a bit.");
        break;
    case Stage::Away:
        break;
    }
    ticket_->showView(v);
    placeAndShow();
}

void CustomerDesk::placeAndShow()
{
    if (embedded) {
        ticketHost()->show();
        ticket_->show();
        return;
    }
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
    if (parts.makeRoomBeside)
        parts.makeRoomBeside(outer);
    const QRect counterFrame = parts.window->frameGeometry();
    if (const QScreen *screen = parts.window->screen())
        ticket_->move(screenfit::besideFrame(counterFrame, outer, screen->availableGeometry(), 8));
    else
        ticket_->move(counterFrame.right() + 9, counterFrame.top());
}

} // namespace counter
