#include "history/history.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <limits>

namespace history {

namespace {

// A database locked by another copy of the game waits this long, then the
// customer is not kept: play never hangs on the history.
constexpr int busyTimeoutMs = 250;

// SQLite's primary result codes, as the driver reports them (the low byte of
// an extended code).
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;
constexpr int sqliteReadOnly = 8;
constexpr int sqliteCorrupt = 11;
constexpr int sqliteFull = 13;
constexpr int sqliteNotADatabase = 26;

// How to bring a file of version i up to version i + 1; version 0 is an
// empty file. Plain CREATE (not IF NOT EXISTS): a file that already holds a
// table of that name is not ours, and its owner's data is left as it is.
const std::vector<QStringList> &migrations()
{
    static const std::vector<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE customers ("
                           " id INTEGER PRIMARY KEY,"
                           " time INTEGER NOT NULL," // milliseconds since 1970, UTC
                           " player TEXT NOT NULL,"
                           " level INTEGER NOT NULL,"
                           " money TEXT NOT NULL,"
                           " total INTEGER NOT NULL,"
                           " cash INTEGER NOT NULL,"
                           " cash_pieces TEXT NOT NULL,"
                           " expected_change INTEGER NOT NULL,"
                           " counts TEXT NOT NULL,"
                           " misses INTEGER NOT NULL,"
                           " hint_shown INTEGER NOT NULL,"
                           " shown_right INTEGER NOT NULL,"
                           " skipped INTEGER NOT NULL)"),
            QStringLiteral("CREATE INDEX customers_player_time ON customers (player, time)"),
        },
    };
    static_assert(schemaVersion == 1, "add the step to the new version above");
    return steps;
}

// Pieces as "25,25,10"; no pieces is the empty text.
QString piecesText(const std::vector<qint32> &pieces)
{
    QString text = QStringLiteral(""); // not null: the driver stores a null text as NULL
    for (const qint32 piece : pieces) {
        if (!text.isEmpty())
            text += u',';
        text += QString::number(piece);
    }
    return text;
}

std::vector<qint32> piecesFrom(QStringView text)
{
    std::vector<qint32> pieces;
    for (const QStringView piece : text.split(u',', Qt::SkipEmptyParts))
        pieces.push_back(piece.toInt());
    return pieces;
}

// Every count ends with ';' ("25,25;100;"), so that a count of no pieces at
// all (a customer who paid exactly, counted back with nothing) is ";" and
// stays apart from no count at all ("").
QString countsText(const std::vector<std::vector<qint32>> &counts)
{
    QString text = QStringLiteral("");
    for (const auto &count : counts)
        text += piecesText(count) + u';';
    return text;
}

std::vector<std::vector<qint32>> countsFrom(QStringView text)
{
    std::vector<std::vector<qint32>> counts;
    const auto parts = text.split(u';');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        counts.push_back(piecesFrom(parts[i]));
    return counts;
}

QString newConnectionName()
{
    static QAtomicInteger<quint64> next;
    return QStringLiteral("zingaroo-history-%1").arg(next.fetchAndAddRelaxed(1));
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/zingaroo/zingaroo-history.sqlite");
}

History::History(const QString &path) : path_(path), connection_(newConnectionName()) {}

History::~History()
{
    close();
}

void History::close()
{
    open_ = false;
    if (!QSqlDatabase::contains(connection_))
        return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

bool History::isOpen() const
{
    return open_;
}

QString History::problem() const
{
    return problem_;
}

Trouble History::trouble() const
{
    return trouble_;
}

bool History::fail(Trouble trouble, const QString &detail) const
{
    trouble_ = trouble;
    const QString file = shown(path_);
    switch (trouble) {
    case Trouble::None:
        problem_.clear(); // all is well again
        return true;
    case Trouble::NotOpen:
        problem_ = QStringLiteral("The progress history was not opened, so the children's progress is not being kept.");
        break;
    case Trouble::Folder:
        problem_ =
            QStringLiteral("Zingaroo could not make the folder %1, so the children's progress is not being kept.")
                .arg(shown(detail));
        break;
    case Trouble::Damaged:
        problem_ = QStringLiteral("The progress history file %1 is damaged, so the children's progress is not being "
                                  "kept until that file is moved away and Zingaroo starts a new one.")
                       .arg(file);
        break;
    case Trouble::Newer:
        problem_ = QStringLiteral("The progress history file %1 was made by a newer Zingaroo, so this one leaves it "
                                  "as it is and does not keep the children's progress.")
                       .arg(file);
        break;
    case Trouble::Locked:
        problem_ = QStringLiteral("The progress history file %1 is busy in another copy of Zingaroo, so the "
                                  "children's progress is not being kept just now.")
                       .arg(file);
        break;
    case Trouble::ReadOnly:
        problem_ = QStringLiteral("The progress history file %1 cannot be written (it is read-only), so the "
                                  "children's progress is not being kept.")
                       .arg(file);
        break;
    case Trouble::Full:
        problem_ = QStringLiteral("The disk is full, so the children's progress is not being kept until some space "
                                  "is freed.");
        break;
    case Trouble::Other:
        problem_ = QStringLiteral("Zingaroo could not use the progress history file %1 (%2), so the children's "
                                  "progress is not being kept.")
                       .arg(file, detail);
        break;
    }
    return false;
}

bool History::failFrom(const QSqlError &error) const
{
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case sqliteBusy:
    case sqliteLocked:
        return fail(Trouble::Locked);
    case sqliteReadOnly:
        return fail(Trouble::ReadOnly);
    case sqliteFull:
        return fail(Trouble::Full);
    case sqliteCorrupt:
    case sqliteNotADatabase:
        return fail(Trouble::Damaged);
    default:
        return fail(Trouble::Other, error.databaseText().isEmpty() ? error.text() : error.databaseText());
    }
}

