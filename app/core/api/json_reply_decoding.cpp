#include "core/api/json_reply_decoding.h"

#include "core/errors.h"

#include <QFuture>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <exception>

namespace quorvinel {
namespace {

// What the worker sends back: the map or the failure, nothing shared.
struct DecodeOutcome {
    Json value;
    std::exception_ptr error;
};

// Shared so the (possibly large) map is not copied out of the future.
std::shared_ptr<DecodeOutcome> decodeOnWorker(const QString& text) {
    auto outcome = std::make_shared<DecodeOutcome>();
    try {
        outcome->value = decodeJsonMap(text);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    return outcome;
}

}  // namespace

Json decodeJsonMap(const QString& text) {
    Json value = parseJson(text);
    if (!value.is_object()) throw MessageException(QStringLiteral("Неожиданный формат ответа: ") + text.left(240));
    return value;
}

Task<Json> decodeJsonMapInBackground(QString text) {
    if (text.size() < kBackgroundJsonDecodeThreshold) co_return decodeJsonMap(text);
    // The worker gets its own copy of the text (QString's sharing is
    // thread-safe) and returns the outcome by value.
    QFuture<std::shared_ptr<DecodeOutcome>> future = QtConcurrent::run(decodeOnWorker, text);
    std::shared_ptr<DecodeOutcome> outcome = co_await future;
    if (outcome->error) std::rethrow_exception(outcome->error);
    co_return std::move(outcome->value);
}

}  // namespace quorvinel
