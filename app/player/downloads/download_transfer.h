#pragma once

// The network side of one episode download: one QNetworkAccessManager for
// the whole job, so its connections end with the job, and cancelling the
// job's token aborts every reply in flight. Files are written as
// "<name>.part" and renamed once whole, so a final name always means a
// whole file; a broken body continues from the bytes on disk.

#include "core/api/http_exchange.h"
#include "core/async/task.h"
#include "player/downloads/download_cancel_token.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quorvinel {

// Limits of the transfers.
inline constexpr std::chrono::seconds kDownloadHeadLimit{30};    // status and headers of a streamed GET
inline constexpr std::chrono::seconds kDownloadStallLimit{30};   // a body without a byte for this long is broken
inline constexpr std::chrono::seconds kPlaylistFetchLimit{20};   // a whole playlist reply
inline constexpr qint64 kPlaylistByteLimit = 8 * 1024 * 1024;
inline constexpr qint64 kSourceSniffBytes = 64 * 1024;
inline constexpr qint64 kReplyBufferBytes = 1024 * 1024;
inline constexpr int kBodyResumeAttempts = 3;

// The wait left until `deadline`, rounded up to whole milliseconds and at
// least 1 ms, so a passed deadline still gives a reply one look.
std::chrono::milliseconds timeLeftUntil(std::chrono::steady_clock::time_point deadline);

// What a resumable file keeps beside its ".part": the validator of the
// bytes on disk.
QString partFilePath(const QString& finalPath);
QString validatorFilePath(const QString& finalPath);

// One GET in flight, read as it arrives.
class DownloadReply : public QObject {
    Q_OBJECT
public:
    DownloadReply(QNetworkReply* reply, QString url);
    ~DownloadReply() override;

    const QString& url() const { return url_; }
    // Waits for the status and headers (or the end); TimeoutException after `limit`.
    Task<void> waitForHead(std::chrono::milliseconds limit);
    // The next piece of the body (at most the reply buffer); empty at the
    // end. TimeoutException when nothing arrives within `limit`; the reply
    // is aborted then.
    Task<QByteArray> readChunk(std::chrono::milliseconds limit);

    bool hasStatus() const;
    int status() const;
    QByteArray header(const QByteArray& name) const;
    // The announced body length, none when unknown.
    std::optional<qint64> contentLength() const;
    bool isFinished() const;
    // The failure of a reply that ended without its whole body or without
    // an answer (none when it ended well).
    std::exception_ptr transferFailure() const;
    void abort();

private:
    Task<void> waitForActivity(std::chrono::milliseconds limit, const QString& message);
    void wake();

    QPointer<QNetworkReply> reply_;
    QString url_;
    // The text of a stalled body, made once rather than for every chunk.
    QString stallMessage_;
    std::optional<Completer<void>> waiter_;
    bool timedOut_ = false;
};

class DownloadJobNetwork {
public:
    using ByteProgress = std::function<void(qint64 received, std::optional<qint64> total)>;

    explicit DownloadJobNetwork(DownloadCancelTokenPtr token);
    ~DownloadJobNetwork();
    DownloadJobNetwork(const DownloadJobNetwork&) = delete;
    DownloadJobNetwork& operator=(const DownloadJobNetwork&) = delete;

    // Sends a GET with the download headers (and `extra`) and waits for its
    // head. Fails for addresses other than http and https.
    Task<std::shared_ptr<DownloadReply>> open(QString url, QString referer, HttpHeaders extra = {},
                                              std::chrono::milliseconds headLimit = kDownloadHeadLimit);

    // Reads the rest of an opened reply into memory: at most
    // kPlaylistByteLimit in all, before `deadline`.
    Task<QByteArray> readWhole(std::shared_ptr<DownloadReply> reply, QByteArray head,
                               std::chrono::steady_clock::time_point deadline);

    // A whole GET within kPlaylistFetchLimit: (status, body).
    Task<std::pair<int, QByteArray>> fetchPlaylist(QString url, QString referer);

    // Fetches `url` into `finalPath` and gives the file's size. A final file
    // that exists is kept as it is. A ".part" with its validator continues
    // with Range and If-Range; a broken body continues up to
    // kBodyResumeAttempts times. `opened` is a reply to a plain GET of
    // `url` whose first bytes `head` have been read already.
    Task<qint64> streamToFile(QString url, QString finalPath, QString referer, ByteProgress progress = {},
                              std::shared_ptr<DownloadReply> opened = {}, QByteArray head = {});

    // Test seam: where a ".part" is opened for writing (a full device, say).
    static void setPartPathMapperForTesting(std::function<QString(const QString&)> mapper);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    DownloadCancelTokenPtr token_;
};

}  // namespace quorvinel
