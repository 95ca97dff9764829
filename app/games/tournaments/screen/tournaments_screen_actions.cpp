// The tournaments screen's votes and skips, round changes and advances,
// round notifications and the side panel flag.

#include "tournaments_screen_state.h"

#include "tournament_screen_rules.h"

#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel {

// --- votes and skips ---

Task<void> TournamentsScreenState::_vote(TournamentMatch pair, qint64 entryId) {
    const qint64 userId = currentUserId();
    if (userId <= 0) {
        _showMessage(translateText(QStringLiteral("Войдите в аккаунт, чтобы голосовать в турнирах.")));
        co_return;
    }
    // A load in flight makes the vote wait; a vote whose outcome is unknown
    // is never sent twice.
    if (pair.status != u"active" || pendingVoteMatchId_ || pendingSkipMatchId_ || isBusy_ || isLoading_ ||
        _userVoteFor(pair) != 0 || unsettledVotes_.contains(pair.id) || !mounted_) {
        co_return;
    }
    QPointer<TournamentsScreenState> self(this);
    const qint64 serial = ++actionSerial_;
    pendingVoteMatchId_ = pair.id;
    pendingVoteEntryId_ = entryId;
    unsettledVotes_.insert(pair.id);
    rebuild();

    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentVoteResult> result;
    std::exception_ptr failure;
    try {
        result = co_await server->voteTournamentMatch(entryId, pair.id, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    const bool sameAccount = currentUserId() == userId && knownUserId_ == userId;
    const bool transient = failure && isTransientTournamentError(failure);
    if (sameAccount) {
        // A counted vote is remembered even when its reply comes late.
        if (result) {
            book_.localVotes.insert(pair.id, entryId);
            book_.hiddenPairs.remove(pair.id);
            book_.pendingSkips.remove(pair.id);
        }
        if (!transient) unsettledVotes_.remove(pair.id);
    }
    if (!mounted_ || serial != actionSerial_) co_return;
    if (result) {
        if (details_) {
            // The reply's pair counts only when it is the pair voted on.
            const TournamentMatch& shownPair = result->match.id == pair.id ? result->match : pair;
            const TournamentMatch voted = _withUserVote(shownPair, entryId, true);
            TournamentDetails next = *details_;
            next.matches = replacingTournamentPair(next.matches, voted);
            next.serverTime = result->serverTime;
            details_ = std::move(next);
            pairIndex_ = std::min<int>(pairIndex_, std::max<int>(0, int(_openPairs(*details_).size()) - 1));
            rebuild();
            _anchorServerClock(result->serverTime);
        }
    } else {
        _showError(failure);
    }
    pendingVoteMatchId_.reset();
    pendingVoteEntryId_.reset();
    rebuild();
    // Whether a vote lost in transit was counted shows in the next load.
    if (transient) (void)_reloadSelected();
}

Task<void> TournamentsScreenState::_skipPair(TournamentMatch pair) {
    if (pair.status != u"active" || _userVoteFor(pair) != 0 || _isHiddenPair(pair) || pendingVoteMatchId_ ||
        pendingSkipMatchId_ || isBusy_ || isLoading_ || !mounted_) {
        co_return;
    }
    const int remembered = pairIndex_;
    const qint64 userId = currentUserId();
    auto clampIndex = [this](int index) {
        return details_ ? clampedTournamentPairIndex(index, _openPairs(*details_).size()) : 0;
    };
    if (userId <= 0) {
        // A guest's skip stays on this device.
        book_.hiddenPairs.insert(pair.id);
        pairIndex_ = clampIndex(pairIndex_);
        rebuild();
        co_return;
    }
    QPointer<TournamentsScreenState> self(this);
    const qint64 serial = ++actionSerial_;
    const qint64 skipNo = ++skipSequence_;
    pendingSkipMatchId_ = pair.id;
    book_.hiddenPairs.insert(pair.id);
    book_.pendingSkips.insert(pair.id, skipNo);
    pairIndex_ = clampIndex(pairIndex_);
    rebuild();

    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentVoteResult> result;
    std::exception_ptr failure;
    try {
        result = co_await server->skipTournamentMatch(userId, pair.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    const bool stillPending = book_.pendingSkips.contains(pair.id) && book_.pendingSkips.value(pair.id) == skipNo &&
                              currentUserId() == userId;
    const bool current = mounted_ && serial == actionSerial_;
    const bool replyIsPair = result && result->match.id == pair.id;
    if (result && !current) {
        if (stillPending) {
            book_.pendingSkips.remove(pair.id);
            if (replyIsPair && result->match.userVoteEntryId > 0) book_.hiddenPairs.remove(pair.id);
            if (mounted_) rebuild();
        }
        co_return;
    }
    if (result && stillPending) {
        book_.pendingSkips.remove(pair.id);
        if (details_) {
            const TournamentMatch settled = replyIsPair ? _withServerVoteState(pair, result->match) : pair;
            TournamentMatch shown;
            if (settled.userVoteEntryId < 1) {
                shown = _withSkip(settled);
                book_.hiddenPairs.insert(pair.id);
            } else {
                shown = _withUserVote(settled, settled.userVoteEntryId);
                book_.localVotes.insert(pair.id, settled.userVoteEntryId);
                book_.hiddenPairs.remove(pair.id);
            }
            TournamentDetails next = *details_;
            next.matches = replacingTournamentPair(next.matches, shown);
            if (result->serverTime >= 1) next.serverTime = result->serverTime;
            details_ = std::move(next);
            pairIndex_ = clampIndex(pairIndex_);
            rebuild();
            _anchorServerClock(details_->serverTime);
        }
    } else if (failure && stillPending) {
        book_.pendingSkips.remove(pair.id);
        if (isTransientTournamentError(failure)) {
            if (current) {
                rebuild();
                _showMessage(translateText(QStringLiteral(
                    "Связь с сервером нестабильна. Пара останется скрытой и будет проверена при следующем обновлении.")));
            }
        } else {
            book_.hiddenPairs.remove(pair.id);
            pairIndex_ = clampIndex(current ? remembered : pairIndex_);
            if (mounted_) rebuild();
            if (current) _showError(failure);
        }
    }
    if (current) {
        pendingSkipMatchId_.reset();
        rebuild();
    }
}

void TournamentsScreenState::voteOnCurrentPair(bool sideA) {
    if (!details_) return;
    const QList<TournamentMatch> open = _openPairs(*details_);
    if (open.isEmpty()) return;
    const TournamentMatch& pair = open[clampedTournamentPairIndex(pairIndex_, open.size())];
    (void)_vote(pair, sideA ? pair.entryAId : pair.entryBId);
}

void TournamentsScreenState::skipCurrentPair() {
    if (!details_) return;
    const QList<TournamentMatch> open = _openPairs(*details_);
    if (open.isEmpty()) return;
    (void)_skipPair(open[clampedTournamentPairIndex(pairIndex_, open.size())]);
}

void TournamentsScreenState::previousPair() {
    if (!details_ || pendingVoteMatchId_ || pendingSkipMatchId_) return;
    const int open = int(_openPairs(*details_).size());
    if (open < 2) return;
    const int at = clampedTournamentPairIndex(pairIndex_, open);
    pairIndex_ = at == 0 ? open - 1 : at - 1;
    rebuild();
}

// --- rounds ---

Task<void> TournamentsScreenState::_selectRound(qint64 roundNo) {
    const qint64 id = selectedTournamentId_ ? *selectedTournamentId_ : (details_ ? details_->tournament.id : 0);
    if (id <= 0 || isLoading_ || isBusy_) co_return;
    co_await _loadTournament(id, roundNo, roundNo, false);
}

Task<void> TournamentsScreenState::_stepRound(int step) {
    if (!details_ || details_->rounds.isEmpty() || isLoading_ || isBusy_) co_return;
    const QList<TournamentRound> rounds = tournamentRoundsAscending(details_->rounds);
    const int position = tournamentRoundPosition(rounds, _displayedRound(*details_));
    const int next = std::clamp(position + step, 0, int(rounds.size()) - 1);
    if (next != position) co_await _selectRound(rounds[next].roundNo);
}

void TournamentsScreenState::stepRound(int step) { (void)_stepRound(step); }

void TournamentsScreenState::_openRoundPicker() {
    if (!details_ || details_->rounds.isEmpty() || isLoading_ || isBusy_) return;
    const qint64 shown = _displayedRound(*details_);
    const QVariantMap selector = tournamentRoundSelectorVariant(tournamentRoundSelector(*details_, shown));
    emit roundPickerRequested(selector.value(QStringLiteral("rounds")).toList(), shown);
}

void TournamentsScreenState::roundPicked(qint64 roundNo) {
    if (roundNo > 0) (void)_selectRound(roundNo);
}

bool TournamentsScreenState::isTournamentAdmin() const {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    return quorvinel::isTournamentAdmin(account ? account->groupId : std::nullopt, account && account->id > 0);
}

void TournamentsScreenState::_applyAdvancedRound(const TournamentDetails& advanced) {
    _resetCommentThreads();
    details_ = advanced;
    selectedRound_ = tournamentDisplayedRound(advanced, selectedRound_);
    pairIndex_ = 0;
    rebuild();
    _anchorServerClock(advanced.serverTime);
    _publishRootHeader();
    _reloadList();
    _showMessage(translateText(QStringLiteral("Раунд закрыт, таблица пересчитана.")));
}

Task<void> TournamentsScreenState::_advanceRound() {
    const qint64 userId = currentUserId();
    if (userId <= 0 || isBusy_ || writeUnsettled_ || !mounted_) co_return;
    const qint64 id = details_ ? details_->tournament.id : selectedTournamentId_.value_or(0);
    if (id < 1) co_return;
    const qint64 roundBefore = details_ ? details_->tournament.currentRound : 0;
    const QString statusBefore = details_ ? details_->tournament.status : QString();
    QPointer<TournamentsScreenState> self(this);
    ++commentsGeneration_;
    isBusy_ = true;
    loadingMoreComments_ = false;
    rebuild();

    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentDetails> advanced;
    std::exception_ptr failure;
    try {
        advanced = co_await server->advanceTournamentRound(id, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !mounted_) co_return;
    if (!advanced) {
        advanced = co_await _recoverAdvanceRound(failure, roundBefore, statusBefore, id);
        if (!self || !mounted_) co_return;
    }
    if (advanced) {
        _applyAdvancedRound(*advanced);
    } else {
        _showError(failure);
    }
    setBusy(false);
}

void TournamentsScreenState::advanceRound() { (void)_advanceRound(); }

Task<std::optional<TournamentDetails>> TournamentsScreenState::_recoverAdvanceRound(std::exception_ptr error,
                                                                                   qint64 roundBefore,
                                                                                   QString statusBefore,
                                                                                   qint64 tournamentId) {
    if (!isTransientTournamentError(error)) co_return std::nullopt;
    QPointer<TournamentsScreenState> self(this);
    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentDetails> reloaded;
    try {
        reloaded = co_await server->fetchTournamentDetails(tournamentId, currentUserId(), 0, false, 0);
    } catch (...) {
    }
    if (!reloaded) {
        // Unknown whether it arrived: no second advance before a load tells.
        if (self) self->writeUnsettled_ = true;
        co_return std::nullopt;
    }
    if (roundWasAdvanced(roundBefore, statusBefore, *reloaded, tournamentId)) co_return reloaded;
    co_return std::nullopt;
}

// --- round notifications ---

Task<void> TournamentsScreenState::_loadSubscription(Tournament tournament) {
    const qint64 userId = currentUserId();
    if (userId <= 0 || !isTournamentActiveOrPaused(tournament) || !mounted_) co_return;
    // Another account's caches go by the one user-change path.
    if (userId != knownUserId_) onUserChanged();
    const qint64 id = tournament.id;
    if (subscriptionsLoaded_.contains(id) || subscriptionsInFlight_.contains(id)) co_return;
    QPointer<TournamentsScreenState> self(this);
    subscriptionsInFlight_.insert(id);
    rebuild();
    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentSubscription> loaded;
    try {
        loaded = co_await server->fetchTournamentRoundNotifications(userId, id);
    } catch (...) {
        // Not asked again for this user; shown as not subscribed.
    }
    if (!self || !sameUser(userId) || knownUserId_ != userId) co_return;
    if (loaded) subscriptions_.insert(id, *loaded);
    subscriptionsLoaded_.insert(id);
    subscriptionsInFlight_.remove(id);
    rebuild();
}

Task<void> TournamentsScreenState::_toggleRoundNotifications(Tournament tournament) {
    const qint64 userId = currentUserId();
    if (userId <= 0) {
        _showMessage(translateText(QStringLiteral("Войдите в аккаунт, чтобы получать уведомления о раундах.")));
        co_return;
    }
    if (!isTournamentActiveOrPaused(tournament)) {
        _showMessage(translateText(QStringLiteral("Турнир завершён — подписка на новые раунды недоступна.")));
        co_return;
    }
    if (!mounted_) co_return;
    if (userId != knownUserId_) onUserChanged();
    const qint64 id = tournament.id;
    if (subscriptionsInFlight_.contains(id)) co_return;
    const bool wanted = !subscriptions_.value(id).subscribed;
    QPointer<TournamentsScreenState> self(this);
    subscriptionsInFlight_.insert(id);
    rebuild();
    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentSubscription> stored;
    std::exception_ptr failure;
    try {
        stored = co_await server->setTournamentRoundNotifications(userId, id, wanted);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !sameUser(userId) || knownUserId_ != userId) co_return;
    if (stored) {
        subscriptions_.insert(id, *stored);
        subscriptionsLoaded_.insert(id);
        rebuild();
        _showMessage(translateText(stored->subscribed ? QStringLiteral("Уведомления о новых раундах включены.")
                                                      : QStringLiteral("Уведомления о новых раундах отключены.")));
    } else {
        _showError(failure);
    }
    subscriptionsInFlight_.remove(id);
    rebuild();
}

// --- the side panel ---

Task<void> TournamentsScreenState::_setRightRailExpanded(bool expanded) {
    if (mounted_ && expanded != rightRailExpanded_) {
        rightRailExpanded_ = expanded;
        rebuild();
    }
    try {
        const auto store = co_await PreferencesStore::instance();
        co_await store->setBool(kRightRailKey, expanded);
    } catch (...) {
        // The flag stays as shown.
    }
}

void TournamentsScreenState::setRightRailExpanded(bool expanded) { (void)_setRightRailExpanded(expanded); }

}  // namespace quorvinel

// --- creating a tournament ---

namespace quorvinel {

TournamentCreateForm* TournamentsScreenState::_openCreateForm() {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (!account || account->id <= 0) {
        _showMessage(translateText(QStringLiteral("Войдите как администратор.")));
        return nullptr;
    }
    auto* form = new TournamentCreateForm(this, *account, api(), this);
    emit createSheetRequested(form);
    return form;
}

void TournamentsScreenState::_showCreatedTournament(const TournamentDetails& created) {
    if (!selectedTournamentId_ || *selectedTournamentId_ != created.tournament.id) _resetCommentThreads();
    details_ = created;
    selectedTournamentId_ = created.tournament.id;
    selectedRound_ = tournamentDisplayedRound(created, selectedRound_);
    pairIndex_ = 0;
    statusFilter_ = QStringLiteral("active");
    rebuild();
    _publishRootHeader();
}

}  // namespace quorvinel
