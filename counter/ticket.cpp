#include "counter/ticket.h"

#include "counter/controls.h"
#include "counter/pieces.h"
#include "counter/playerchooser.h"
#include "shop/currency.h"
#include "shop/customer.h"
#include "shop/order.h"
#include "shop/rules.h"
#include "ui/ui.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace counter {

namespace {

constexpr int ticketWidth = 320;
constexpr int gap = 6;
constexpr int amountHeight = 14; // the running amount under a piece
// The text size a label was drawn at, for drawing it smaller on a short screen.
constexpr const char *drawnSize = "zingarooDrawnSize";

// The verdict with its sign drawn beside the words, so that it is read
// without its colour and without any particular font's symbols.
class VerdictLabel : public QLabel
{
public:
    using QLabel::QLabel;
    OrderTicket::Mood mood = OrderTicket::Mood::None;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (mood == OrderTicket::Mood::None || text().isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF sign(8, (height() - 28) / 2.0, 28, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(sign);
        QPen pen(palette().color(QPalette::Window), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QPointF c = sign.center();
        switch (mood) {
        case OrderTicket::Mood::Right: // a tick
            p.drawPolyline(QList<QPointF>{c + QPointF(-7, 0), c + QPointF(-2, 6), c + QPointF(8, -6)});
            break;
        case OrderTicket::Mood::Wrong: // a cross
            p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
            p.drawLine(c + QPointF(-6, 6), c + QPointF(6, -6));
            break;
        case OrderTicket::Mood::Shown: { // a star
            QPainterPath star;
            for (int k = 0; k < 10; ++k) {
                const double r = k % 2 ? 5.0 : 11.0;
                const double a = -M_PI / 2 + k * M_PI / 5;
                const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
                k ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(palette().color(QPalette::Window));
            p.drawPath(star);
            break;
        }
        case OrderTicket::Mood::Note: // an exclamation mark
            p.drawLine(c + QPointF(0, -8), c + QPointF(0, 2));
            p.drawPoint(c + QPointF(0, 8));
            break;
        case OrderTicket::Mood::None:
            break;
        }
    }
};

QLabel *ticketLabel(QWidget *parent, const char *name, int size, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ui::font(QStringLiteral("Helvetica Neue"), size, bold));
    label->setProperty(drawnSize, size);
    label->setWordWrap(true);
    // Nothing on the ticket takes the keyboard: the number and letter keys
    // belong to the counter. Screen readers read the labels by their text.
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

void colour(QWidget *w, const QColor &text, const QColor &back = {})
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    if (back.isValid()) {
        p.setColor(QPalette::Window, back);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// To a screen reader the drawn money is text, read by its name ("one
// dollar bill, quarter") and the count-up as its description; as a plain
// widget it would be a "filler" that readers pass over.
QAccessibleInterface *moneyStripAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(MoneyStrip::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StaticText);
    return nullptr;
}

} // namespace

MoneyStrip::MoneyStrip(QWidget *parent) : QWidget(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(moneyStripAccessible), true);
    Q_UNUSED(factoryInstalled);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void MoneyStrip::setPieces(const std::vector<qint32> &pieces, qint32 from, bool faded)
{
    const bool grew = pieces.size() != m_pieces.size() || (from >= 0) != (m_from >= 0);
    m_pieces = pieces;
    m_from = from;
    m_faded = faded;
    QStringList names;
    for (qint32 piece : pieces)
        names << shop::pieceName(shop::currentCurrency(), piece);
    setAccessibleName(names.isEmpty() ? QStringLiteral("nothing yet") : names.join(QStringLiteral(", ")));
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    if (grew)
        updateGeometry();
    update();
}

void MoneyStrip::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    updateGeometry();
    update();
}

void MoneyStrip::setTakeBack(bool on)
{
    m_takeBack = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(on ? QStringLiteral("Click a piece to take it back") : QString());
}

std::vector<QRect> MoneyStrip::layoutFor(int width) const
{
    std::vector<QRect> boxes;
    int x = 0, y = 0, rowHeight = 0;
    const int under = m_from >= 0 ? scaled(amountHeight) : 0;
    const int row = scaled(44);
    for (qint32 piece : m_pieces) {
        const QSize size = pieceSize(shop::currentCurrency(), piece) * m_scale;
        const int cell = std::max(size.width(), m_from >= 0 ? scaled(40) : 0);
        if (x > 0 && x + cell > width) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        boxes.emplace_back(x + (cell - size.width()) / 2, y + (row - size.height()) / 2, size.width(), size.height());
        rowHeight = std::max(rowHeight, row + under);
        x += cell + gap;
    }
    return boxes;
}

QRect MoneyStrip::pieceRect(std::size_t i) const
{
    const std::vector<QRect> boxes = layoutFor(width());
    return i < boxes.size() ? boxes[i] : QRect();
}

int MoneyStrip::heightForWidth(int width) const
{
    if (m_pieces.empty())
        return 0;
    int bottom = 0;
    const int under = m_from >= 0 ? scaled(amountHeight) : 0;
    const int row = scaled(44);
    for (const QRect &box : layoutFor(width))
        bottom = std::max(bottom, box.top() - (row - box.height()) / 2 + row + under);
    return bottom;
}

QSize MoneyStrip::sizeHint() const
{
    return {ticketWidth - 24, heightForWidth(ticketWidth - 24)};
}

void MoneyStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_faded)
        p.setOpacity(0.55);
    const std::vector<QRect> boxes = layoutFor(width());
    const std::vector<qint32> amounts = shop::countUp(std::max(m_from, 0), m_pieces);
    QFont face = ui::font(QStringLiteral("Helvetica Neue"), std::max(9, scaled(13)), true);
    QFont small = ui::font(QStringLiteral("Helvetica Neue"), std::max(9, scaled(11)), false);
    const int row = scaled(44);
    const shop::Currency &money = shop::currentCurrency();
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const qint32 piece = m_pieces[i];
        const QRectF box = QRectF(boxes[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        drawPiece(p, box, money, piece, face);
        if (m_from >= 0) {
            p.setFont(small);
            const QRect under(boxes[i].center().x() - 24, boxes[i].top() - (row - boxes[i].height()) / 2 + row, 48,
                              scaled(amountHeight));
            p.setPen(Qt::black);
            p.drawText(under, Qt::AlignCenter, shop::moneyText(money, amounts[i + 1]));
        }
    }
}

void MoneyStrip::mousePressEvent(QMouseEvent *event)
{
    if (!m_takeBack || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::vector<QRect> boxes = layoutFor(width());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
            emit pieceClicked(static_cast<int>(i));
            return;
        }
    }
}

