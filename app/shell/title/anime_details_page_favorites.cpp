// The title page's favourite characters as the media views use them: the
// sets by character index and the toggle, whose failures end here.

#include "core/api/api_failure_texts.h"
#include "core/log/app_log_service.h"
#include "core/texts/translate.h"
#include "shell/title/anime_details_page_state.h"

#include <algorithm>

namespace quorvinel {
namespace {

QVariantList sortedList(const QSet<int>& ids) {
    QList<int> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    QVariantList out;
    for (int id : sorted) out << id;
    return out;
}

}  // namespace

QVariantList AnimeDetailsPageState::favoriteCharacterIndexesValue() const { return sortedList(favoriteCharacters_); }
QVariantList AnimeDetailsPageState::favoriteTogglesInFlightValue() const {
    return sortedList(favoriteTogglesInFlight_);
}
QVariantList AnimeDetailsPageState::levelLockedCharacterIndexesValue() const {
    return sortedList(levelLockedCharacters_);
}

void AnimeDetailsPageState::toggleFavoriteCharacterFromView(int index) {
    launch([this, index] { return toggleFavoriteCharacter(index); });
}

void AnimeDetailsPageState::openHonourTournament(const QVariantMap& honour) {
    const qint64 tournamentId = qint64(honour.value(QStringLiteral("tournamentId")).toDouble());
    const auto& open = AnimeDetailsPageServices::instance().openTournament;
    if (!view_ || tournamentId < 1 || !open) return;
    open(view_, tournamentId, 0, qint64(honour.value(QStringLiteral("entryId")).toDouble()), 0);
}

Task<bool> AnimeDetailsPageState::toggleFavoriteCharacter(int index) {
    QPointer<AnimeDetailsPageState> self(this);
    const bool was = favoriteCharacters_.contains(index);
    if (index < 0 || index >= currentAnime().characters().size()) co_return was;
    if (favoriteTogglesInFlight_.contains(index)) co_return was;
    const auto& send = AnimeDetailsPageServices::instance().toggleFavoriteCharacter;
    if (!send) {
        toast(translateText(QStringLiteral("Избранное персонажей появится после обновления сервера.")));
        co_return was;
    }
    favoriteTogglesInFlight_.insert(index);
    rebuild();
    std::optional<bool> now;
    std::exception_ptr failure;
    try {
        now = co_await send(titleId(), index, !was);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return now.value_or(was);
    favoriteTogglesInFlight_.remove(index);
    if (now) {
        if (*now) favoriteCharacters_.insert(index);
        else favoriteCharacters_.remove(index);
    }
    rebuild();
    if (failure) {
        toast(apiErrorMessage(failure, QStringLiteral("изменить избранного персонажа")));
        co_await AppLogService::instance().logError(failure, QString(),
                                                    QStringLiteral("AnimeDetailsPage favourite character"));
    }
    co_return now.value_or(was);
}

}  // namespace quorvinel
