#pragma once
// Customers at the counter: the game plays the customer, the child rings the
// order up and counts the change back, and the game checks it. Off by
// default; while it is off the counter is untouched. The counter's handlers
// call in at a few points (an order changed, Total, a money button, OK,
// Next Order); the rules themselves are in shop/customer.h.
#include "shop/customer.h"
#include "shop/customerfile.h"
#include "shop/levels.h"
#include "shop/players.h"
#include "shop/servedcustomer.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <array>
#include <functional>
#include <vector>

class QLineEdit;
class QMenuBar;
class QPushButton;
class QWidget;

namespace counter {

class OrderTicket;
class PlayerChooser;

// What the customers use of the counter window: the controls by their names,
// and the handlers they press as the child would. The counter fills it in, so
// that the desk knows nothing more of the window than this.
struct CounterParts {
    QWidget *window = nullptr; // the counter window: the ticket's parent and place
    QMenuBar *menuBar = nullptr;
    QLineEdit *EditField1 = nullptr; // amount due
    QLineEdit *AmtPaid = nullptr;
    QLineEdit *Change = nullptr;
    QPushButton *OK = nullptr;
    QWidget *GroupBox1 = nullptr; // the sale switch
    // The controls that ring an order up (the item buttons, the round
    // take-off buttons, Total) and the money buttons: each on only while it
    // counts for the customer.
    std::vector<QWidget *> orderControls;
    std::vector<QWidget *> moneyControls;

    std::function<void()> BevelButton11_Action; // Next Order
    // Shows the regular or the sale prices on the counter, the switch with
    // them, without touching the parent's saved sale setting.
    std::function<void(bool sale)> showSalePrices;
    // Sets the counter back to an empty order and no money, silently.
    std::function<void()> clearCounter;
    // Lets the counter's keys work while another window of the game has the
    // keyboard.
    std::function<void(QWidget *)> shareKeys;
    // Draws the counter smaller and moves it where the screen has no room
    // for a window of this size beside it; an invalid size undoes that.
    std::function<void(QSize)> makeRoomBeside;
    // Makes a window part of the counter window, on its right.
    std::function<void(QWidget *)> embedBeside;
    // The order rung up: the quantity of each item, and the total once Total is pressed.
    std::function<std::array<qint32, 8>()> ItemNo;
    std::function<qint32()> total;
    // Puts the customer's cash on the counter as the amount paid.
    std::function<void(const QString &moneyText)> showPaid;
    // Keeps a customer served or skipped (the history); returns a problem
    // for a parent, empty when stored. May be empty: nothing is kept.
    std::function<QString(const shop::ServedCustomer &)> record;
};

class CustomerDesk : public QObject
{
    Q_OBJECT
public:
    enum class Stage {
        Away,     // customers off
        Ordering, // the child rings the order up and presses Total
        Counting, // the customer has paid; the child counts the change back
        Served,   // checked: right, or shown after the second miss
    };

    explicit CustomerDesk(CounterParts counterParts);
    ~CustomerDesk() override;

    // From Start: the mode as the customers' file left it. Speaks nothing.
    void start();

    // Hooks from the counter's handlers; each returns at once while
    // customers are off.
    void orderChanged();
    // Total, once the amount due shows the total: true when the customers
    // took the press (the counter then says nothing of its own).
    bool totalPressed();
    void nextOrder();
    // The Prices window took up new prices.
    void pricesChanged();
    // The family chose another money (the counter is already fresh).
    void moneyChanged();
    // A money button (cents): true when the customers took the press, so the
    // counter does not count it into the amount paid.
    bool moneyPressed(qint32 cents);
    // OK: true when the customers took the press.
    bool okPressed();

    // Menu handlers, found by the items' names.
    bool _FileCustomers_Action();
    // A level chosen by a parent stays; "Level Follows the Child" lets it
    // move again. Both behind the parent's gate.
    bool _CustomerLevel_Action(int level);
    bool _CustomerLevelFollows_Action();
    // "Who is playing?"
    bool _FileChangePlayer_Action();
    // The gate on, or (behind the gate) off.
    bool _FileParentGate_Action();
    // Whether a grown-up lets a setting change now: at once while the gate
    // is off or no customers come (levels: whenever the gate is on, since a
    // level is all about customers), else when the gate's sum is answered.
    bool parentAllows(bool evenWithoutCustomers = false);
    // A press of a control that counts for nothing now: the ticket points
    // at what to do instead.
    void deadPress();
    // Says the order again (the ticket's button).
    void sayOrder();
    // Clears the change counted so far, to count it again.
    void countAgain();
    // Takes back the counted piece at index (a click on it on the ticket).
    void takeBack(int index);
    // The next level offered after a run of right ones: taken (a customer
    // of the next level comes), or not yet (the next customer at this one).
    void levelUp();
    void notYet();
    // The chooser's buttons.
    void choosePlayer(const QString &id);
    void addPlayer(const QString &name, int colour, int picture);
    void removePlayer(const QString &id);

    bool isOn() const { return settings.on; }
    Stage stage() const { return stage_; }
    const shop::CustomerOrder &order() const { return order_; }
    const shop::ChangeCount &count() const { return count_; }
    const prefModule::CustomerSettings &remembered() const { return settings; }
    const prefModule::Players &players() const { return players_; }
    QWidget *ticket() const;
    QWidget *chooser() const;
    bool offering() const { return offer_; }

    void setRecord(std::function<QString(const shop::ServedCustomer &)> record) { parts.record = std::move(record); }

    // Tests give the dice a seed of their own.
    void setSeed(quint64 seed) { dice = shop::Dice(seed); }

private:
    void switchOn(bool on);
    void arrive(bool speak);
    void showTicket();
    void placeTicket();
    void placeAndShow();
    void updateMenu();
    void updateControls();
    void say(const std::function<void()> &clips);
    void sayLevelNews() const;
    void save();
    void keepChildsProgress();
    void playAsCurrentChild();
    void openChooser();
    // The customer done with: kept, the level rule applied, the files saved.
    void finishCustomer(shop::CustomerResult result);
    // A new customer in place of this one, who is not counted as skipped.
    void replaceCustomer();
    bool matchesOrder() const;
    std::array<QString, 8> pricesNow() const;

    enum class Verdict { None, NotWhatIOrdered, CountAgain, Right, ShownRight };

    CounterParts parts;
    prefModule::CustomerSettings settings;
    shop::Dice dice;
    shop::CustomerOrder order_;
    shop::ChangeCount count_;
    Stage stage_ = Stage::Away;
    Verdict verdict_ = Verdict::None;
    // The last wrong count, shown as a hint while the child counts again.
    std::vector<qint32> missed;
    // The prices the customer came to, to notice a change mid-customer.
    std::array<QString, 8> arrivedPrices;
    bool pricesMoved = false;
    QString saveProblem;
    bool saveProblemTold = false;
    QString recordProblem;
    prefModule::Players players_;
    QPointer<PlayerChooser> chooser_;
    // This customer's counts checked with OK, and whether the hint came.
    std::vector<std::vector<qint32>> counts_;
    bool hintShown_ = false;
    bool offer_ = false;        // the next level is offered on the ticket
    bool steppedBack_ = false;  // the level stepped back after this customer
    bool replacing_ = false;    // Next Order pressed by the desk, not the child
    bool levelsRenamed = false; // the level items name another money than dollars

    QPointer<OrderTicket> ticket_;
    bool embedded = false; // the ticket is part of the counter window
    QWidget *ticketHost() const;
    void hideTicket();
};

} // namespace counter
