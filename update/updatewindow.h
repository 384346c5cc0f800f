#pragma once
// The Update window: fetches the update document with its HTTP client `hp`
// while it is shown modally, then confirms the current version, offers the
// new one, or reports a communication error.
#include "update/pagefetcher.h"

#include <QDialog>
#include <QNetworkReply>
#include <QUrl>

class QLabel;
class QProgressBar;
class QPushButton;

namespace update {
// Where the update document is fetched from: the build setting unless a
// test or a distributor's code has set another address.
QUrl documentUrl();
// An empty URL puts the build setting back.
void setDocumentUrl(const QUrl &url);
} // namespace update

class updateWindow : public QDialog
{
    Q_OBJECT
public:
    explicit updateWindow(const QUrl &documentUrl = update::documentUrl(), QWidget *parent = nullptr);

    // When true, finding the current version closes the window without the box.
    bool automaticCheck = false;

    QLabel *StaticText1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    update::PageFetcher *hp = nullptr;
    QPushButton *PushButton1 = nullptr;

    // Starts the check; runs once, when the window is first shown.
    void Event_Open();
    void hp_PageReceived(const QUrl &url, int httpStatus, const QList<QNetworkReply::RawHeaderPair> &headers,
                         const QString &content);
    void hp_Error(qint64 code);
    // Cancel.
    void PushButton1_Action();
    void askUpgrade(const QString &newVersion, const QString &description, const QString &downloadAddress, bool free);

    // Whether a request is still in progress.
    bool isChecking() const { return hp->isFetching(); }

    // Closing, by any means, abandons the request in progress.
    void done(int result) override;

Q_SIGNALS:
    // The check has started: whoever opened the window may step aside.
    void opened();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void closeWindow();

    QUrl m_url;
    bool m_opened = false;
};
