#pragma once
// Customers at the counter: the game plays the customer, the child rings the
// order up and counts the change back, and the game checks it. Off by
// default; while it is off the counter is untouched. The counter's handlers
// call in at a few points (an order changed, Total, a money button, OK,
// Next Order); the rules themselves are in shop/customer.h.
#include "shop/customer.h"
#include "shop/customerfile.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace counter {

// What the customers use of the counter window: the controls by their names,
// and the handlers they press as the child would. The counter fills it in, so
// that the desk knows nothing more of the window than this.
struct CounterParts {
    QWidget *window = nullptr; // the counter window: the ticket's parent and place
    QMenuBar *menuBar = nullptr;
    QRadioButton *RadioButton1 = nullptr; // the sale switch: Yes
    QRadioButton *RadioButton2 = nullptr; // and No
    QLineEdit *EditField1 = nullptr;      // amount due
    QLineEdit *AmtPaid = nullptr;
    QLineEdit *Change = nullptr;
    QPushButton *OK = nullptr;

    std::function<void()> BevelButton11_Action; // Next Order
    std::function<void()> RadioButton1_Action;
    std::function<void()> RadioButton2_Action;
    // The order rung up: the quantity of each item, and the total once Total is pressed.
    std::function<std::array<qint32, 8>()> ItemNo;
    std::function<qint32()> total;
    // Puts the customer's cash on the counter as the amount paid.
    std::function<void(const QString &moneyText)> showPaid;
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
    void totalled();
    void nextOrder();
    // A money button (cents): true when the customers took the press, so the
    // counter does not count it into the amount paid.
    bool moneyPressed(qint32 cents);
    // OK: true when the customers took the press.
    bool okPressed();

    // Menu handlers, found by the items' names.
    bool _FileCustomers_Action();
    bool _CustomerLevel_Action(int level);
    // Says the order again (the ticket's button).
    void sayOrder();
    // Clears the change counted so far, to count it again.
    void countAgain();

    bool isOn() const { return settings.on; }
    Stage stage() const { return stage_; }
    const shop::CustomerOrder &order() const { return order_; }
    const shop::ChangeCount &count() const { return count_; }
    const prefModule::CustomerSettings &remembered() const { return settings; }
    QWidget *ticket() const { return ticket_; }

    // Tests give the dice a seed of their own.
    void setSeed(quint64 seed) { dice = shop::Dice(seed); }

private:
    void switchOn(bool on);
    void arrive(bool speak);
    void showTicket();
    void placeTicket();
    void updateMenu();
    void updateCount();
    void say(const std::function<void()> &clips);
    void save();
    bool matchesOrder() const;

    CounterParts parts;
    prefModule::CustomerSettings settings;
    shop::Dice dice;
    shop::CustomerOrder order_;
    shop::ChangeCount count_;
    Stage stage_ = Stage::Away;
    bool paid = false;
    int customerNumber = 0;

    QPointer<QWidget> ticket_;
    QLabel *title = nullptr;
    QLabel *orderText = nullptr;
    QLabel *saleText = nullptr;
    QLabel *cashText = nullptr;
    QLabel *countedText = nullptr;
    QLabel *statusText = nullptr;
    QLabel *tallyText = nullptr;
    QPushButton *sayAgainButton = nullptr;
    QPushButton *countAgainButton = nullptr;
};

} // namespace counter
