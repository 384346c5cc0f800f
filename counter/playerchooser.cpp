#include "counter/playerchooser.h"

#include "ui/ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace counter {

namespace {

QPainterPath starPath(QPointF c, double outer, double inner, int points)
{
    QPainterPath path;
    for (int k = 0; k < 2 * points; ++k) {
        const double r = k % 2 ? inner : outer;
        const double a = -M_PI / 2 + k * M_PI / points;
        const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
        k ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

QFont chooserFont(int size, bool bold = true)
{
    return ui::font(QStringLiteral("Helvetica Neue"), size, bold);
}

} // namespace

QColor playerColour(int colour)
{
    const auto i = std::size_t(qBound(0, colour, int(prefModule::playerColours.size()) - 1));
    return QColor::fromRgb(QRgb(prefModule::playerColours[i].rgb));
}

QString playerLook(const prefModule::Player &player)
{
    const auto c = std::size_t(qBound(0, player.colour, int(prefModule::playerColours.size()) - 1));
    const auto p = std::size_t(qBound(0, player.picture, int(prefModule::playerPictures.size()) - 1));
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(prefModule::playerColours[c].word),
                                       QString::fromLatin1(prefModule::playerPictures[p]));
}

void drawPlayerBadge(QPainter &p, const QRectF &box, int colour, int picture)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(box.width(), box.height());
    const QRectF disc(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    p.setPen(Qt::NoPen);
    p.setBrush(playerColour(colour));
    p.drawEllipse(disc);
    const QPointF c = disc.center();
    const double r = side * 0.32;
    p.setBrush(Qt::white);
    switch (picture) {
    case 0: // star
        p.drawPath(starPath(c, r * 1.1, r * 0.45, 5));
        break;
    case 1: { // heart
        QPainterPath heart;
        heart.moveTo(c + QPointF(0, r));
        heart.cubicTo(c + QPointF(-r * 1.6, -r * 0.1), c + QPointF(-r * 0.6, -r * 1.3), c + QPointF(0, -r * 0.45));
        heart.cubicTo(c + QPointF(r * 0.6, -r * 1.3), c + QPointF(r * 1.6, -r * 0.1), c + QPointF(0, r));
        p.drawPath(heart);
        break;
    }
    case 2: // circle
        p.drawEllipse(c, r * 0.85, r * 0.85);
        break;
    case 3: // square
        p.drawRect(QRectF(c - QPointF(r * 0.75, r * 0.75), QSizeF(r * 1.5, r * 1.5)));
        break;
    case 4: { // moon: a disc with a disc of the colour cut out
        QPainterPath moon;
        moon.addEllipse(c, r, r);
        QPainterPath bite;
        bite.addEllipse(c + QPointF(r * 0.55, -r * 0.3), r * 0.85, r * 0.85);
        p.drawPath(moon.subtracted(bite));
        break;
    }
    default: { // sun: a disc and eight rays
        p.drawEllipse(c, r * 0.5, r * 0.5);
        QPen ray(Qt::white, std::max(1.5, side * 0.06), Qt::SolidLine, Qt::RoundCap);
        p.setPen(ray);
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(c + d * r * 0.7, c + d * r * 1.05);
        }
        break;
    }
    }
    p.restore();
}

QIcon playerIcon(int colour, int picture, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    drawPlayerBadge(p, QRectF(0, 0, size, size), colour, picture);
    p.end();
    return QIcon(pixmap);
}

PlayerLabel::PlayerLabel(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setIndent(40);
    setMargin(4);
    setMinimumHeight(38);
}

void PlayerLabel::showPlayer(const QString &text, int colour, int picture)
{
    m_colour = colour;
    m_picture = picture;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, playerColour(colour));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    if (this->text() != text)
        setText(text);
    update();
}

void PlayerLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    // A white ring round the badge keeps it apart from the band of its colour.
    const QRectF box(6, (height() - 30) / 2.0, 30, 30);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box.adjusted(-1, -1, 1, 1));
    drawPlayerBadge(p, box, m_colour, m_picture);
}

