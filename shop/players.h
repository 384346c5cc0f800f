#pragma once
// The children who play, "zingaroo-players.txt" beside the preferences file:
// each child's name, colour and picture, level and tally, and which child
// plays now. A family that never used customers has no such file; the first
// time it is read without one, the customers' file's level and tally become
// the first child's, so nothing a child earned is lost.
#include "shop/customer.h"
#include "shop/customerfile.h"
#include "shop/levels.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace prefModule {

inline constexpr const char *playersFileName = "zingaroo-players.txt";

// Colours and pictures a child recognises without reading. Colours as
// 0xRRGGBB, each dark enough for white on it and light enough to tell apart
// from the next; the words are what a screen reader says.
struct PlayerColour {
    const char *word;
    quint32 rgb;
};
inline constexpr std::array<PlayerColour, 8> playerColours{{
    {"red", 0xC62828},
    {"orange", 0xC25E00},
    {"green", 0x2E7D32},
    {"blue", 0x1565C0},
    {"purple", 0x6A1B9A},
    {"pink", 0xC2185B},
    {"brown", 0x6D4C41},
    {"teal", 0x00796B},
}};
inline constexpr std::array<const char *, 6> playerPictures{"star", "heart", "circle", "square", "moon", "sun"};

// Names are kept short enough for a button and a line of the ticket.
inline constexpr int playerNameLength = 20;
// As many children as the chooser shows without scrolling on a small screen.
inline constexpr int mostPlayers = 8;

struct Player {
    QString id; // stable: the history knows the child by it
    QString name;
    int colour = 0;  // into playerColours
    int picture = 0; // into playerPictures
    int level = shop::firstLevel;
    bool levelFixed = false; // chosen by a parent: the level does not follow the child
    shop::Tally tally;
    shop::LevelStreak streak;
    friend bool operator==(const Player &, const Player &) = default;
};

struct Players {
    std::vector<Player> list; // never empty once loaded
    QString current;          // the id of the child playing now
    // The parent's gate as a parent set it; unset, it is on: a child alone at
    // the counter is the one it is for.
    std::optional<bool> gateChosen;

    bool gateOn() const { return gateChosen.value_or(true); }
    Player *find(const QString &id);
    const Player *find(const QString &id) const;
    Player &currentPlayer(); // the current child, or the first (made if there is none)
    const Player &currentPlayer() const;
    // A new child with the next free id, a name made safe, and the colour and
    // picture given (brought into range); nullptr when there are mostPlayers.
    Player *add(const QString &name, int colour, int picture);
    // Removes a child, never the last one; the first becomes current if it
    // was the current one.
    bool remove(const QString &id);
    friend bool operator==(const Players &, const Players &) = default;
};

// A name as the file and the screen can keep it: no line breaks or other
// control characters, blanks trimmed and run together, at most
// playerNameLength characters; empty when nothing is left.
QString safePlayerName(const QString &typed);

QString playersFilePath();
bool playersFileExists();

// What the file says. Damaged or missing lines keep their defaults; a level
// out of range is brought into range, a count that is negative or not a
// number is 0, a colour or picture it does not know is the first. Without a
// file (or with no child in it), one child, "Player 1", with the level and
// tally of the customers' settings given.
Players loadPlayers(const CustomerSettings &customers);

// Writes the file, as safely as the preferences are written. False when it
// could not be written; the previous file is then kept whole.
bool savePlayers(const Players &players);

} // namespace prefModule
