#pragma once
// The Prices window: regular prices edited in place, sale prices derived.
#include <QWidget>

class QTableWidget;

// Announces that the list has been taken up into the shop state. It outlives
// every Prices window, so a listener connects once, whichever window is open.
class PricesNotifier : public QObject
{
    Q_OBJECT
signals:
    void pricesTakenUp();
};

class Prices : public QWidget
{
    Q_OBJECT
public:
    ~Prices() override;

    // Refers to the single Prices window, creating it (and running its
    // opening) when there is none. A new window stays hidden until shown.
    static Prices *instance();
    // The window if there is one, else nullptr. A window promised by
    // createLater counts as there: it is built now.
    static Prices *existing();
    // The window if it has been built, else nullptr; builds nothing.
    static Prices *ifBuilt();
    // The window exists from now on, hidden, but is built only when first
    // referred to (instance, existing), so that start-up need not wait for it.
    static void createLater();

    // Emits pricesTakenUp after every ListBox1_Change: the counter window
    // puts the new prices into its price fields.
    static PricesNotifier *notifier();

    QTableWidget *ListBox1 = nullptr;

    // Cell texts by row (0 … 7, Burger first) and column (0 regular, 1 sale).
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);

    // Fills the list from the shop state.
    void Event_Open();
    // Sale prices from the regular ones, both into the shop state, then the
    // counter window's price fields.
    void ListBox1_Change();
    // Finishes an edit in progress (its text goes into the list and is taken up).
    void commitEdit();
    void Event_Close();
    // The captions in the money played with now ("You can set prices in
    // pence."); US dollars keep the window as it always was.
    void applyMoney();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Prices();
    void buildControls();
    bool m_filling = false;
};

// The Show Prices command: place the window beside the counter window and show it.
void showPrices();
