#pragma once
// The order ticket beside the counter: what the customer ordered, the money
// handed over and counted back drawn as bills and coins, what the child
// does next, and how the customer liked it. It draws what it is told; the
// customers' flow (customer.*) decides what that is.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cmath>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace counter {

// Bills and coins in a row that wraps: coins round and in their metal's
// colour, bills as green notes, each with its value as the counter's money
// buttons write it. With a starting amount, the running amount of a count-up
// stands under each piece. A click on a piece reports its index.
class MoneyStrip : public QWidget
{
    Q_OBJECT
public:
    explicit MoneyStrip(QWidget *parent = nullptr);

    // from < 0: no running amounts under the pieces.
    void setPieces(const std::vector<qint32> &pieces, qint32 from = -1, bool faded = false);
    const std::vector<qint32> &pieces() const { return m_pieces; }
    // Drawn smaller on a short screen (1: as drawn).
    void setScale(double scale);
    // Pressing a piece takes it back (only where that makes sense).
    void setTakeBack(bool on);
    // Where piece i is drawn, in the strip's coordinates.
    QRect pieceRect(std::size_t i) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void pieceClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::vector<QRect> layoutFor(int width) const;
    int scaled(int length) const { return int(std::lround(length * m_scale)); }
    double m_scale = 1.0;
    std::vector<qint32> m_pieces;
    qint32 m_from = -1;
    bool m_faded = false;
    bool m_takeBack = false;
};

class OrderTicket : public QWidget
{
    Q_OBJECT
public:
    enum class Mood { None, Right, Wrong, Shown, Note };

    // Everything the ticket shows, as plain values.
    struct View {
        QString title;
        QStringList orderLines;
        QString sale; // empty: no sale
        QString cashCaption;
        std::vector<qint32> cash;
        bool counting = false;
        QString countedCaption;
        std::vector<qint32> counted;
        qint32 countFrom = -1; // the count-up's start, or -1
        bool countedFaded = false;
        bool takeBack = false;
        QString countedTotal; // "= $0.58"
        QString countUp;      // "$0.42, $0.45, …" for reading and screen readers
        Mood mood = Mood::None;
        QString verdict;
        QString nextStep;
        QString tally;
        QString parentNote;
        bool canSayAgain = false;
        bool canCountAgain = false;
        // Who plays, when the family has more than the one child.
        QString player;
        int playerColour = 0;
        int playerPicture = 0;
        // The next level offered, in a child's words, with Yes and Not Yet.
        QString offer;
        // A level stepped back, said kindly.
        QString levelNote;
    };

    explicit OrderTicket(QWidget *counterWindow);

    void showView(const View &view);
    const View &view() const { return m_view; }

    // Lights up what to do next for a moment: something else was pressed.
    void nudge();
    bool nudged() const { return m_nudged; }

    // Keeps the ticket inside the screen after it grew.
    void keepOnScreen();

    std::function<void()> sayAgain;
    std::function<void()> countAgain;
    std::function<void(int)> takeBack;
    std::function<void()> levelUp;
    std::function<void()> notYet;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_counter;
    bool m_nudged = false;
    View m_view;
    QLabel *m_title;
    QLabel *m_order;
    QLabel *m_sale;
    QLabel *m_cashCaption;
    MoneyStrip *m_cash;
    QLabel *m_countedCaption;
    MoneyStrip *m_counted;
    QLabel *m_countedTotal;
    QLabel *m_countUp;
    QLabel *m_verdict;
    QLabel *m_nextStep;
    QLabel *m_tally;
    QLabel *m_parentNote;
    QPushButton *m_sayAgain;
    QPushButton *m_countAgain;
    QLabel *m_player;
    QLabel *m_offer;
    QLabel *m_levelNote;
    QPushButton *m_levelUp;
    QPushButton *m_notYet;
};

} // namespace counter
