#include "tournament_entry_anime.h"

#include "core/catalog/anime_lookup.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/title/title_opener.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {

namespace {

TournamentEntryAnimeServices defaultServices() {
    TournamentEntryAnimeServices s;
    s.fetchAnime = [](qint64 id) { return fetchAnimeById(id); };
    s.pushRoute = [](TitleRouteArgs args, QQuickItem* navigator) {
        return pushAnimeTitleRoute(std::move(args), navigator);
    };
    s.showNotice = [](QQuickItem* context, QString text) { showTextToast(QPointer<QQuickItem>(context), text); };
    s.navigatorOf = [](QQuickItem*) -> QQuickItem* { return RootViewRules::instance().navigator(); };
    s.topPageOf = [](QQuickItem* navigator) -> QQuickItem* {
        return navigator ? navigator->property("currentItem").value<QQuickItem*>() : nullptr;
    };
    return s;
}

QString namedOr(const QString& title, const QString& withName, const QString& without) {
    const QString name = title.trimmed();
    return name.isEmpty() ? translateText(without) : translateTextWith(withName, {{QStringLiteral("title"), name}});
}

}  // namespace

TournamentEntryAnimeServices& TournamentEntryAnimeServices::instance() {
    static TournamentEntryAnimeServices services = defaultServices();
    return services;
}

void TournamentEntryAnimeServices::resetForTesting() { instance() = defaultServices(); }

Task<void> openTournamentEntryAnime(QQuickItem* contextItem, qint64 sourcePostId, QString title) {
    const TournamentEntryAnimeServices services = TournamentEntryAnimeServices::instance();
    QPointer<QQuickItem> context(contextItem);
    QPointer<QQuickItem> navigator(context ? services.navigatorOf(context) : nullptr);
    QPointer<QQuickItem> topPage(navigator ? services.topPageOf(navigator) : nullptr);
    if (context && context->window()) {
        if (QQuickItem* focused = context->window()->activeFocusItem()) focused->setFocus(false);
    }
    auto notice = [&](const QString& text) {
        if (context) services.showNotice(context, text);
    };
    if (sourcePostId <= 0) {
        notice(namedOr(title, QStringLiteral("Для «{title}» нет привязанной страницы аниме."),
                       QStringLiteral("Аниме не привязано к карточке.")));
        co_return;
    }
    // Only the page that asked opens the title.
    auto stillAsking = [&] {
        return context && context->isVisible() && navigator && services.topPageOf(navigator) == topPage.data();
    };
    std::optional<AnimeDetails> found;
    bool failed = false;
    try {
        found = co_await services.fetchAnime(sourcePostId);
    } catch (...) {
        failed = true;
    }
    if (!stillAsking()) co_return;
    if (failed) {
        notice(translateText(
            QStringLiteral("Не удалось открыть страницу аниме. Проверьте соединение и попробуйте ещё раз.")));
        co_return;
    }
    if (!found) {
        notice(namedOr(title, QStringLiteral("Аниме «{title}» не найдено."), QStringLiteral("Аниме не найдено.")));
        co_return;
    }
    TitleRouteArgs args;
    args.anime = *found;
    co_await services.pushRoute(std::move(args), navigator.data());
}

void TournamentEntryAnime::open(QQuickItem* context, qint64 sourcePostId, const QString& title) {
    launch([context = QPointer<QQuickItem>(context), sourcePostId, title]() -> Task<void> {
        co_await openTournamentEntryAnime(context.data(), sourcePostId, title);
    });
}

}  // namespace quorvinel

#include "moc_tournament_entry_anime.cpp"
