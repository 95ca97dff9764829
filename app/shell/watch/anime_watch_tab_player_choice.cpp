// Which player a title plays in: the resolution at start, the offered
// players, and the viewer's pick, remembered for the process and stored.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/prefs/preferences_store.h"
#include "core/session/stored_values.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/sources/player_failure_text.h"
#include "player/supervision/playback_supervisor.h"

namespace quorvinel::watch {

QHash<qint64, QString>& AnimeWatchTabState::rememberedPlayerChoices() {
    static QHash<qint64, QString> memory;
    return memory;
}

QList<QPair<QString, PlayerChoice>>& AnimeWatchTabState::pickedUnderAutoStartToken() {
    static QList<QPair<QString, PlayerChoice>> picks;
    return picks;
}

std::optional<PlayerChoice> AnimeWatchTabState::_pickUnderOwnToken() const {
    const QString token = autoStartRequestId_.trimmed();
    if (token.isEmpty()) return std::nullopt;
    for (const auto& [pickedToken, choice] : pickedUnderAutoStartToken()) {
        if (pickedToken == token) return choice;
    }
    return std::nullopt;
}

QString AnimeWatchTabState::_playerCodeFor(PlayerChoice choice) {
    return choice == PlayerChoice::Voice ? QStringLiteral("voice") : QStringLiteral("internal");
}

PlayerChoice AnimeWatchTabState::playerChoiceOfCode(const QString& code) {
    return code == u"voice" ? PlayerChoice::Voice : PlayerChoice::Internal;
}

QString AnimeWatchTabState::playerChoiceLabel(PlayerChoice choice) {
    return choice == PlayerChoice::Voice ? player::voicePlayerLabel() : player::internalPlayerLabel();
}

QString AnimeWatchTabState::_playerChoiceKey(qint64 animeId) {
    return QStringLiteral("preferred_player_for_anime_") + QString::number(animeId);
}

bool AnimeWatchTabState::isPlayerPossible(PlayerChoice choice) const {
    if (choice == PlayerChoice::Voice) return hasVoicePlayerLink();
    for (const AnimeEpisodeLink& episode : anime().episodes()) {
        if (!episode.link.trimmed().isEmpty()) return true;
    }
    return false;
}

QList<PlayerChoice> AnimeWatchTabState::_availablePlayers() const {
    QList<PlayerChoice> offered;
    if (isPlayerPossible(PlayerChoice::Internal)) offered << PlayerChoice::Internal;
    if (!downloadsOnly_ && isPlayerPossible(PlayerChoice::Voice)) offered << PlayerChoice::Voice;
    return offered;
}

bool AnimeWatchTabState::_isPlayerSelectorShown() const { return !downloadsOnly_ && _availablePlayers().size() >= 2; }

bool AnimeWatchTabState::_isOfferedPlayer(PlayerChoice choice) const {
    const QList<PlayerChoice> offered = _availablePlayers();
    return offered.size() >= 2 && offered.contains(choice);
}

void AnimeWatchTabState::_keepPlayerChoiceOffered() {
    // The one player a title offers is the one it plays in; not remembered
    // or stored, so the viewer's pick comes back with a record that offers both.
    const QList<PlayerChoice> offered = _availablePlayers();
    if (offered.size() == 1 && playerChoice_ != offered.first()) playerChoice_ = offered.first();
}

void AnimeWatchTabState::_rememberPlayerChoice(PlayerChoice choice) {
    if (_isOfferedPlayer(choice)) rememberedPlayerChoices().insert(animeId(), _playerCodeFor(choice));
}

Task<void> AnimeWatchTabState::_savePlayerChoice(PlayerChoice choice) {
    if (!_isOfferedPlayer(choice)) co_return;
    _rememberPlayerChoice(choice);
    const QString key = _playerChoiceKey(animeId());
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        if (!co_await store->setString(key, _playerCodeFor(choice))) qInfo("Player choice write failed");
    } catch (const std::exception& failure) {
        // The memory still holds the pick.
        qInfo("Player choice write failed: %s", failure.what());
    }
}

Task<void> AnimeWatchTabState::_resolvePlayerChoice() {
    QPointer<AnimeWatchTabState> self(this);
    const qint64 id = animeId();
    PlayerChoice choice = playerChoiceOfCode(AppSettings::instance().defaultPlayerMode());
    std::optional<QString> code;
    if (const auto found = rememberedPlayerChoices().constFind(id); found != rememberedPlayerChoices().constEnd()) {
        code = *found;
    } else {
        try {
            const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
            if (!self) co_return;
            code = stored::readString(*store, _playerChoiceKey(id));
        } catch (const std::exception&) {
            // No stored value.
        }
    }
    // A pick made while the stored one was read wins.
    if (!self || !isMounted() || animeId() != id || playerPicked_) co_return;
    if (code) choice = playerChoiceOfCode(*code);
    if (choice == PlayerChoice::Voice && !isPlayerPossible(PlayerChoice::Voice) &&
        isPlayerPossible(PlayerChoice::Internal)) {
        choice = PlayerChoice::Internal;
    }
    if (choice == PlayerChoice::Internal && !isPlayerPossible(PlayerChoice::Internal) &&
        isPlayerPossible(PlayerChoice::Voice)) {
        choice = PlayerChoice::Voice;
    }
    if (choice == playerChoice_) co_return;
    playerChoice_ = choice;
    emit changed();
}

Task<void> AnimeWatchTabState::_onPlayerChoiceChanged(std::optional<PlayerChoice> choice) {
    if (!choice) co_return;
    QPointer<AnimeWatchTabState> self(this);
    playerChoice_ = *choice;
    playerPicked_ = true;
    if (const QString token = autoStartRequestId_.trimmed(); !token.isEmpty()) {
        QList<QPair<QString, PlayerChoice>>& picks = pickedUnderAutoStartToken();
        picks.removeIf([&token](const QPair<QString, PlayerChoice>& pick) { return pick.first == token; });
        picks.append({token, *choice});
        while (picks.size() > kClaimedAutoStartTokenLimit) picks.removeFirst();
    }
    emit changed();
    co_await _savePlayerChoice(*choice);
    if (!self) co_return;
    if (*choice == PlayerChoice::Voice) {
        co_await _pauseInternalPlayer();
        co_return;
    }
    if (!f_.currentEpisode) co_return;
    _cancelNextEpisodeCountdown(false);
    f_.startedFromEpisodeList = false;
    if (isMounted()) {
        f_.isPlayerLoading = false;
        f_.playerError.reset();
        f_.episodeSelected = false;
        f_.showContinuePrompt = true;
        f_.controlsVisible = true;
        emit changed();
    }
    bumpPlayerViewRevision();
    (void)_syncKeepScreenOn();
}

void AnimeWatchTabState::onPlayerPicked(const QString& label) {
    std::optional<PlayerChoice> choice;
    for (const PlayerChoice candidate : {PlayerChoice::Internal, PlayerChoice::Voice}) {
        if (label == playerChoiceLabel(candidate)) choice = candidate;
    }
    launch([this, choice] { return _onPlayerChoiceChanged(choice); });
}

}  // namespace quorvinel::watch
