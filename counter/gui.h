#pragma once
// The counter window: where orders are taken and paid.
#include <QFont>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>

#include <array>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QMoveEvent;
class QShowEvent;
class QCloseEvent;
class QKeyEvent;
class QPushButton;
class QRadioButton;

namespace shop {
enum class CurrencyId;
}

namespace counter {
class Canvas;
class CustomerDesk;
struct CounterParts;
} // namespace counter

class GUI : public QMainWindow
{
    Q_OBJECT
public:
    explicit GUI(QWidget *parent = nullptr);
    ~GUI() override;

    // The opening: runs Start.
    void Event_Open();
    // Loads the preferences, places the window, prepares the Prices window,
    // the switches and the money figures. Speaks nothing.
    void Start();
    void RefreshPrices();

    // Item button n (1 … 8): Burger … Surprise.
    void BevelButton_Action(int n);
    // Total and Next Order.
    void BevelButton9_Action();
    void BevelButton11_Action();
    // The sale switch: Yes and No.
    void RadioButton1_Action();
    void RadioButton2_Action();
    // The support button.
    void Kagi1_Action();
    // A press at (x, y) on canvas n: 1 … 8 take one item off the order,
    // 9 … 15 count a bill or coin into the amount paid. Always false.
    bool Canvas_MouseDown(int n, int x, int y);
    // The face text of money canvas n (9 … 15).
    void Canvas_Paint(int n, QPainter &g);
    void OK_Action();
    // File → Money: the family's money, saved, in play at once; chosen
    // mid-order it starts a fresh order, silently.
    bool _Money_Action(shop::CurrencyId money);

    // Saves the preferences, with a price still being typed in the Prices
    // window taken up first: what closing the window does before it quits.
    void savePreferences();

    // Menu item accessors of the window's bar.
    QAction *SoundSoundOn() const;
    QAction *SoundSoundOff() const;

    // The single counter window, or nullptr.
    static GUI *instance();

    // How large the content is drawn: 1, except on a screen too small for
    // the window as it was drawn, where everything in it is drawn smaller
    // alike (places, sizes and texts) so that every control stays in reach.
    double contentScale() const { return m_contentScale; }

    // The order in progress.
    qint32 total = 0;
    QString s;
    std::array<qint32, 8> ItemNo{}; // ItemNo[n - 1] is the quantity of item n

    // Controls the handlers use; every control also carries its name as objectName.
    QLineEdit *EditField1 = nullptr;
    QLabel *StaticText5 = nullptr;
    QLabel *StaticText14 = nullptr; // "Price in Cents", the price column's caption
    // After Total, where the money rounds cash totals: what the customer
    // pays in cash, with the till total it comes from above it.
    QLabel *CashDueCaption = nullptr;
    QLabel *CashDue = nullptr;
    std::array<QLineEdit *, 8> priceFields{};    // EditField2 … EditField9
    std::array<QLineEdit *, 8> quantityFields{}; // EditField10 … EditField17
    std::array<QPushButton *, 8> itemButtons{};  // BevelButton1 … BevelButton8
    QPushButton *BevelButton9 = nullptr;
    QPushButton *BevelButton11 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QPushButton *Kagi1 = nullptr;
    std::array<counter::Canvas *, 15> canvases{}; // Canvas1 … Canvas15
    QLineEdit *AmtPaid = nullptr;
    QLineEdit *Change = nullptr;
    QPushButton *OK = nullptr;

    // Customers, when they come (off by default).
    counter::CustomerDesk *customers = nullptr;

protected:
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Orders (or takes off) the item of a number key: false for other keys.
    bool pressItemKey(QKeyEvent *event);

private:
    void buildControls(QWidget *content);
    counter::CounterParts customerParts();
    void scaleContent(double scale);
    void fitToScreen();
    void watchFrame();
    bool frameKnown();
    void nameControls();
    void addPlayKeys();
    void shareKeys(QWidget *window);
    // A press of a control that is disabled right now.
    void deadPress();
    void makeRoomBeside(QSize side);
    void embedBeside(QWidget *side);
    void clearOrder();
    void setKeyTip(QWidget *control, const QString &key);
    void Event_Moved();
    void Event_Close();
    void showAmountDue(double dollars);
    // The counter dressed in the money played with now: the money buttons'
    // faces and names, the captions, an empty order in its money texts.
    void applyMoney();
    void updateMoneyMenu();
    void hideCashDue();
    // The amount the amount paid must cover, in major units and as shown:
    // the cash amount where Total rounded it, else the amount due.
    double dueMajor() const;
    QString dueText() const;
    void redraw();
    void setPriceFields(bool sale);
    void applySaleSwitch(bool on);

    // The content area as the layout was drawn.
    static constexpr QSize drawnSize{683, 590};
    // Each control as it was drawn, for drawing the content at another scale.
    struct DrawnControl {
        QPointer<QWidget> widget;
        QRect box;
        QFont font;
        bool ownFont = false;
    };
    std::vector<DrawnControl> m_drawn;
    double m_contentScale = 1.0;
    // Whether opening had to fit the window to its screen (rather than
    // keeping the saved place at full size).
    bool m_fittedToScreen = false;
    bool m_frameWatched = false;
    // The scale the counter had before it made room beside it (0: none made).
    double m_scaleBeforeRoom = 0;
    static constexpr int roomGap = 8;
    // The money the counter is dressed in, and the cash amount Total asked for.
    int m_moneyShown = 0;
    qint32 m_cashDue = 0;
    // Windows the counter's keys also work in (the order ticket).
    QList<QPointer<QWidget>> m_keySharers;
};
