#include "player/kodik/web/kodik_web_host.h"

#include "core/async/clock.h"
#include "core/json.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>

namespace quorvinel {
namespace {

Json jsonOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) return nullptr;
        // Whole numbers as a script writes them ("3", not "3.0").
        if (number == std::trunc(number) && std::abs(number) < 9.0e15) return qint64(number);
        return number;
    }
    case QMetaType::QString:
        return toJson(value.toString());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Json list = Json::array();
        for (const QVariant& item : value.toList()) list.push_back(jsonOf(item));
        return list;
    }
    case QMetaType::QVariantMap: {
        Json map = Json::object();
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) map[it.key().toStdString()] = jsonOf(it.value());
        return map;
    }
    default:
        return value.canConvert<QString>() ? toJson(value.toString()) : Json(nullptr);
    }
}

}  // namespace

KodikWebHost::KodikWebHost(QObject* parent) : QObject(parent) {}

KodikWebHost::~KodikWebHost() {
    // Later, from the event loop: a caller resumed now would still find this
    // host half destroyed behind its guards.
    std::map<ScriptId, Pending> waiting;
    waiting.swap(pending_);
    if (waiting.empty()) return;
    auto held = std::make_shared<std::map<ScriptId, Pending>>(std::move(waiting));
    for (auto& [id, pending] : *held) {
        if (pending.clock) Clock::stopTimerOn(pending.clock, pending.timer);
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [held] {
            for (auto& [id, pending] : *held) pending.completer.complete(std::nullopt);
        },
        Qt::QueuedConnection);
}

QString KodikWebHost::scriptResultText(const QVariant& value) { return dumpJsonText(jsonOf(value)); }

Task<std::optional<QVariant>> KodikWebHost::runScript(const QString& script,
                                                      std::optional<std::chrono::milliseconds> timeout) {
    const ScriptId id = ++lastId_;
    Pending pending;
    Task<std::optional<QVariant>> result = pending.completer.task();
    if (timeout) {
        pending.clock = &Clock::current();
        QPointer<KodikWebHost> self(this);
        pending.timer = pending.clock->startTimer(*timeout, false, [self, id] {
            if (!self) return;
            if (std::optional<Pending> expired = self->take(id)) expired->completer.complete(std::nullopt);
        });
    }
    pending_.emplace(id, std::move(pending));
    evaluateScript(id, script);
    return result;
}

Task<void> KodikWebHost::loadHtml(const QString& html, const QUrl& baseUrl) {
    abandonPendingScripts();
    return startLoadHtml(html, baseUrl);
}

Task<void> KodikWebHost::navigate(const QUrl& url) {
    abandonPendingScripts();
    return startNavigate(url);
}

std::optional<KodikWebHost::Pending> KodikWebHost::take(ScriptId id) {
    const auto it = pending_.find(id);
    if (it == pending_.end()) return std::nullopt;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    if (pending.clock) Clock::stopTimerOn(pending.clock, pending.timer);
    return pending;
}

void KodikWebHost::finishScript(ScriptId id, const QVariant& value) {
    if (std::optional<Pending> pending = take(id)) {
        pending->completer.complete(std::optional<QVariant>(scriptResultText(value)));
    }
}

void KodikWebHost::failScript(ScriptId id, const QString& message) {
    if (std::optional<Pending> pending = take(id)) pending->completer.completeError(KodikScriptException(message));
}

void KodikWebHost::abandonPendingScripts() {
    std::map<ScriptId, Pending> waiting;
    waiting.swap(pending_);
    for (auto& [id, pending] : waiting) {
        if (pending.clock) Clock::stopTimerOn(pending.clock, pending.timer);
        pending.completer.complete(std::nullopt);
    }
}

}  // namespace quorvinel

#include "moc_kodik_web_host.cpp"
