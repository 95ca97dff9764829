// The continue area above the list: which pieces it holds, the card's texts,
// and the compact list's scroll tracking that hides the card while the
// viewer drags the list during playback.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/texts/translate.h"
#include "shell/watch/player_labels.h"

#include <chrono>

namespace quorvinel::watch {

bool AnimeWatchTabState::_isContinueCardHidden() const {
    return listScrollActive_ || (f_.episodeSelected && f_.currentEpisode.has_value());
}

QString AnimeWatchTabState::continueAreaForm() const {
    const bool selector = _isPlayerSelectorShown();
    if (isVoicePlayerChosen()) return selector ? QStringLiteral("selector") : QStringLiteral("none");
    if (selector) return _isContinueCardHidden() ? QStringLiteral("selector") : QStringLiteral("row");
    return _isContinueCardHidden() ? QStringLiteral("none") : QStringLiteral("card");
}

QVariantMap AnimeWatchTabState::continueCard(bool header) const {
    const std::optional<int> index = _validContinueEpisodeIndex();
    QVariantMap card{{QStringLiteral("hasContinue"), index.has_value()},
                     {QStringLiteral("clearShown"), animeId() > 0}};
    if (!index) {
        card.insert(QStringLiteral("title"), translateText(QStringLiteral("Начать просмотр")));
        card.insert(QStringLiteral("line"),
                    translateText(header ? QStringLiteral("С 1 серии") : QStringLiteral("Начать с 1 серии")));
        card.insert(QStringLiteral("button"), translateText(QStringLiteral("Смотреть")));
        return card;
    }
    const QString episodeTitle = anime().episodes()[*index].title;
    const QString time =
        formatPlaybackTime(std::chrono::seconds(std::max<qint64>(0, f_.continuePositionSeconds)));
    const QString pattern = header ? QStringLiteral("{title} • {time}") : QStringLiteral("Вы на: {title} ({time})");
    card.insert(QStringLiteral("title"), translateText(QStringLiteral("Продолжить просмотр")));
    card.insert(QStringLiteral("line"),
                translateTextWith(pattern, {{QStringLiteral("title"), episodeTitle}, {QStringLiteral("time"), time}}));
    card.insert(QStringLiteral("button"), translateText(QStringLiteral("Продолжить")));
    return card;
}

bool AnimeWatchTabState::_onListScrollNotification(const QString& kind, bool active, bool tabScrolling) {
    if (!isMounted()) return false;
    bool next = listScrollActive_;
    if (!f_.episodeSelected) {
        next = false;
    } else if (kind == u"end") {
        next = false;
    } else if (!tabScrolling) {
        if (kind == u"direction") next = active;
        else if (kind == u"update" && active) next = true;
    }
    if (next != listScrollActive_) {
        listScrollActive_ = next;
        emit changed();
    }
    return false;
}

}  // namespace quorvinel::watch
