#include "shop/players.h"

#include "shop/prefs.h"
#include "shop/rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace prefModule {

namespace {

int count(const QString &text)
{
    const qint32 value = shop::wholePart(shop::textValue(text));
    return value < 0 ? 0 : value;
}

template <std::size_t N, typename T> int indexOf(const std::array<T, N> &table, const QString &word)
{
    for (std::size_t i = 0; i < N; ++i) {
        if constexpr (std::is_same_v<T, PlayerColour>) {
            if (shop::sameText(word, QString::fromLatin1(table[i].word)))
                return int(i);
        } else if (shop::sameText(word, QString::fromLatin1(table[i]))) {
            return int(i);
        }
    }
    return 0;
}

bool yes(const QString &text)
{
    return shop::sameText(text, QStringLiteral("On")) || shop::sameText(text, QStringLiteral("Yes"));
}

QString defaultName(std::size_t n)
{
    return QStringLiteral("Player %1").arg(n);
}

Player newPlayer(const QString &id, const QString &name = {})
{
    Player p;
    p.id = id;
    p.name = name;
    return p;
}

// Ids are whole numbers written as text: the next free one is one more than
// the largest.
QString nextId(const std::vector<Player> &list)
{
    qint64 largest = 0;
    for (const Player &p : list) {
        bool ok = false;
        const qint64 n = p.id.toLongLong(&ok);
        if (ok)
            largest = std::max(largest, n);
    }
    return QString::number(largest + 1);
}

} // namespace

QString safePlayerName(const QString &typed)
{
    QString name;
    for (const QChar c : typed)
        name += c.isPrint() ? c : QChar(u' ');
    name = name.simplified();
    if (name.size() > playerNameLength) {
        name.truncate(playerNameLength);
        // Never half of a character outside the basic plane.
        if (name.back().isHighSurrogate())
            name.chop(1);
        name = name.trimmed();
    }
    return name;
}

Player *Players::find(const QString &id)
{
    const auto it = std::find_if(list.begin(), list.end(), [&id](const Player &p) { return p.id == id; });
    return it == list.end() ? nullptr : &*it;
}

const Player *Players::find(const QString &id) const
{
    return const_cast<Players *>(this)->find(id);
}

Player &Players::currentPlayer()
{
    if (list.empty())
        list.push_back(newPlayer(QStringLiteral("1"), defaultName(1)));
    Player *p = find(current);
    return p ? *p : list.front();
}

const Player &Players::currentPlayer() const
{
    static const Player none = newPlayer(QStringLiteral("1"), defaultName(1));
    const Player *p = find(current);
    return p ? *p : list.empty() ? none : list.front();
}

Player *Players::add(const QString &name, int colour, int picture)
{
    if (list.size() >= std::size_t(mostPlayers))
        return nullptr;
    Player p;
    p.id = nextId(list);
    p.name = safePlayerName(name);
    if (p.name.isEmpty())
        p.name = defaultName(list.size() + 1);
    p.colour = qBound(0, colour, int(playerColours.size()) - 1);
    p.picture = qBound(0, picture, int(playerPictures.size()) - 1);
    list.push_back(p);
    return &list.back();
}

bool Players::remove(const QString &id)
{
    if (list.size() < 2)
        return false;
    const auto it = std::find_if(list.begin(), list.end(), [&id](const Player &p) { return p.id == id; });
    if (it == list.end())
        return false;
    list.erase(it);
    if (!find(current))
        current = list.front().id;
    return true;
}

QString playersFilePath()
{
    const QString folder = prefsFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(playersFileName));
}

bool playersFileExists()
{
    return QFileInfo(playersFilePath()).isFile();
}