OrderTicket::OrderTicket(QWidget *counterWindow)
    : QWidget(counterWindow, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_counter(counterWindow)
{
    setObjectName(QStringLiteral("CustomerTicket"));
    setWindowTitle(QStringLiteral("Order Ticket"));
    setAccessibleName(QStringLiteral("Order ticket"));
    // The counter keeps the keyboard: a ticket that took it would leave the
    // number keys ordering nothing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(ticketWidth);
    ui::paintBackground(this);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    m_title = ticketLabel(this, "CustomerTitle", 14, true);
    m_order = ticketLabel(this, "CustomerOrder", 22, true);
    m_sale = ticketLabel(this, "CustomerSale", 16, true);
    colour(m_sale, Qt::white, QColor(0xB3, 0x26, 0x1E));
    m_sale->setMargin(4);
    m_cashCaption = ticketLabel(this, "CustomerCash", 16, true);
    m_cash = new MoneyStrip(this);
    m_cash->setObjectName(QStringLiteral("CustomerCashPieces"));
    m_countedCaption = ticketLabel(this, "CustomerCounted", 16, true);
    m_counted = new MoneyStrip(this);
    m_counted->setObjectName(QStringLiteral("CustomerCountedPieces"));
    connect(m_counted, &MoneyStrip::pieceClicked, this, [this](int index) {
        if (takeBack)
            takeBack(index);
    });
    m_countedTotal = ticketLabel(this, "CustomerCountedTotal", 22, true);
    m_countUp = ticketLabel(this, "CustomerCountUp", 14, false);
    auto *verdict = new VerdictLabel(this);
    m_verdict = verdict;
    m_verdict->setObjectName(QStringLiteral("CustomerVerdict"));
    m_verdict->setFont(ui::font(QStringLiteral("Helvetica Neue"), 22, true));
    m_verdict->setProperty(drawnSize, 22);
    m_verdict->setWordWrap(true);
    m_verdict->setIndent(44);
    m_verdict->setMargin(6);
    m_verdict->setFocusPolicy(Qt::NoFocus);
    m_nextStep = ticketLabel(this, "CustomerStatus", 17, true);
    colour(m_nextStep, QColor(0x10, 0x2A, 0x60));
    m_tally = ticketLabel(this, "CustomerTally", 13, false);
    m_parentNote = ticketLabel(this, "CustomerParentNote", 13, false);
    colour(m_parentNote, Qt::black, QColor(0xFF, 0xF3, 0xC4));
    m_parentNote->setMargin(4);

    m_sayAgain = new QPushButton(QStringLiteral("Say It Again"), this);
    m_sayAgain->setObjectName(QStringLiteral("CustomerSayAgain"));
    m_countAgain = new QPushButton(QStringLiteral("Count Again"), this);
    m_countAgain->setObjectName(QStringLiteral("CustomerCountAgain"));
    m_player = new PlayerLabel(this);
    m_player->setObjectName(QStringLiteral("CustomerPlayer"));
    m_player->setFont(ui::font(QStringLiteral("Helvetica Neue"), 16, true));
    m_player->setProperty(drawnSize, 16);
    m_player->setFocusPolicy(Qt::NoFocus);
    m_offer = ticketLabel(this, "CustomerOffer", 18, true);
    colour(m_offer, QColor(0x10, 0x2A, 0x60), QColor(0xFF, 0xF3, 0xC4));
    m_offer->setMargin(4);
    m_levelNote = ticketLabel(this, "CustomerLevelNote", 16, true);
    colour(m_levelNote, QColor(0x10, 0x2A, 0x60));
    // Like the ticket's other buttons they leave the keyboard to the
    // counter: Y and N press them there.
    m_levelUp = new QPushButton(QStringLiteral("Yes!"), this);
    m_levelUp->setObjectName(QStringLiteral("CustomerLevelUp"));
    m_levelUp->setAccessibleName(QStringLiteral("Yes, the next level (key Y)"));
    m_levelUp->setToolTip(QStringLiteral("Bigger money from the next customer on (key Y)"));
    m_notYet = new QPushButton(QStringLiteral("Not Yet"), this);
    m_notYet->setObjectName(QStringLiteral("CustomerNotYet"));
    m_notYet->setAccessibleName(QStringLiteral("Not yet, the same level (key N)"));
    m_notYet->setToolTip(QStringLiteral("The next customer at this level (key N)"));
    auto *offerButtons = new QHBoxLayout;
    for (QPushButton *button : {m_levelUp, m_notYet}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setFont(ui::fitted(ui::font(QStringLiteral("System"), 16, true), button->text(), 140));
        offerButtons->addWidget(button);
    }
    connect(m_levelUp, &QPushButton::clicked, this, [this] {
        if (levelUp)
            levelUp();
    });
    connect(m_notYet, &QPushButton::clicked, this, [this] {
        if (notYet)
            notYet();
    });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_sayAgain, m_countAgain}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setFont(ui::fitted(ui::font(QStringLiteral("System"), 14, true), button->text(), 140));
        buttons->addWidget(button);
    }
    connect(m_sayAgain, &QPushButton::clicked, this, [this] {
        if (sayAgain)
            sayAgain();
    });
    connect(m_countAgain, &QPushButton::clicked, this, [this] {
        if (countAgain)
            countAgain();
    });

    // The running total beside its caption, the pieces below at full width.
    auto *countedRow = new QHBoxLayout;
    countedRow->addWidget(m_countedCaption, 1);
    countedRow->addWidget(m_countedTotal);
    for (QWidget *w : std::initializer_list<QWidget *>{m_player, m_title, m_order, m_sale, m_cashCaption, m_cash})
        layout->addWidget(w);
    layout->addLayout(countedRow);
    layout->addWidget(m_counted);
    for (QWidget *w : std::initializer_list<QWidget *>{m_countUp, m_verdict, m_levelNote, m_offer})
        layout->addWidget(w);
    layout->addLayout(offerButtons);
    for (QWidget *w : std::initializer_list<QWidget *>{m_nextStep, m_tally, m_parentNote})
        layout->addWidget(w);
    layout->addLayout(buttons);
}

