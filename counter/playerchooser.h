#pragma once
// "Who is playing?": a big button for each child, with the child's colour
// and picture, a way to add a child, and (behind the parent's gate, which
// the desk asks) a way to remove one. The colours and pictures are drawn,
// so that they look the same whatever fonts the machine has.
#include "shop/players.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPainter;
class QPushButton;

namespace counter {

QColor playerColour(int colour);
// The picture in white on a disc of the colour, filling box.
void drawPlayerBadge(QPainter &p, const QRectF &box, int colour, int picture);
QIcon playerIcon(int colour, int picture, int size);
// "blue star", as a screen reader says who a button is for.
QString playerLook(const prefModule::Player &player);

// A child's name on the child's colour, the picture before it.
class PlayerLabel : public QLabel
{
public:
    explicit PlayerLabel(QWidget *parent = nullptr);
    void showPlayer(const QString &text, int colour, int picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_colour = 0;
    int m_picture = 0;
};

class PlayerChooser : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerChooser(QWidget *counterWindow);
    void showPlayers(const prefModule::Players &players);

    std::function<void(const QString &id)> choose;
    std::function<void(const QString &name, int colour, int picture)> addPlayer;
    std::function<void(const QString &id)> removePlayer;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_children;
    QGridLayout *m_grid;
    QLineEdit *m_name;
    QComboBox *m_colour;
    QComboBox *m_picture;
    QPushButton *m_add;
    std::vector<QString> m_ids;
};

} // namespace counter
