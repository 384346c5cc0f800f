/*
 * Reads and writes the preferences file in a folder a caller may override, and shares its
 * small-file reading and all-or-nothing writing with the other files of that folder. loadPrefs
 * runs extractDirectives, which fills gDirectives from the file's leading directive lines. It then
 * applies each known name in file order to the window position, the item prices and the two
 * switches, so a later duplicate wins. When the file cannot be read it sets the defaults instead,
 * and savePrefs writes the same names back in the form loadPrefs reads.
 */
#include "shop/prefs.h"

#include "shop/rules.h"
#include "shop/state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace prefModule {

namespace {
QString &folderOverride()
{
    // Shared by prefsFolder and setPrefsFolder through this one static; empty means the standard
    // location is used.
    static QString folder;
    return folder;
}

constexpr qint64 maxReadBytes = 1 << 20;

// Field k (1-based) of a text cut at every ","; a missing field is empty.
QString field(const QString &text, int k)
{
    // k starts at 1: "70,10" gives "70" for k 1, "10" for k 2 and an empty text for k 3.
    const QStringList parts = text.split(u',');
    return k <= parts.size() ? parts.at(k - 1) : QString();
}
} // namespace

QString prefsFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void setPrefsFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString prefsFilePath()
{
    const QString folder = prefsFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(prefsFileName));
}

bool readSmallFile(const QString &path, QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    // Only a regular file: opening a pipe or a device standing at the path
    // would wait for a writer, or never end, and stall the start.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A larger file still returns true, with only its first megabyte.
    bytes = file.read(qBound<qint64>(0, file.size(), maxReadBytes));
    return true;
}

std::vector<Directive> readDirectives(const QString &path)
{
    std::vector<Directive> directives;
    QByteArray bytes;
    if (!readSmallFile(path, bytes))
        return directives;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    // Only LF ends a line here; a CR just before it is dropped, and a lone CR stays inside the
    // line.
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.startsWith(u'#'))
            continue;
        // A name alone ("#Player") has an empty text.
        const qsizetype blank = line.indexOf(u' ');
        directives.push_back(blank < 0 ? Directive{line.mid(1), {}}
                                       : Directive{line.mid(1, blank - 1), line.mid(blank + 1).trimmed()});
    }
    return directives;
}

bool writeFileSafely(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // With the hook at 10 and 300 bytes to write, 10 are written and the write cancelled, so the
    // file at path is not replaced; a hook at or beyond the size lets the write go through.
    if (testing::failWriteAfterBytes >= 0 && testing::failWriteAfterBytes < bytes.size()) {
        file.write(bytes.left(testing::failWriteAfterBytes));
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size())
        return false; // QSaveFile discards the half-written file
    return file.commit();
}

bool extractDirectives(const QString &path)
{
    QByteArray bytes;
    if (!readSmallFile(path, bytes))
        return false;
    const QString content = QString::fromUtf8(bytes);

    qsizetype pos = 0;
    const qsizetype n = content.size();
    while (pos < n) {
        // One line, ended by LF, CRLF or CR.
        qsizetype end = pos;
        while (end < n && content[end] != u'\n' && content[end] != u'\r')
            ++end;
        const QStringView line = QStringView(content).mid(pos, end - pos);
        // CR LF counts as one line ending: for "a\r\nb" the first line ends at 1 and the next
        // starts at 3, while a lone CR or LF moves on by one.
        if (end + 1 < n && content[end] == u'\r' && content[end + 1] == u'\n')
            pos = end + 2;
        else
            pos = end < n ? end + 1 : end;

        // An empty line, or one starting with neither "#" nor the comment mark "'", ends the
        // directives, and the read still counts as a success.
        if (line.isEmpty() || (line[0] != u'#' && line[0] != u'\''))
            return true; // this line and all after it are ignored
        if (line[0] == u'\'')
            continue;
        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0)
            continue;
        // The name is lowercased and the text after the first blank is kept untrimmed: "#Item3 5"
        // gives name "item3" and text "5". A name with no blank after it was passed over above.
        gDirectives.append(directiveClass{line.mid(blank + 1).toString(), line.mid(1, blank - 1).toString().toLower()});
    }
    return true;
}

void loadPrefs()
{
    if (!extractDirectives(prefsFilePath())) {
        Window1Top = 70;
        Window1Left = 10;
        for (const auto &info : shop::items)
            item(info.number) = QString::fromLatin1(info.defaultPrice);
        SoundFlag = QStringLiteral("SoundOn");
        SaleFlag = QStringLiteral("SaleOff");
        return;
    }
    for (const directiveClass &d : std::as_const(gDirectives)) {
        if (shop::sameText(d.name, QStringLiteral("Window1Position"))) {
            // textValue then wholePart: a field that is no number, or is missing, makes 0.
            Window1Top = shop::wholePart(shop::textValue(field(d.text, 1)));
            Window1Left = shop::wholePart(shop::textValue(field(d.text, 2)));
            continue;
        }
        bool matched = false;
        for (const auto &info : shop::items) {
            if (shop::sameText(d.name, QStringLiteral("Item%1").arg(info.number))) {
                item(info.number) = field(d.text, 1);
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (shop::sameText(d.name, QStringLiteral("SoundFlag")))
            SoundFlag = field(d.text, 1);
        else if (shop::sameText(d.name, QStringLiteral("SaleFlag")))
            SaleFlag = field(d.text, 1);
    }
}

bool savePrefs()
{
    const QString path = prefsFilePath();
    if (path.isEmpty())
        return false;
    QString text;
    text +=
        QStringLiteral("#Window1Position %1,%2\n").arg(shop::decimalText(Window1Top), shop::decimalText(Window1Left));
    for (const auto &info : shop::items)
        text += QStringLiteral("#Item%1 ").arg(info.number) + item(info.number) + u'\n';
    text += QStringLiteral("#SoundFlag ") + SoundFlag + u'\n';
    text += QStringLiteral("#SaleFlag ") + SaleFlag + u'\n';
    // Eleven lines in the form loadPrefs reads: the position, the eight items and the two
    // switches.
    return writeFileSafely(path, text.toUtf8());
}

} // namespace prefModule
