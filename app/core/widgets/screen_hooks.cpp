#include "core/widgets/screen_hooks.h"

#include "core/decorations/profile_decor_catalog.h"

#include <algorithm>
#include <exception>

namespace quorvinel {

WatchRoomPlayerType initialWatchRoomPlayerType(const AnimeDetails& title) {
    for (const AnimeEpisodeLink& episode : title.episodes())
        if (!episode.link.trimmed().isEmpty()) return WatchRoomPlayerType::Internal;
    const QString voice = title.kodikUrl().value_or(QString()).trimmed();
    return voice.isEmpty() ? WatchRoomPlayerType::Internal : WatchRoomPlayerType::Voice;
}

bool synopsisStaysExpanded(const AnimeDetails& previous, const AnimeDetails& next) {
    return previous.id() == next.id() && previous.fullStory() == next.fullStory();
}

QString synopsisToggleLabel(bool expanded) {
    return expanded ? QStringLiteral("Свернуть") : QStringLiteral("Читать далее");
}

int synopsisMaxLines(bool expanded) { return expanded ? 0 : 4; }

bool ForegroundFlag::onLifecycleChanged(bool resumed) {
    if (resumed == value_) return false;
    value_ = resumed;
    return true;
}

Task<void> refreshDecorationsThenRebuild(QPointer<QObject> screen, std::function<void()> rebuild) {
    co_await ProfileDecorCatalog::refresh(false);
    if (screen && rebuild) rebuild();
}

bool RecommendAnimeSheetPagingState::nearEnd(double offset, double maxExtent) {
    return std::max(maxExtent - offset, 0.0) < kNearEnd;
}

QString RecommendAnimeSheetPagingState::error() const {
    if (!failure_) return {};
    try {
        std::rethrow_exception(failure_);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what()).trimmed();
        return text.isEmpty() ? QStringLiteral("Не удалось загрузить список") : text;
    } catch (...) {
        return QStringLiteral("Не удалось загрузить список");
    }
}

void RecommendAnimeSheetPagingState::dispose() {
    disposed_ = true;
    ++generation_;
}

}  // namespace quorvinel

#include "moc_screen_hooks.cpp"