Players loadPlayers(const CustomerSettings &customers)
{
    Players players;
    // "#Name text" lines as in the other files of the folder: the family's
    // lines first, then a "#Player id" line opening each child's.
    Player *child = nullptr;
    for (const Directive &d : readDirectives(playersFilePath())) {
        const QString &text = d.text;
        auto is = [&d](const char *key) { return shop::sameText(d.name, QString::fromLatin1(key)); };
        if (is("Player")) {
            child = nullptr;
            if (players.list.size() >= std::size_t(mostPlayers))
                continue;
            players.list.push_back(newPlayer(text));
            child = &players.list.back();
        } else if (!child) {
            if (is("Current"))
                players.current = text;
            else if (is("Gate") && !text.isEmpty())
                players.gateChosen = yes(text);
        } else if (is("Name")) {
            child->name = safePlayerName(text);
        } else if (is("Colour")) {
            child->colour = indexOf(playerColours, text);
        } else if (is("Picture")) {
            child->picture = indexOf(playerPictures, text);
        } else if (is("Level")) {
            child->level = qBound(shop::firstLevel, shop::wholePart(shop::textValue(text)), shop::lastLevel);
        } else if (is("LevelFixed")) {
            child->levelFixed = yes(text);
        } else if (is("Served")) {
            child->tally.served = count(text);
        } else if (is("RightFirstTime")) {
            child->tally.rightFirstTime = count(text);
        } else if (is("RightInARow")) {
            child->streak.right = std::min(count(text), shop::rightInARowForNextLevel);
        } else if (is("MissedInARow")) {
            child->streak.missed = std::min(count(text), shop::missedInARowForEasierLevel);
        }
    }
    // A child whose id is missing or taken by another gets a new one, and a
    // child without a name gets a plain one.
    std::vector<Player> children = std::move(players.list);
    players.list.clear();
    for (Player &p : children) {
        if (p.id.isEmpty() || players.find(p.id) || p.id.size() > 18)
            p.id = nextId(children);
        p.tally.rightFirstTime = std::min(p.tally.rightFirstTime, p.tally.served);
        if (p.name.isEmpty())
            p.name = defaultName(players.list.size() + 1);
        players.list.push_back(p);
    }
    if (players.list.empty()) {
        Player first = newPlayer(QStringLiteral("1"), defaultName(1));
        first.level = customers.level;
        first.tally = customers.tally;
        players.list.push_back(first);
    }
    if (!players.find(players.current))
        players.current = players.list.front().id;
    // Every version of the game keeps the level and tally of whoever played
    // last in the customers' file: should an older version have served
    // customers since, its progress counts. A customers' file that is behind
    // (deleted, damaged, or not written on a full disk) takes nothing away
    // from the child. A level moved there makes a fresh run.
    Player &now = players.currentPlayer();
    if (customers.tally.served < now.tally.served)
        return players;
    if (now.level != customers.level)
        now.streak = {};
    now.level = customers.level;
    now.tally = customers.tally;
    return players;
}

bool savePlayers(const Players &players)
{
    QString text;
    text += QStringLiteral("#Current %1\n").arg(players.current);
    if (players.gateChosen)
        text += QStringLiteral("#Gate %1\n").arg(*players.gateChosen ? u"On" : u"Off");
    auto onOff = [](bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); };
    for (const Player &p : players.list) {
        text += QStringLiteral("#Player %1\n").arg(p.id);
        text += QStringLiteral("#Name %1\n").arg(safePlayerName(p.name));
        text += QStringLiteral("#Colour %1\n")
                    .arg(QString::fromLatin1(playerColours[std::size_t(qBound(0, p.colour, 7))].word));
        text += QStringLiteral("#Picture %1\n")
                    .arg(QString::fromLatin1(
                        playerPictures[std::size_t(qBound(0, p.picture, int(playerPictures.size()) - 1))]));
        text += QStringLiteral("#Level %1\n").arg(p.level);
        text += QStringLiteral("#LevelFixed %1\n").arg(onOff(p.levelFixed));
        text += QStringLiteral("#Served %1\n").arg(p.tally.served);
        text += QStringLiteral("#RightFirstTime %1\n").arg(p.tally.rightFirstTime);
        text += QStringLiteral("#RightInARow %1\n").arg(p.streak.right);
        text += QStringLiteral("#MissedInARow %1\n").arg(p.streak.missed);
    }
    return writeFileSafely(playersFilePath(), text.toUtf8());
}

} // namespace prefModule
