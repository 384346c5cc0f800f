#pragma once
// The children's history: one row per customer served or skipped, kept in a
// small SQLite database beside the other files of the game, read back by the
// progress window. Nothing here may stop play: every failure leaves the game
// going and is told in one plain sentence for a parent (problem()).
#include "shop/servedcustomer.h"

#include <QDateTime>
#include <QString>

#include <vector>

class QSqlError;

namespace history {

// <GenericDataLocation>/zingaroo/zingaroo-history.sqlite
QString defaultPath();

// The schema this program writes; a file of a higher version was made by a
// newer Zingaroo and is left alone.
inline constexpr int schemaVersion = 1;

// What kept the history from being read or written, for callers that react
// to more than the sentence.
enum class Trouble { None, NotOpen, Folder, Damaged, Newer, Locked, ReadOnly, Full, Other };

// Use one from the thread that made it (Qt's database connections belong
// to one thread); two History objects, in one process or two, may share a file.
class History
{
public:
    explicit History(const QString &path = defaultPath());
    ~History();
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    bool open(); // creates folder/file, migrates an older schema; false + problem() when unusable
    bool isOpen() const;
    bool record(const shop::ServedCustomer &c); // one transaction; false + problem() when not written
    // One child's customers, oldest first; since (when valid) leaves out older ones.
    std::vector<shop::ServedCustomer> customers(const QString &player, const QDateTime &since = {}) const;
    bool clear(const QString &player); // forget one child's history
    QString problem() const;           // a sentence for a parent, empty when all is well
    Trouble trouble() const;
    QString path() const { return path_; }

    // Stand-ins for what a test cannot make happen for real: a file the
    // process may only read (root writes through file modes), and a disk that
    // fills up after maxPageCount pages of the database. Set before open().
    struct Testing {
        bool readOnly = false;
        int maxPageCount = 0; // 0: as large as the disk allows
    };
    void setTesting(const Testing &testing) { testing_ = testing; }

private:
    bool fail(Trouble trouble, const QString &detail = {}) const;
    bool failFrom(const QSqlError &error) const;
    bool connect();
    bool migrate();
    void close();

    QString path_;
    QString connection_;
    Testing testing_;
    bool open_ = false;
    // Reading back reports its troubles too, hence mutable.
    mutable Trouble trouble_ = Trouble::None;
    mutable QString problem_;
};

} // namespace history
