#include "player/downloads/download_transfer.h"

#include "core/async/clock.h"
#include "player/downloads/download_failures.h"
#include "player/downloads/download_request_headers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

std::function<QString(const QString&)>& partPathMapper() {
    static std::function<QString(const QString&)> mapper;
    return mapper;
}

void removeQuietly(const QString& path) {
    if (QFileInfo(path).isFile()) QFile::remove(path);
}

// The validator the server gave for these bytes: a strong ETag, else the
// Last-Modified date; empty when there is none that If-Range accepts.
QByteArray validatorOf(const DownloadReply& reply) {
    const QByteArray etag = reply.header("ETag").trimmed();
    if (!etag.isEmpty() && !etag.startsWith("W/")) return etag;
    return reply.header("Last-Modified").trimmed();
}

QByteArray readValidator(const QString& finalPath) {
    QFile file(validatorFilePath(finalPath));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().trimmed();
}

void writeChecked(QFile& file, const QByteArray& data) {
    if (data.isEmpty()) return;
    if (file.write(data) != data.size()) {
        throw DownloadFileException(QStringLiteral("Cannot write file"), file.fileName(), file.errorString());
    }
}

void closeChecked(QFile& file) {
    if (!file.flush()) {
        throw DownloadFileException(QStringLiteral("Cannot flush file"), file.fileName(), file.errorString());
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        throw DownloadFileException(QStringLiteral("Cannot close file"), file.fileName(), file.errorString());
    }
}

void storeValidator(const QString& finalPath, const QByteArray& validator) {
    const QString path = validatorFilePath(finalPath);
    if (validator.isEmpty()) {
        removeQuietly(path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        throw DownloadFileException(QStringLiteral("Cannot open file"), path, file.errorString());
    }
    writeChecked(file, validator);
    closeChecked(file);
}

// The first byte position of a "bytes a-b/n" content range, none when absent or malformed.
std::optional<qint64> contentRangeStart(const QByteArray& header) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header));
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toLongLong();
}

std::optional<qint64> contentRangeTotal(const QByteArray& header) {
    const qsizetype slash = header.lastIndexOf('/');
    if (slash < 0) return std::nullopt;
    bool ok = false;
    const qint64 total = header.mid(slash + 1).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(total) : std::nullopt;
}

std::exception_ptr shortBodyFailure(const QString& url, qint64 received, qint64 expected) {
    return std::make_exception_ptr(HttpClientException(
        QStringLiteral("ClientException: Connection closed while receiving data (%1 of %2 bytes), uri=%3")
            .arg(received)
            .arg(expected)
            .arg(url),
        QNetworkReply::RemoteHostClosedError));
}

}  // namespace

std::chrono::milliseconds timeLeftUntil(std::chrono::steady_clock::time_point deadline) {
    return std::max(1ms, std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::steadyNow()));
}

QString partFilePath(const QString& finalPath) { return finalPath + QStringLiteral(".part"); }
QString validatorFilePath(const QString& finalPath) { return finalPath + QStringLiteral(".validator"); }

// --- DownloadReply ---

DownloadReply::DownloadReply(QNetworkReply* reply, QString url)
    : reply_(reply),
      url_(std::move(url)),
      stallMessage_(QStringLiteral("No data received for %1 s, uri=%2").arg(kDownloadStallLimit.count()).arg(url_)) {
    connect(reply, &QNetworkReply::readyRead, this, &DownloadReply::wake);
    connect(reply, &QNetworkReply::metaDataChanged, this, &DownloadReply::wake);
    connect(reply, &QNetworkReply::finished, this, &DownloadReply::wake);
}

DownloadReply::~DownloadReply() {
    if (reply_) {
        reply_->disconnect(this);
        abort();
        reply_->deleteLater();
    }
}

void DownloadReply::wake() {
    if (!waiter_) return;
    Completer<void> waiter = *waiter_;
    waiter_.reset();
    waiter.complete();
}

