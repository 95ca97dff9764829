// The tournaments screen's comments: threads and their reply pages, older
// top-level pages, the scope, the reply target and sending.

#include "tournaments_screen_state.h"

#include "tournament_comment_views.h"
#include "tournament_screen_rules.h"

#include "core/texts/translate.h"

#include <cmath>

namespace quorvinel {

Task<void> TournamentsScreenState::_toggleReplies(TournamentComment comment) {
    const qint64 threadId = tournamentCommentThreadId(comment);
    if (threadId <= 0) co_return;
    if (threads_.expanded.contains(threadId)) {
        threads_.expanded.remove(threadId);
        rebuild();
        co_return;
    }
    if (threads_.loaded.contains(threadId)) {
        threads_.expanded.insert(threadId);
        rebuild();
        co_return;
    }
    co_await _loadReplies(threadId);
}

Task<void> TournamentsScreenState::_loadReplies(qint64 threadId, bool nextPage) {
    if (!mounted_ || !details_ || !details_->commentThreadsSupported || threadId < 1 ||
        threads_.loading.contains(threadId)) {
        co_return;
    }
    qint64 beforeCreatedAt = 0;
    qint64 beforeId = 0;
    if (nextPage) {
        if (!threads_.loaded.contains(threadId) || !threads_.hasMoreReplies.value(threadId)) co_return;
        beforeId = threads_.replyCursorId.value(threadId);
        beforeCreatedAt = threads_.replyCursorCreatedAt.value(threadId);
        if (beforeId < 1) co_return;
    }
    const qint64 tournamentId = details_->tournament.id;
    const bool all = tournamentCommentsAllScope(*details_);
    const qint64 round = tournamentCommentRound(*details_);
    QPointer<TournamentsScreenState> self(this);
    const qint64 token = threads_.startReplyLoad(threadId);
    rebuild();

    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentCommentsPage> page;
    std::exception_ptr failure;
    try {
        page = co_await server->fetchTournamentCommentReplies(tournamentId, threadId, beforeCreatedAt, beforeId, 10,
                                                              currentUserId());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !mounted_) co_return;
    const bool currentToken = threads_.isCurrentToken(threadId, token);
    if (!currentToken) co_return;
    if (page && _isSameCommentView(all, round, tournamentId) &&
        (page->rootCommentId == 0 || page->rootCommentId == threadId)) {
        threads_.applyReplyPage(threadId, *page);
        rebuild();
        if (page->serverTime >= 1) _anchorServerClock(page->serverTime);
        co_return;
    }
    if (failure) _showError(failure);
    threads_.endReplyLoad(threadId);
    rebuild();
}

Task<void> TournamentsScreenState::_loadMoreComments() {
    if (!mounted_ || !details_ || !details_->commentsHasMore || loadingMoreComments_ || isLoading_ || isBusy_ ||
        details_->tournament.id < 1 || details_->commentsBeforeId < 1) {
        co_return;
    }
    const qint64 tournamentId = details_->tournament.id;
    const bool all = tournamentCommentsAllScope(*details_);
    const qint64 round = tournamentCommentRound(*details_);
    const qint64 beforeCreatedAt = details_->commentsBeforeCreatedAt;
    const qint64 beforeId = details_->commentsBeforeId;
    QPointer<TournamentsScreenState> self(this);
    const qint64 generation = ++commentsGeneration_;
    loadingMoreComments_ = true;
    rebuild();

    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentRootCommentsPage> page;
    std::exception_ptr failure;
    try {
        page = co_await server->fetchTournamentComments(tournamentId, all, round, beforeCreatedAt, beforeId, 10,
                                                        currentUserId());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !mounted_ || generation != commentsGeneration_) co_return;
    if (page && _isSameCommentView(all, round, tournamentId)) {
        details_ = tournamentDetailsWithRootPage(*details_, *page);
        loadingMoreComments_ = false;
        rebuild();
        co_return;
    }
    if (failure) _showError(failure);
    if (loadingMoreComments_) {
        loadingMoreComments_ = false;
        rebuild();
    }
}

Task<void> TournamentsScreenState::_changeCommentScope(QString scopeKey) {
    const qint64 id = selectedTournamentId_ ? *selectedTournamentId_ : (details_ ? details_->tournament.id : 0);
    if (id < 1 || isLoading_ || isBusy_) co_return;
    if (scopeKey == u"all") {
        co_await _loadTournament(id, selectedRound_, std::nullopt, true);
        co_return;
    }
    if (!scopeKey.startsWith(QStringLiteral("round:"))) co_return;
    bool ok = false;
    const qint64 round = scopeKey.mid(6).toLongLong(&ok);
    if (!ok || round < 1) co_return;
    co_await _loadTournament(id, selectedRound_, round, false);
}

void TournamentsScreenState::changeCommentScope(const QString& key) { (void)_changeCommentScope(key); }
void TournamentsScreenState::loadMoreComments() { (void)_loadMoreComments(); }

void TournamentsScreenState::_startReply(const TournamentComment& comment) {
    if (currentUserId() <= 0) {
        _showMessage(translateText(QStringLiteral("Войдите в аккаунт, чтобы оставить комментарий.")));
        return;
    }
    threads_.replyTarget = comment;
    rebuild();
    emit composerFocusRequested();
}

void TournamentsScreenState::_cancelReply() {
    if (!threads_.replyTarget) return;
    threads_.replyTarget.reset();
    rebuild();
}

Task<void> TournamentsScreenState::_sendComment() {
    const qint64 userId = currentUserId();
    if (userId <= 0) {
        _showMessage(translateText(QStringLiteral("Войдите в аккаунт, чтобы оставить комментарий.")));
        co_return;
    }
    const qint64 id = details_ ? details_->tournament.id : selectedTournamentId_.value_or(0);
    if (id < 1 || isLoading_ || isBusy_ || !mounted_) co_return;
    // A comment lost in transit is not sent again before a load shows
    // whether it arrived: the press asks for that load.
    if (writeUnsettled_) {
        (void)_reloadSelected();
        co_return;
    }
    const QString text = composerText_.trimmed();
    if (text.isEmpty()) {
        _showMessage(translateText(QStringLiteral("Введите комментарий.")));
        co_return;
    }
    if (tournamentCodePointCount(text) > 2000) {
        _showMessage(translateText(QStringLiteral("Комментарий не может быть длиннее 2000 символов.")));
        co_return;
    }
    const QString status = details_ ? details_->tournament.status : QString();
    if (status != u"active" && status != u"paused" && status != u"finished") {
        _showMessage(translateText(QStringLiteral("Комментарии для этого турнира сейчас закрыты.")));
        co_return;
    }
    const std::optional<TournamentComment> target =
        details_->commentThreadsSupported ? threads_.replyTarget : std::nullopt;
    const bool all = tournamentCommentsAllScope(*details_);
    // The round the label names ("Комментарий к R…") and the pages load:
    // details without a comment_round_no stand for the current round.
    const qint64 round = all ? 0 : tournamentCommentRound(*details_);
    const qint64 threadId = target ? tournamentReplyTargetThreadId(*target) : 0;
    const bool threadWasLoaded = threadId > 0 && threads_.loaded.contains(threadId);
    QPointer<TournamentsScreenState> self(this);
    setBusy(true);

    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentDetails> returned;
    std::exception_ptr failure;
    try {
        returned = co_await server->postTournamentComment(round, all, target ? target->id : 0, round, text, id, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !mounted_) co_return;
    if (returned) {
        const TournamentDetails merged = target && details_ ? _mergeSentReply(*details_, *target, *returned, text)
                                                            : _mergeSentComment(details_, *returned, text);
        details_ = merged;
        threads_.replyTarget.reset();
        selectedRound_ = tournamentDisplayedRound(merged, selectedRound_);
        commentsAllScope_ = tournamentCommentsAllScope(merged);
        commentRound_ = merged.commentRoundNo >= 1 ? std::optional<qint64>(merged.commentRoundNo) : std::nullopt;
        pairIndex_ = 0;
        composerText_.clear();
        rebuild();
        _publishRootHeader();
        if (threadId >= 1 && !threadWasLoaded && merged.commentThreadsSupported) (void)_loadReplies(threadId);
        _reloadList();
    } else {
        _showError(failure);
        if (isTransientTournamentError(failure)) {
            writeUnsettled_ = true;
            unsettledComment_ = text;
            reloadDue_ = true;
        }
    }
    setBusy(false);
}

void TournamentsScreenState::sendComment() { (void)_sendComment(); }

QVariantMap TournamentsScreenState::commentsPanelForQml() const {
    if (!details_) return {};
    TournamentCommentsPanelInputs in;
    in.details = &*details_;
    in.threads = &threads_;
    in.signedIn = currentUserId() > 0;
    in.isLoading = isLoading_;
    in.isBusy = isBusy_;
    in.loadingMoreComments = loadingMoreComments_;
    return tournamentCommentsPanelVariant(in);
}

void TournamentsScreenState::toggleReplies(qint64 threadId) {
    if (!details_ || !details_->commentThreadsSupported) return;
    for (const TournamentComment& c : tournamentTopLevelComments(*details_)) {
        if (tournamentCommentThreadId(c) == threadId) {
            (void)_toggleReplies(c);
            return;
        }
    }
}

void TournamentsScreenState::loadMoreReplies(qint64 threadId) { (void)_loadReplies(threadId, true); }

void TournamentsScreenState::startReply(qint64 commentId) {
    if (!details_ || !details_->commentThreadsSupported || commentId < 1) return;
    for (const TournamentComment& c : details_->comments) {
        if (c.id == commentId) return _startReply(c);
    }
    for (const QList<TournamentComment>& replies : std::as_const(threads_.replies)) {
        for (const TournamentComment& c : replies) {
            if (c.id == commentId) return _startReply(c);
        }
    }
}

bool TournamentsScreenState::recordKeyboardInset(double inset) {
    if (!std::isfinite(inset) || inset < 0) inset = 0;
    const bool moved = std::abs(inset - keyboardInset_) > 0.5;
    if (inset == keyboardInset_) return false;
    keyboardInset_ = inset;
    emit keyboardInsetChanged();
    return moved;
}

}  // namespace quorvinel
