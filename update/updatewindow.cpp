/*
 * Runs one update check in a modal dialog: the first show starts a PageFetcher on the document
 * address, and its single outcome decides what the user sees. A page is read with readDocument and
 * ends in a beep and an "unreadable" box, the upgrade question, or the "current" text; a fetch
 * error ends in a beep and a box with its code. Every ending goes through closeWindow and done,
 * which abandon any fetch still running, so no late signal reaches a closing window. The document
 * address is the one given to setDocumentUrl if it is not empty, else the build's own update
 * address.
 */
#include "update/updatewindow.h"

#include "buildinfo.h"
#include "ui/menus.h"
#include "ui/ui.h"
#include "update/document.h"
#include "update/prompts.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace update {

namespace {
// Holds the address installed with setDocumentUrl; it starts empty, and documentUrl treats empty
// as not set.
QUrl &injectedUrl()
{
    static QUrl url;
    return url;
}
} // namespace

QUrl documentUrl()
{
    const QUrl &url = injectedUrl();
    return url.isEmpty() ? QUrl(QString::fromUtf8(buildinfo::updateUrl)) : url;
}

void setDocumentUrl(const QUrl &url)
{
    // Passing an empty url puts the build's address back, since documentUrl falls back on
    // emptiness.
    injectedUrl() = url;
}

} // namespace update

updateWindow::updateWindow(const QUrl &documentUrl, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_url(documentUrl)
{
    setObjectName(QStringLiteral("updateWindow"));
    setWindowTitle(QStringLiteral("Update"));
    resize(300, 120);
    setSizeGripEnabled(false);
    ui::paintBackground(this);

    StaticText1 = new QLabel(QString::fromLatin1(update::checkingText), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(ui::fitted(ui::systemFont(false), StaticText1->text(), 266));
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setGeometry(20, 19, 266, 20);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(20, 46, 260, 12);

    hp = new update::PageFetcher(this);
    hp->setObjectName(QStringLiteral("hp"));
    connect(hp, &update::PageFetcher::pageReceived, this, &updateWindow::hp_PageReceived);
    connect(hp, &update::PageFetcher::errorOccurred, this, &updateWindow::hp_Error);

    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setFont(ui::fitted(ui::systemFont(false), PushButton1->text(), 72 - 8));
    PushButton1->setGeometry(208, 80, 72, 20);
    // Return presses it as the default button; Escape and the close box end
    // in done() like it.
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &updateWindow::PushButton1_Action);

    menus::addShellShortcuts(this);
}

void updateWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show starts the check: a window hidden and shown again does not fetch a
    // second time.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void updateWindow::Event_Open()
{
    ProgressBar1->setMaximum(0); // indeterminate: the bar animates

    hp->get(m_url);

    // Sent once the request is under way; the Self Test window hides itself on it.
    Q_EMIT opened();
}

void updateWindow::hp_PageReceived(const QUrl &, int, const QList<QNetworkReply::RawHeaderPair> &,
                                   const QString &content)
{
    // An empty body ends the check with no box and no beep.
    if (content.isEmpty()) {
        closeWindow();
        return;
    }
    const update::UpdateInfo info = update::readDocument(content);
    ProgressBar1->hide();

    // The boxes are modal and may run events; if the window is destroyed while one is up, self
    // turns null and nothing after it touches the window.
    QPointer<updateWindow> self(this);
    if (!info.readable) {
        update::prompts().beep();
        update::prompts().showMessage(this, QString::fromLatin1(update::unreadableText));
        if (self)
            closeWindow();
        return;
    }
    // Any differing major, minor or bug figure counts as an upgrade to offer, e.g. a published
    // "2.3" against 2.2.0 reads as 2, 3, 0 and differs in the minor figure.
    if (!update::versionMatches(info.version)) {
        askUpgrade(info.version, info.description, QString::fromUtf8(buildinfo::downloadUrl), info.free);
        return;
    }
    StaticText1->setText(QString::fromLatin1(update::currentLabelText));
    // Painted at once, so the label already says the version is current while the box below is up.
    StaticText1->repaint();
    if (!automaticCheck)
        update::prompts().showMessage(this, QString::fromLatin1(update::currentBoxText));
    if (self)
        closeWindow();
}

void updateWindow::hp_Error(qint64 code)
{
    QPointer<updateWindow> self(this);
    update::prompts().beep();
    update::prompts().showMessage(this, update::communicationErrorText(code));
    if (self)
        closeWindow();
}

void updateWindow::PushButton1_Action()
{
    closeWindow();
}

void updateWindow::askUpgrade(const QString &newVersion, const QString &description, const QString &downloadAddress,
                              bool free)
{
    const update::UpgradeQuestion question{QString::fromLatin1(update::upgradeTitle),
                                           update::upgradeMessage(newVersion, free), description};
    QPointer<updateWindow> self(this);
    const update::UpgradeChoice choice = update::prompts().askUpgrade(this, question);
    // The answer is acted on only if the window outlived the dialog.
    if (!self)
        return;
    switch (choice) {
    case update::UpgradeChoice::Ok:
        // OK opens the download address in the browser and ends the check; Cancel only ends it.
        QDesktopServices::openUrl(QUrl(downloadAddress));
        closeWindow();
        break;
    case update::UpgradeChoice::Cancel:
        closeWindow();
        break;
    case update::UpgradeChoice::GoToWebsite:
        QDesktopServices::openUrl(QUrl(QString::fromUtf8(buildinfo::homeUrl)));
        // The window waits, without its bar, for Cancel or the close box.
        StaticText1->setText(QString::fromLatin1(update::checkingText));
        ProgressBar1->hide();
        break;
    }
}

void updateWindow::closeWindow()
{
    done(QDialog::Rejected);
}

void updateWindow::done(int result)
{
    // Abandoning the fetch first means neither pageReceived nor errorOccurred can arrive after the
    // window has closed, whether Cancel, Escape or the close box ended it.
    hp->abort();
    QDialog::done(result);
}