Task<void> DownloadReply::waitForActivity(std::chrono::milliseconds limit, const QString& message) {
    Completer<void> waiter;
    waiter_ = waiter;
    try {
        co_await clock::withTimeout(waiter.task(), limit, message);
    } catch (const TimeoutException&) {
        waiter_.reset();
        timedOut_ = true;
        abort();
        throw;
    }
}

bool DownloadReply::hasStatus() const {
    return reply_ && reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

int DownloadReply::status() const {
    return reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QByteArray DownloadReply::header(const QByteArray& name) const {
    return reply_ ? reply_->rawHeader(name) : QByteArray();
}

std::optional<qint64> DownloadReply::contentLength() const {
    if (!reply_) return std::nullopt;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) return std::nullopt;
    return length.toLongLong();
}

bool DownloadReply::isFinished() const { return !reply_ || reply_->isFinished(); }

std::exception_ptr DownloadReply::transferFailure() const {
    if (timedOut_) {
        return std::make_exception_ptr(TimeoutException(stallMessage_));
    }
    if (!reply_) return {};
    const QNetworkReply::NetworkError error = reply_->error();
    if (error == QNetworkReply::NoError) return {};
    // A status of 400 and above is an answer, read by the caller.
    if (hasStatus() && int(error) >= 100) return {};
    return networkFailure(error, reply_->url(), reply_->errorString(), hasStatus());
}

void DownloadReply::abort() {
    // A reply that has failed already (an error status) ends by itself.
    if (reply_ && !reply_->isFinished() && reply_->error() == QNetworkReply::NoError) reply_->abort();
}

Task<void> DownloadReply::waitForHead(std::chrono::milliseconds limit) {
    const auto deadline = clock::steadyNow() + limit;
    const QString message = QStringLiteral("No answer within %1 s, uri=%2")
                                .arg(std::chrono::duration_cast<std::chrono::seconds>(limit).count())
                                .arg(url_);
    for (;;) {
        if (isFinished()) co_return;
        if (hasStatus()) {
            const int code = status();
            // A redirect being followed is no answer yet.
            if (code < 300 || code >= 400) co_return;
        }
        co_await waitForActivity(timeLeftUntil(deadline), message);
    }
}

Task<QByteArray> DownloadReply::readChunk(std::chrono::milliseconds limit) {
    for (;;) {
        if (!reply_) co_return QByteArray();
        if (reply_->bytesAvailable() > 0) co_return reply_->read(kReplyBufferBytes);
        if (reply_->isFinished()) co_return QByteArray();
        co_await waitForActivity(limit, stallMessage_);
    }
}

// --- DownloadJobNetwork ---

struct DownloadJobNetwork::Shared {
    std::unique_ptr<QNetworkAccessManager> manager = std::make_unique<QNetworkAccessManager>();
    QList<QPointer<QNetworkReply>> replies;
    bool closed = false;

    void abortAll() {
        closed = true;
        const QList<QPointer<QNetworkReply>> inFlight = replies;
        for (const QPointer<QNetworkReply>& reply : inFlight) {
            if (reply && !reply->isFinished()) reply->abort();
        }
    }
};

DownloadJobNetwork::DownloadJobNetwork(DownloadCancelTokenPtr token)
    : shared_(std::make_shared<Shared>()), token_(std::move(token)) {
    token_->onCancel([weak = std::weak_ptr<Shared>(shared_)] {
        if (const std::shared_ptr<Shared> shared = weak.lock()) shared->abortAll();
    });
}

DownloadJobNetwork::~DownloadJobNetwork() {
    shared_->abortAll();
    // Qt's HTTP layer may send again, on a new connection, a GET whose
    // connection closed early, even after its reply failed: ended now, the
    // job's connections fetch nothing more once the job has ended. The
    // manager itself goes later, since this may run inside one of its
    // replies' signals.
    shared_->manager->clearConnectionCache();
    shared_->manager.release()->deleteLater();
}

void DownloadJobNetwork::setPartPathMapperForTesting(std::function<QString(const QString&)> mapper) {
    partPathMapper() = std::move(mapper);
}

Task<std::shared_ptr<DownloadReply>> DownloadJobNetwork::open(QString url, QString referer, HttpHeaders extra,
                                                              std::chrono::milliseconds headLimit) {
    token_->throwIfCancelled();
    const QUrl address(url, QUrl::StrictMode);
    if (!isDownloadableUrl(address)) throw DownloadFailure(QStringLiteral("Не удалось скачать серию"));
    if (shared_->closed) throw DownloadCancelledException();
    QNetworkRequest request(address);
    for (const auto& [name, value] : downloadRequestHeaders(url, referer)) request.setRawHeader(name, value);
    for (const auto& [name, value] : extra) request.setRawHeader(name, value);
    // Bytes as stored: offsets of a resumed body count the file's own bytes.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* raw = shared_->manager->get(request);
    raw->setReadBufferSize(kReplyBufferBytes);
    shared_->replies.removeAll(QPointer<QNetworkReply>());
    shared_->replies.append(raw);
    // Released later: the last holder may let go inside one of the reply's signals.
    std::shared_ptr<DownloadReply> reply(new DownloadReply(raw, url), [](DownloadReply* r) { r->deleteLater(); });
    const DownloadCancelTokenPtr token = token_;
    try {
        co_await reply->waitForHead(headLimit);
    } catch (...) {
        token->throwIfCancelled();
        throw;
    }
    token->throwIfCancelled();
    if (!reply->hasStatus()) {
        std::exception_ptr failure = reply->transferFailure();
        if (!failure) failure = networkFailure(QNetworkReply::RemoteHostClosedError, address, {}, false);
        std::rethrow_exception(failure);
    }
    co_return reply;
}

Task<QByteArray> DownloadJobNetwork::readWhole(std::shared_ptr<DownloadReply> reply, QByteArray head,
                                               std::chrono::steady_clock::time_point deadline) {
    const DownloadCancelTokenPtr token = token_;
    QByteArray body = std::move(head);
    for (;;) {
        if (body.size() > kPlaylistByteLimit) {
            reply->abort();
            throw DownloadFailure(QStringLiteral("Не удалось разобрать поток серии"));
        }
        QByteArray chunk;
        try {
            chunk = co_await reply->readChunk(std::min<std::chrono::milliseconds>(timeLeftUntil(deadline), kDownloadStallLimit));
        } catch (...) {
            token->throwIfCancelled();
            throw;
        }
        token->throwIfCancelled();
        if (chunk.isEmpty()) break;
        body.append(chunk);
    }
    if (const std::exception_ptr failure = reply->transferFailure()) std::rethrow_exception(failure);
    const std::optional<qint64> length = reply->contentLength();
    if (length && body.size() < *length) std::rethrow_exception(shortBodyFailure(reply->url(), body.size(), *length));
    co_return body;
}

Task<std::pair<int, QByteArray>> DownloadJobNetwork::fetchPlaylist(QString url, QString referer) {
    const auto deadline = clock::steadyNow() + kPlaylistFetchLimit;
    std::shared_ptr<DownloadReply> reply =
        co_await open(url, referer, {}, std::chrono::duration_cast<std::chrono::milliseconds>(kPlaylistFetchLimit));
    const int status = reply->status();
    if (status != 200) {
        reply->abort();
        co_return std::pair<int, QByteArray>(status, QByteArray());
    }
    QByteArray body = co_await readWhole(reply, {}, deadline);
    co_return std::pair<int, QByteArray>(status, std::move(body));
}

Task<qint64> DownloadJobNetwork::streamToFile(QString url, QString finalPath, QString referer, ByteProgress progress,
                                              std::shared_ptr<DownloadReply> opened, QByteArray head) {
    const DownloadCancelTokenPtr token = token_;
    token->throwIfCancelled();
    if (QFileInfo(finalPath).isFile()) {
        // A final name is a whole file, already fetched by this download.
        if (opened) opened->abort();
        co_return QFileInfo(finalPath).size();
    }
    const QString partPath = partFilePath(finalPath);
    int resumes = 0;
    for (;;) {
        qint64 offset = 0;
        const QByteArray validator = readValidator(finalPath);
        if (QFileInfo(partPath).isFile() && !validator.isEmpty()) {
            offset = QFileInfo(partPath).size();
        } else {
            removeQuietly(partPath);
            removeQuietly(validatorFilePath(finalPath));
        }
        std::shared_ptr<DownloadReply> reply;
        QByteArray pending;
        if (opened && offset == 0) {
            reply = std::move(opened);
            pending = std::move(head);
        } else {
            if (opened) opened->abort();
            opened.reset();
            HttpHeaders range;
            if (offset > 0) {
                range.append({QByteArrayLiteral("Range"), "bytes=" + QByteArray::number(offset) + '-'});
                range.append({QByteArrayLiteral("If-Range"), validator});
            }
            reply = co_await open(url, referer, range);
        }
        const int status = reply->status();
        if (status == 416 && offset > 0) {
            // The bytes on disk do not fit the file any more: start again.
            reply->abort();
            removeQuietly(partPath);
            removeQuietly(validatorFilePath(finalPath));
            if (++resumes > kBodyResumeAttempts) throw DownloadHttpException(status, url);
            continue;
        }
        if (status < 200 || status > 299) {
            reply->abort();
            throw DownloadHttpException(status, url);
        }
        std::optional<qint64> total;
        if (status == 206) {
            const QByteArray range = reply->header("Content-Range");
            const std::optional<qint64> start = contentRangeStart(range);
            if (!start || *start != offset) {
                // Not the bytes asked for: the file starts again.
                reply->abort();
                removeQuietly(partPath);
                removeQuietly(validatorFilePath(finalPath));
                if (++resumes > kBodyResumeAttempts) {
                    throw DownloadFailure(QStringLiteral("Не удалось скачать серию"), status);
                }
                continue;
            }
            total = contentRangeTotal(range);
            if (!total) {
                if (const std::optional<qint64> length = reply->contentLength()) total = offset + *length;
            }
        } else {
            // A whole body: whatever was on disk is replaced.
            offset = 0;
            total = reply->contentLength();
            storeValidator(finalPath, validatorOf(*reply));
        }

        const QString writePath = partPathMapper() ? partPathMapper()(partPath) : partPath;
        QFile file(writePath);
        const QIODevice::OpenMode mode =
            QIODevice::WriteOnly | QIODevice::Unbuffered | (offset > 0 ? QIODevice::Append : QIODevice::Truncate);
        if (!file.open(mode)) {
            reply->abort();
            throw DownloadFileException(QStringLiteral("Cannot open file"), writePath, file.errorString());
        }
        qint64 written = offset;
        std::exception_ptr broken;
        try {
            for (;;) {
                QByteArray chunk;
                if (!pending.isEmpty()) {
                    chunk = std::move(pending);
                    pending.clear();
                } else {
                    try {
                        chunk = co_await reply->readChunk(kDownloadStallLimit);
                    } catch (const TimeoutException&) {
                        token->throwIfCancelled();
                        broken = std::current_exception();
                        break;
                    }
                }
                token->throwIfCancelled();
                if (chunk.isEmpty()) break;
                writeChecked(file, chunk);
                written += chunk.size();
                if (progress) progress(written, total);
            }
        } catch (...) {
            reply->abort();
            file.close();
            throw;
        }
        closeChecked(file);
        token->throwIfCancelled();
        if (!broken) broken = reply->transferFailure();
        if (!broken && total && written < *total) broken = shortBodyFailure(url, written, *total);
        if (broken) {
            reply->abort();
            // The bytes on disk stay for the next try, here or in a later run.
            if (++resumes > kBodyResumeAttempts) std::rethrow_exception(broken);
            continue;
        }
        if (writePath != partPath) {
            throw DownloadFileException(QStringLiteral("Cannot write file"), writePath, QStringLiteral("test sink"));
        }
        removeQuietly(finalPath);
        if (!QFile::rename(partPath, finalPath)) {
            throw DownloadFileException(QStringLiteral("Cannot rename file"), partPath, QStringLiteral("rename failed"));
        }
        removeQuietly(validatorFilePath(finalPath));
        co_return QFileInfo(finalPath).size();
    }
}

}  // namespace quorvinel

#include "moc_download_transfer.cpp"