PlayerChooser::PlayerChooser(QWidget *counterWindow)
    : QWidget(counterWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PlayerChooser"));
    setWindowTitle(QStringLiteral("Who Is Playing?"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    ui::paintBackground(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    auto *title = new QLabel(QStringLiteral("Who is playing?"), this);
    title->setObjectName(QStringLiteral("PlayerChooserTitle"));
    title->setFont(chooserFont(24));
    layout->addWidget(title);
    m_children = new QWidget(this);
    m_grid = new QGridLayout(m_children);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    layout->addWidget(m_children);

    auto *newCaption = new QLabel(QStringLiteral("A new player:"), this);
    newCaption->setObjectName(QStringLiteral("PlayerNewCaption"));
    newCaption->setFont(chooserFont(16));
    layout->addWidget(newCaption);
    auto *row = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("PlayerNewName"));
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setAccessibleName(QStringLiteral("New player's name"));
    m_name->setMaxLength(prefModule::playerNameLength);
    m_name->setFont(chooserFont(16, false));
    newCaption->setBuddy(m_name);
    m_colour = new QComboBox(this);
    m_colour->setObjectName(QStringLiteral("PlayerNewColour"));
    m_colour->setAccessibleName(QStringLiteral("New player's colour"));
    m_picture = new QComboBox(this);
    m_picture->setObjectName(QStringLiteral("PlayerNewPicture"));
    m_picture->setAccessibleName(QStringLiteral("New player's picture"));
    for (QComboBox *box : {m_colour, m_picture}) {
        box->setFont(chooserFont(14, false));
        box->setIconSize(QSize(22, 22));
    }
    for (std::size_t c = 0; c < prefModule::playerColours.size(); ++c)
        m_colour->addItem(playerIcon(int(c), 2, 22), QString::fromLatin1(prefModule::playerColours[c].word));
    connect(m_colour, &QComboBox::currentIndexChanged, this, [this](int colour) {
        // The pictures shown in the colour chosen.
        for (int k = 0; k < m_picture->count(); ++k)
            m_picture->setItemIcon(k, playerIcon(colour, k, 22));
    });
    for (std::size_t k = 0; k < prefModule::playerPictures.size(); ++k)
        m_picture->addItem(playerIcon(0, int(k), 22), QString::fromLatin1(prefModule::playerPictures[k]));
    m_add = new QPushButton(QStringLiteral("&New Player"), this);
    m_add->setObjectName(QStringLiteral("PlayerNewAdd"));
    m_add->setFont(ui::fitted(chooserFont(14), m_add->text(), 110));
    // The name field takes what is left; the button keeps room for its words.
    m_add->setMinimumWidth(126);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (addPlayer)
            addPlayer(m_name->text(), m_colour->currentIndex(), m_picture->currentIndex());
    });
    connect(m_name, &QLineEdit::returnPressed, m_add, &QPushButton::click);
    row->addWidget(m_name, 1);
    row->addWidget(m_colour);
    row->addWidget(m_picture);
    row->addWidget(m_add);
    layout->addLayout(row);
    setTabOrder(m_name, m_colour);
    setTabOrder(m_colour, m_picture);
    setTabOrder(m_picture, m_add);
}

void PlayerChooser::showPlayers(const prefModule::Players &players)
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_ids.clear();
    QWidget *previous = nullptr;
    QPushButton *currentButton = nullptr;
    const int columns = players.list.size() > 4 ? 2 : 1;
    for (std::size_t i = 0; i < players.list.size(); ++i) {
        const prefModule::Player &child = players.list[i];
        m_ids.push_back(child.id);
        auto *button = new QPushButton(playerIcon(child.colour, child.picture, 36), child.name, m_children);
        button->setObjectName(QStringLiteral("PlayerButton%1").arg(child.id));
        button->setIconSize(QSize(36, 36));
        button->setFont(ui::fitted(chooserFont(20), child.name, 190));
        button->setMinimumSize(240, 52);
        button->setAutoDefault(true);
        // Read as "Anna, blue heart, key 1": the name first, then how to find it.
        button->setAccessibleName(QStringLiteral("%1, %2, key %3").arg(child.name, playerLook(child)).arg(i + 1));
        button->setToolTip(QStringLiteral("%1 is playing (key %2)").arg(child.name).arg(i + 1));
        connect(button, &QPushButton::clicked, this, [this, id = child.id] {
            if (choose)
                choose(id);
        });
        auto *remove = new QPushButton(QStringLiteral("Remove"), m_children);
        remove->setObjectName(QStringLiteral("PlayerRemove%1").arg(child.id));
        remove->setAccessibleName(QStringLiteral("Remove %1").arg(child.name));
        remove->setFont(ui::systemFont(false));
        remove->setAutoDefault(false);
        remove->setEnabled(players.list.size() > 1);
        connect(remove, &QPushButton::clicked, this, [this, id = child.id] {
            if (removePlayer)
                removePlayer(id);
        });
        // Down the first column, then the second: the keys 1 to 8 read in order.
        const int perColumn = columns == 2 ? 4 : prefModule::mostPlayers;
        const int row = int(i) % perColumn, column = int(i) / perColumn * 2;
        m_grid->addWidget(button, row, column);
        m_grid->addWidget(remove, row, column + 1);
        if (previous)
            setTabOrder(previous, button);
        setTabOrder(button, remove);
        previous = remove;
        if (child.id == players.current)
            currentButton = button;
    }
    if (previous)
        setTabOrder(previous, m_name);
    const bool room = players.list.size() < std::size_t(prefModule::mostPlayers);
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_colour, m_picture, m_add})
        w->setEnabled(room);
    m_name->clear();
    // A new child gets a colour no child has yet, where there is one.
    for (int c = 0; c < int(prefModule::playerColours.size()); ++c) {
        if (std::none_of(players.list.begin(), players.list.end(),
                         [c](const prefModule::Player &p) { return p.colour == c; })) {
            m_colour->setCurrentIndex(c);
            break;
        }
    }
    adjustSize();
    if (currentButton) {
        currentButton->setDefault(true);
        currentButton->setFocus();
    }
}

void PlayerChooser::keyPressEvent(QKeyEvent *event)
{
    // 1 to 8 choose a child, as the top row orders items at the counter.
    const int n = event->key() - Qt::Key_0;
    if (event->modifiers() == Qt::NoModifier && n >= 1 && std::size_t(n) <= m_ids.size()) {
        if (choose)
            choose(m_ids[std::size_t(n - 1)]);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace counter
