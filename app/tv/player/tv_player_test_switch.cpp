#include "tv/player/tv_player_test_switch.h"

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/catalog/anime_lookup.h"
#include "shell/rootview/root_view_rules.h"

#include <QJSValue>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel::tv {
namespace {

const QString kSwitch = QStringLiteral("--quorvinel-test-open-tv-player=");
const QString kScreenUrl = QStringLiteral("qrc:/Quorvinel/Tv/Player/TvBuiltInPlayerScreen.qml");

bool rootShellShown() {
    QQuickItem* navigator = RootViewRules::instance().navigator();
    if (!navigator) return false;
    const auto* current = navigator->property("currentItem").value<QQuickItem*>();
    return current && current->objectName() == u"rootShellSwitch";
}

Task<void> openWhenReady(TvPlayerTestOpen target) {
    // The boot takes a few seconds; checked twice a second.
    for (int attempt = 0; attempt < 240 && !rootShellShown(); ++attempt) {
        co_await clock::delay(std::chrono::milliseconds(500));
    }
    if (!rootShellShown()) co_return;
    std::optional<AnimeDetails> title;
    try {
        title = co_await fetchAnimeById(target.animeId);
    } catch (const std::exception& failure) {
        qWarning("TV player test switch: title %lld: %s", static_cast<long long>(target.animeId), failure.what());
    }
    if (!title) co_return;
    QQuickItem* navigator = RootViewRules::instance().navigator();
    QQmlEngine* engine = navigator ? qmlEngine(navigator) : nullptr;
    if (!engine) co_return;
    QVariantMap properties{{QStringLiteral("anime"), QVariant::fromValue(*title)}};
    if (target.episodeIndex) properties.insert(QStringLiteral("initialEpisodeIndex"), *target.episodeIndex);
    QJSValue stack = engine->newQObject(navigator);
    const QJSValue result = stack.property(QStringLiteral("push"))
                                .callWithInstance(stack, {QJSValue(kScreenUrl), engine->toScriptValue(properties)});
    if (result.isError()) qWarning("TV player test switch: push failed: %s", qPrintable(result.toString()));
}

}  // namespace

std::optional<TvPlayerTestOpen> parseTvPlayerTestOpenSwitch(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (!argument.startsWith(kSwitch)) continue;
        const QStringList parts = argument.mid(kSwitch.size()).split(u':');
        bool ok = false;
        TvPlayerTestOpen target;
        target.animeId = parts.value(0).toLongLong(&ok);
        if (!ok || target.animeId < 1 || parts.size() > 2) return std::nullopt;
        if (parts.size() == 2) {
            const int index = parts[1].toInt(&ok);
            if (!ok) return std::nullopt;
            target.episodeIndex = index;
        }
        return target;
    }
    return std::nullopt;
}

void scheduleTvPlayerTestOpen(const QStringList& arguments) {
    const std::optional<TvPlayerTestOpen> target = parseTvPlayerTestOpenSwitch(arguments);
    if (!target) return;
    launch([target = *target] { return openWhenReady(target); });
}

}  // namespace quorvinel::tv
