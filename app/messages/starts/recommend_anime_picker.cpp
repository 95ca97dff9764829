#include "messages/starts/recommend_anime_picker.h"

#include "core/messages/anime_recommendation_lines.h"
#include "core/mylist/my_list_requests.h"
#include "core/titles/anime_details.h"
#include "core/ui/awaited_dialog.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace quorvinel {

double recommendAnimeDialogHeight(double windowHeight) {
    if (!std::isfinite(windowHeight)) return 500;
    return std::clamp(windowHeight - 56, 500.0, 790.0);
}

AnimeRecommendationItem recommendationItemFromTitle(const AnimeDetails& title) {
    AnimeRecommendationItem item;
    item.postId = title.id();
    item.title = title.title().trimmed();
    item.posterUrl = title.poster().value_or(QString()).trimmed();
    item.year = title.year().value_or(QString()).trimmed();
    item.episodeLabel = title.currentEpisodeLabel().value_or(QString()).trimmed();
    item.episodesCount = title.distinctEpisodeCount();
    if (item.episodesCount < 1) item.episodesCount = episodeCountFromLabel(item.episodeLabel);
    return item;
}

Task<QList<AnimeRecommendationItem>> loadRecommendationCandidates(qint64 userId, RecommendAnimePageRequest request) {
    UserListPageOptions options;
    options.listType = request.status;
    options.start = request.start;
    options.limit = request.limit;
    if (!request.query.trimmed().isEmpty()) options.query = request.query.trimmed();
    const QList<AnimeDetails> titles = co_await fetchUserListPage(userId, options);
    // Every title of the page, usable or not: the sheet counts the server's
    // page before it leaves out the ones without an id or a name, so the
    // next start and "more may follow" match what the server sent.
    QList<AnimeRecommendationItem> items;
    for (const AnimeDetails& title : titles) items << recommendationItemFromTitle(title);
    co_return items;
}

PmAttachment recommendationAttachment(const QList<AnimeRecommendationItem>& items) {
    PmAttachment card;
    card.kind = PmAttachmentKind::AnimeRecommendation;
    card.items = normalizeRecommendationItems(items);
    const qint64 first = card.items.isEmpty() ? 0 : card.items.first().postId;
    card.url = QStringLiteral("/index.php?newsid=%1").arg(first);
    card.name = card.items.size() == 1 ? QStringLiteral("Совет аниме")
                                       : QStringLiteral("Советы аниме · %1").arg(card.items.size());
    card.mime = QStringLiteral("application/x-quorvinel-recommendation+json");
    return card;
}

QQuickItem* activeWindowContentItem() {
    if (auto* focused = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow())) return focused->contentItem();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible()) return quick->contentItem();
    }
    return nullptr;
}

Task<std::optional<QList<AnimeRecommendationItem>>> showRecommendAnimeSheet(
    QPointer<QQuickItem> view, qint64 userId, bool forEveningChat, std::optional<RecommendAnimeSheetLoads> loads) {
    if (!view || userId < 1) co_return std::nullopt;
    if (!loads) {
        loads = RecommendAnimeSheetLoads{
            nullptr, [userId](RecommendAnimePageRequest request) { return loadRecommendationCandidates(userId, request); }};
    }
    // The state outlives the dialog by its own deleteLater below.
    auto* state = new RecommendAnimeSheetState(std::move(*loads), forEveningChat);
    const QVariant answer = co_await runAwaitedDialog(
        view, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Starts/RecommendAnimeDialog.qml")),
        {{QStringLiteral("state"), QVariant::fromValue<QObject*>(state)}});
    state->dispose();
    std::optional<QList<AnimeRecommendationItem>> chosen;
    if (answer.typeId() == QMetaType::Bool && answer.toBool() && state->canSubmit())
        chosen = state->selection().mid(0, kMaxTitlesPerRecommendation);
    state->deleteLater();
    co_return chosen;
}

}  // namespace quorvinel
