#include "core/api/json_reply_decoding.h"

#include "core/errors.h"

#include <QThread>

#include <exception>
#include <mutex>

namespace quorvinel {
namespace {

std::mutex observerMutex;
std::function<void()>& workerObserver() {
    static std::function<void()> observer;
    return observer;
}

}  // namespace

Json decodeJsonMap(const QString& text) {
    Json value = parseJson(text);
    if (!value.is_object()) throw MessageException(QStringLiteral("Неожиданный формат ответа: ") + text.left(240));
    return value;
}

Task<Json> decodeJsonMapInBackground(QString text) {
    if (text.size() < kBackgroundJsonDecodeThreshold) co_return decodeJsonMap(text);
    // A thread of its own for each long text rather than the shared pool, so
    // a burst of large replies never waits behind image decoding or file
    // work. The worker gets its own copy of the text (QString's sharing is
    // thread-safe) and completes the task with the map or the failure; the
    // awaiter resumes on the UI thread.
    Completer<Json> done;
    Task<Json> decoded = done.task();
    QThread* worker = QThread::create([done, text] {
        {
            std::lock_guard lock(observerMutex);
            if (workerObserver()) workerObserver()();
        }
        try {
            done.complete(decodeJsonMap(text));
        } catch (...) {
            done.completeError(std::current_exception());
        }
    });
    worker->setObjectName(QString::fromLatin1(kJsonDecodeWorkerName));
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    co_return co_await decoded;
}

void setJsonDecodeWorkerObserverForTesting(std::function<void()> observer) {
    std::lock_guard lock(observerMutex);
    workerObserver() = std::move(observer);
}

}  // namespace quorvinel