void OrderTicket::showView(const View &view)
{
    m_view = view;
    auto set = [](QLabel *label, const QString &text) {
        if (label->text() != text)
            label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    static_cast<PlayerLabel *>(m_player)->showPlayer(view.player, view.playerColour, view.playerPicture);
    m_player->setVisible(!view.player.isEmpty());
    set(m_title, view.title);
    set(m_order, view.orderLines.join(u'\n'));
    set(m_sale, view.sale);
    set(m_cashCaption, view.cashCaption);
    m_cash->setPieces(view.cash);
    m_cash->setVisible(!view.cash.empty());
    set(m_countedCaption, view.counting ? view.countedCaption : QString());
    m_counted->setPieces(view.counted, view.countFrom, view.countedFaded);
    m_counted->setAccessibleDescription(view.countUp);
    m_counted->setTakeBack(view.takeBack);
    m_counted->setVisible(view.counting && !view.counted.empty());
    set(m_countedTotal, view.counting ? view.countedTotal : QString());
    // The count-up stands under the pieces; in words only for a hint.
    set(m_countUp, view.counting && view.countedFaded ? view.countUp : QString());

    static_cast<VerdictLabel *>(m_verdict)->mood = view.mood;
    // Light words on a band of the verdict's colour: green right, red wrong,
    // blue shown, brown a word for grown-ups.
    static const QColor bands[] = {
        {}, QColor(0x1B, 0x7F, 0x2A), QColor(0xB3, 0x26, 0x1E), QColor(0x1F, 0x4E, 0x99), QColor(0x6B, 0x4A, 0x00)};
    if (view.mood != Mood::None)
        colour(m_verdict, Qt::white, bands[int(view.mood)]);
    set(m_verdict, view.verdict);
    set(m_nextStep, view.nextStep);
    set(m_tally, view.tally);
    set(m_parentNote, view.parentNote);
    set(m_offer, view.offer);
    set(m_levelNote, view.levelNote);
    m_levelUp->setVisible(!view.offer.isEmpty());
    m_notYet->setVisible(!view.offer.isEmpty());
    m_sayAgain->setEnabled(view.canSayAgain);
    m_countAgain->setEnabled(view.canCountAgain);
    m_sayAgain->setToolTip(QStringLiteral("Say the order again (key A)"));
    m_countAgain->setToolTip(QStringLiteral("Take back all the change counted so far (key C)"));

    // The ticket grows and shrinks with what it shows: nothing on it is ever
    // cut off.
    // On a screen too short for all of it, its texts are set smaller, down to
    // a size a child still reads, rather than the bottom going off screen.
    const QScreen *screen = m_counter->screen();
    const int room = screen ? screen->availableGeometry().height() - 40 : 0;
    int height = 0;
    for (double scale : {1.0, 0.85, 0.72, 0.6}) {
        m_cash->setScale(scale);
        m_counted->setScale(scale);
        for (QLabel *label : findChildren<QLabel *>()) {
            if (const int size = label->property(drawnSize).toInt(); size > 0) {
                QFont font = label->font();
                font.setPixelSize(std::max(11, int(std::lround(size * scale))));
                label->setFont(font);
            }
        }
        layout()->activate();
        height = heightForWidth(ticketWidth);
        if (room <= 0 || height <= room)
            break;
    }
    setFixedHeight(height);
    if (isVisible())
        keepOnScreen();
}

void OrderTicket::nudge()
{
    m_nudged = true;
    colour(m_nextStep, QColor(0x10, 0x2A, 0x60), QColor(0xFF, 0xE0, 0x66));
    QTimer::singleShot(900, this, [this] {
        m_nudged = false;
        m_nextStep->setAutoFillBackground(false);
        m_nextStep->setPalette(palette());
        colour(m_nextStep, QColor(0x10, 0x2A, 0x60));
    });
}

void OrderTicket::keepOnScreen()
{
    const QScreen *screen = m_counter->screen();
    if (!screen || !isWindow() || !ui::canPlaceWindows())
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint topLeft = frame.topLeft();
    if (frame.bottom() > area.bottom())
        topLeft.setY(std::max(area.top(), area.bottom() - frame.height() + 1));
    if (topLeft != frame.topLeft())
        move(topLeft);
}

void OrderTicket::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Where a window system gives the ticket the keyboard all the same
    // (a click where focus follows clicks), it goes straight back.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow() && m_counter->isVisible())
        m_counter->activateWindow();
}

} // namespace counter
