#include "shell/title/title_start.h"

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/catalog/anime_lookup.h"
#include "core/startup/start_routines.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/title/title_opener.h"

#include <QQuickItem>
#include <QtGlobal>

#include <chrono>

namespace quorvinel {
namespace {

const StartRoutineRegistration titleLookupRoutine{
    {QStringLiteral("AnimeTitleLookup.register"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         setAnimeByIdLookup([](qint64 id) { return lookupAnimeByIdOnServer(id); });
         co_return;
     }}};

const QString kSwitch = QStringLiteral("--quorvinel-test-open-title=");

bool rootShellShown() {
    QQuickItem* navigator = RootViewRules::instance().navigator();
    if (!navigator) return false;
    const auto* current = navigator->property("currentItem").value<QQuickItem*>();
    return current && current->objectName() == u"rootShellSwitch";
}

Task<void> openWhenReady(TestOpenTitle target) {
    // A test switch: the boot takes a few seconds, checked twice a second.
    for (int attempt = 0; attempt < 240 && !rootShellShown(); ++attempt) {
        co_await clock::delay(std::chrono::milliseconds(500));
    }
    if (!rootShellShown()) co_return;
    std::optional<AnimeDetails> title;
    try {
        title = co_await fetchAnimeById(target.id);
    } catch (const std::exception& failure) {
        qWarning("test open title %lld failed: %s", static_cast<long long>(target.id), failure.what());
    }
    if (!title) {
        AnimeDetails::Fields fields;
        fields.id = target.id;
        title = AnimeDetails(fields);
    }
    TitleRouteArgs args;
    args.anime = *title;
    args.initialTab = target.tab;
    args.startWatching = target.startWatching;
    co_await pushAnimeTitleRoute(args);
}

}  // namespace

std::optional<TestOpenTitle> parseTestOpenTitleSwitch(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (!argument.startsWith(kSwitch)) continue;
        const QStringList parts = argument.mid(kSwitch.size()).split(u':');
        bool ok = false;
        TestOpenTitle target;
        target.id = parts.value(0).toLongLong(&ok);
        if (!ok || target.id < 1) return std::nullopt;
        if (parts.size() > 1) {
            const int tab = parts[1].toInt(&ok);
            if (ok) target.tab = tab;
        }
        // ":play" starts the initial episode, as "watch" buttons open a title.
        target.startWatching = parts.value(2) == u"play";
        return target;
    }
    return std::nullopt;
}

void scheduleTestOpenTitle(const QStringList& arguments) {
    const std::optional<TestOpenTitle> target = parseTestOpenTitleSwitch(arguments);
    if (!target) return;
    launch([target = *target] { return openWhenReady(target); });
}

}  // namespace quorvinel