bool History::open()
{
    if (open_)
        return true;
    fail(Trouble::None);
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(Trouble::Folder, folder);
    open_ = connect();
    if (!open_)
        close();
    return open_;
}

// Opens the connection and makes the file ready for customers, or says why
// not; the caller closes the connection again after a failure, once the
// handles made here are gone.
bool History::connect()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    if (testing_.readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        return failFrom(db.lastError());

    // The first read finds out whether this is a database at all.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return failFrom(q.lastError());
    const int version = q.value(0).toInt();
    if (version > schemaVersion)
        return fail(Trouble::Newer);
    // A file damaged inside would fail later, one customer at a time; tell
    // the parent once, now.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return failFrom(q.lastError());
    if (!q.next() || q.value(0).toString() != u"ok")
        return fail(Trouble::Damaged);
    if (testing_.maxPageCount > 0 && !q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(testing_.maxPageCount)))
        return failFrom(q.lastError());
    // Migrating first: a file that turns out not to be ours is left byte for
    // byte as it was, which switching its journal would not.
    if (version < schemaVersion && !migrate())
        return false;
    // The write-ahead log with NORMAL syncing keeps every committed customer
    // through a killed process without waiting on the disk at each one.
    // Deleted rows are overwritten, so a child's cleared history is gone
    // from the file too.
    for (const QString &pragma :
         {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL"),
          QStringLiteral("PRAGMA secure_delete = ON")}) {
        if (!q.exec(pragma))
            return failFrom(q.lastError());
    }
    return true;
}

// All steps from the file's version to ours in one transaction, the version
// number with them: a migration is done entirely or not at all.
bool History::migrate()
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failFrom(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        const QSqlError error = q.lastError();
        q.exec(QStringLiteral("ROLLBACK"));
        return failFrom(error);
    }
    // Another copy may have migrated the file since it was opened.
    const int from = q.value(0).toInt();
    for (int version = from; version < schemaVersion; ++version) {
        for (const QString &statement : migrations()[static_cast<size_t>(version)]) {
            if (!q.exec(statement)) {
                const QSqlError error = q.lastError();
                q.exec(QStringLiteral("ROLLBACK"));
                return failFrom(error);
            }
        }
    }
    if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)) || !q.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = q.lastError();
        q.exec(QStringLiteral("ROLLBACK"));
        return failFrom(error);
    }
    return true;
}

bool History::record(const shop::ServedCustomer &c)
{
    if (!open_) {
        if (trouble_ == Trouble::None)
            fail(Trouble::NotOpen);
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    // Taking the write lock first makes a busy file fail here, before
    // anything is written.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failFrom(q.lastError());
    q.prepare(QStringLiteral("INSERT INTO customers (time, player, level, money, total, cash, cash_pieces,"
                             " expected_change, counts, misses, hint_shown, shown_right, skipped)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // A customer the counter did not stamp was served now.
    const QDateTime when = c.when.isValid() ? c.when : QDateTime::currentDateTimeUtc();
    q.addBindValue(when.toMSecsSinceEpoch());
    q.addBindValue(c.player);
    q.addBindValue(c.level);
    q.addBindValue(c.money);
    q.addBindValue(c.total);
    q.addBindValue(c.cash);
    q.addBindValue(piecesText(c.cashPieces));
    q.addBindValue(c.expectedChange);
    q.addBindValue(countsText(c.counts));
    q.addBindValue(c.misses);
    q.addBindValue(int(c.hintShown));
    q.addBindValue(int(c.shownRight));
    q.addBindValue(int(c.skipped));
    if (!q.exec() || !q.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = q.lastError();
        q.exec(QStringLiteral("ROLLBACK"));
        return failFrom(error);
    }
    return fail(Trouble::None);
}

std::vector<shop::ServedCustomer> History::customers(const QString &player, const QDateTime &since) const
{
    std::vector<shop::ServedCustomer> found;
    if (!open_)
        return found;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT time, level, money, total, cash, cash_pieces, expected_change, counts, misses,"
                             " hint_shown, shown_right, skipped FROM customers"
                             " WHERE player = ? AND time >= ? ORDER BY time, id"));
    q.addBindValue(player);
    q.addBindValue(since.isValid() ? since.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
    if (!q.exec()) {
        failFrom(q.lastError());
        return found;
    }
    while (q.next()) {
        shop::ServedCustomer &c = found.emplace_back();
        c.when = QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong(), Qt::UTC);
        c.player = player;
        c.level = q.value(1).toInt();
        c.money = q.value(2).toString();
        c.total = q.value(3).toInt();
        c.cash = q.value(4).toInt();
        c.cashPieces = piecesFrom(q.value(5).toString());
        c.expectedChange = q.value(6).toInt();
        c.counts = countsFrom(q.value(7).toString());
        c.misses = q.value(8).toInt();
        c.hintShown = q.value(9).toBool();
        c.shownRight = q.value(10).toBool();
        c.skipped = q.value(11).toBool();
    }
    if (q.lastError().isValid())
        failFrom(q.lastError());
    return found;
}

bool History::clear(const QString &player)
{
    if (!open_) {
        if (trouble_ == Trouble::None)
            fail(Trouble::NotOpen);
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failFrom(q.lastError());
    q.prepare(QStringLiteral("DELETE FROM customers WHERE player = ?"));
    q.addBindValue(player);
    if (!q.exec() || !q.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = q.lastError();
        q.exec(QStringLiteral("ROLLBACK"));
        return failFrom(error);
    }
    // The log still holds the pages as they were before the delete; emptying
    // it into the file leaves the forgotten rows nowhere. Where another copy
    // is reading, it is emptied later.
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return fail(Trouble::None);
}

} // namespace history
