#include "tournaments_screen_state.h"

#include "tournament_screen_rules.h"

#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"

#include <QTimer>

#include <algorithm>

namespace quorvinel {

namespace {
QString tournamentsTitle() { return translateText(QStringLiteral("Турниры")); }
}  // namespace

TournamentsScreenState::TournamentsScreenState(QObject* parent) : QObject(parent), api_(TournamentApi::current()) {
    connect(this, &TournamentsScreenState::changed, this, &TournamentsScreenState::countdownChanged);
}

TournamentsScreenState::~TournamentsScreenState() { dispose(); }

qint64 TournamentsScreenState::currentUserId() const { return UserSession::instance().currentUserId(); }

// --- lifecycle ---

void TournamentsScreenState::start() {
    if (started_ || !mounted_) return;
    started_ = true;
    knownUserId_ = currentUserId();
    sessionConnection_ =
        connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this] { onUserChanged(); });
    QPointer<TournamentsScreenState> self(this);
    launch([self]() -> Task<void> {
        try {
            co_await ProfileDecorCatalog::refresh();
        } catch (...) {
        }
        // Comment rows draw the catalogue's frames.
        if (self && self->mounted_) self->rebuild();
    });
    readRightRailFlag();
    firstLoad();
    _publishRootHeader();
}

void TournamentsScreenState::dispose() {
    if (!mounted_) return;
    mounted_ = false;
    QObject::disconnect(sessionConnection_);
    countdown_.stop();
    if (publishesHeader || onHeaderChanged) {
        const EmbeddedScreenHeader header{false, tournamentsTitle(), false, false};
        lastHeader_ = header;
        if (onHeaderChanged) onHeaderChanged(header);
        emit rootHeaderChanged(false, header.title);
    }
}

void TournamentsScreenState::firstLoad() {
    if (focus_.initialTournamentId > 0 && !initialOpenDone_) {
        initialOpenDone_ = true;
        statusFilter_ = QStringLiteral("all");
        _reloadList();
        const std::optional<qint64> round = initialRound_ >= 1 ? std::optional<qint64>(initialRound_) : std::nullopt;
        (void)_loadTournament(focus_.initialTournamentId, round);
        return;
    }
    if (entityTypeFilter_ == u"director") {
        statusFilter_ = QStringLiteral("finished");
        rebuild();
        return;
    }
    // The landing page first: an empty active list gives way to the finished ones.
    statusFilter_ = QStringLiteral("active");
    _reloadList(false, true);
}

void TournamentsScreenState::applyParameterChange() {
    if (!started_ || !mounted_) return;
    initialOpenDone_ = false;
    focusApplied_ = false;
    firstLoad();
    _publishRootHeader();
}

void TournamentsScreenState::setRefreshToken(int v) {
    if (v == refreshToken_) return;
    refreshToken_ = v;
    emit parametersChanged();
}
void TournamentsScreenState::setInitialTournamentId(qint64 v) {
    if (v == focus_.initialTournamentId) return;
    focus_.initialTournamentId = v;
    emit parametersChanged();
}
void TournamentsScreenState::setInitialRound(qint64 v) {
    if (v == initialRound_) return;
    initialRound_ = v;
    emit parametersChanged();
}
void TournamentsScreenState::setFocusEntryId(qint64 v) {
    if (v == focus_.focusEntryId) return;
    focus_.focusEntryId = v;
    emit parametersChanged();
}
void TournamentsScreenState::setFocusSourcePostId(qint64 v) {
    if (v == focus_.focusSourcePostId) return;
    focus_.focusSourcePostId = v;
    emit parametersChanged();
}

void TournamentsScreenState::onUserChanged() {
    const qint64 id = currentUserId();
    if (id == knownUserId_) return;
    knownUserId_ = id;
    if (!mounted_) return;
    _resetCommentThreads();
    subscriptions_.clear();
    subscriptionsLoaded_.clear();
    subscriptionsInFlight_.clear();
    book_.clear();
    unsettledVotes_.clear();
    // Replies of the previous user's vote or skip change nothing now.
    ++actionSerial_;
    pendingVoteMatchId_.reset();
    pendingVoteEntryId_.reset();
    pendingSkipMatchId_.reset();
    rebuild();
    if (selectedTournamentId_ && *selectedTournamentId_ > 0) {
        if (isBusy_) {
            reloadDue_ = true;
        } else {
            (void)_reloadSelected();
        }
    }
}

void TournamentsScreenState::readRightRailFlag() {
    QPointer<TournamentsScreenState> self(this);
    launch([self]() -> Task<void> {
        std::optional<bool> stored;
        try {
            const auto store = co_await PreferencesStore::instance();
            stored = store->getBool(kRightRailKey);
        } catch (...) {
        }
        if (!self || !self->mounted_) co_return;
        const bool value = stored.value_or(true);
        if (value != self->rightRailExpanded_) {
            self->rightRailExpanded_ = value;
            self->rebuild();
        }
    });
}

// --- list ---

void TournamentsScreenState::_reloadList(bool selectFirst, bool fallbackToFinished) {
    const qint64 serial = ++listRequestSerial_;
    const QString entity = entityTypeFilter_;
    const QString status = statusFilter_;
    const std::optional<qint64> year = yearFilter_;
    Task<TournamentListPage> request = _fetchListPage(entity, status, year);
    if (fallbackToFinished && status == u"active") request = _withFinishedFallback(request, serial, entity, year);
    setListFuture(request);
    if (selectFirst) (void)_selectFirstTournament(request, serial, entity, status, year);
}

void TournamentsScreenState::setListFuture(Task<TournamentListPage> future) {
    listFuture_ = future;
    listLoading_ = !future.isReady();
    listErrorText_.clear();
    watchListFuture(future, ++listFutureSerial_);
    rebuild();
}

void TournamentsScreenState::watchListFuture(Task<TournamentListPage> future, qint64 token) {
    QPointer<TournamentsScreenState> self(this);
    launch([self, future, token]() -> Task<void> {
        std::optional<TournamentListPage> page;
        QString error;
        try {
            page = co_await future;
        } catch (...) {
            // The list views show the text with its first "Exception: " removed.
            error = stripExceptionPrefix(std::current_exception());
        }
        if (!self || !self->mounted_ || token != self->listFutureSerial_) co_return;
        self->listLoading_ = false;
        if (page) {
            self->listPage_ = std::move(page);
        } else {
            self->listErrorText_ = error;
        }
        self->rebuild();
    });
}

QVariantList TournamentsScreenState::listItems() const {
    QVariantList out;
    if (!listPage_) return out;
    for (const Tournament& t : listPage_->tournaments) {
        out.append(QVariantMap{{QStringLiteral("id"), t.id},
                               {QStringLiteral("title"), t.title},
                               {QStringLiteral("status"), t.status}});
    }
    return out;
}

QString TournamentsScreenState::listState() const {
    if (!listFuture_) return QStringLiteral("none");
    if (!listErrorText_.isEmpty()) return QStringLiteral("failed");
    if (listLoading_ && !listPage_) return QStringLiteral("loading");
    return listPage_ ? QStringLiteral("ready") : QStringLiteral("none");
}

Task<TournamentListPage> TournamentsScreenState::_fetchListPage(QString entityType, QString status,
                                                                std::optional<qint64> year) {
    QPointer<TournamentsScreenState> self(this);
    const std::shared_ptr<TournamentApi> server = api();
    TournamentListPage page = co_await server->fetchTournaments(entityType, status, year);
    if (self) self->voteFormats_ = page.voteFormats;
    co_return page;
}

Task<TournamentListPage> TournamentsScreenState::_withFinishedFallback(Task<TournamentListPage> request, qint64 serial,
                                                                       QString entityType,
                                                                       std::optional<qint64> year) {
    QPointer<TournamentsScreenState> self(this);
    TournamentListPage page = co_await request;
    auto unchanged = [&] {
        return self && self->mounted_ && self->listRequestSerial_ == serial && self->statusFilter_ == u"active" &&
               self->entityTypeFilter_ == entityType && self->yearFilter_ == year;
    };
    if (!page.tournaments.isEmpty() || !unchanged()) co_return page;
    TournamentListPage finished = co_await _fetchListPage(entityType, QStringLiteral("finished"), year);
    if (finished.tournaments.isEmpty() || !unchanged()) co_return page;
    statusFilter_ = QStringLiteral("finished");
    rebuild();
    co_return finished;
}

Task<void> TournamentsScreenState::_selectFirstTournament(Task<TournamentListPage> request, qint64 serial,
                                                          QString entityType, QString status,
                                                          std::optional<qint64> year) {
    QPointer<TournamentsScreenState> self(this);
    auto current = [&] { return self && self->mounted_ && self->listRequestSerial_ == serial; };
    try {
        TournamentListPage page = co_await request;
        if (!current()) co_return;
        if (page.tournaments.isEmpty() && status == u"active") {
            TournamentListPage finished = co_await _fetchListPage(entityType, QStringLiteral("finished"), year);
            if (!current()) co_return;
            if (!finished.tournaments.isEmpty()) {
                statusFilter_ = QStringLiteral("finished");
                setListFuture(Task<TournamentListPage>::fromValue(finished));
                page = std::move(finished);
            }
        }
        const std::optional<Tournament> newest = newestTournament(page.tournaments);
        if (!newest || newest->id <= 0) co_return;
        if (selectedTournamentId_ == newest->id && details_ && details_->tournament.id == newest->id) co_return;
        co_await _loadTournament(newest->id);
    } catch (...) {
        // The list views show the list request's own failure.
    }
}

Task<void> TournamentsScreenState::_refreshLanding() {
    _reloadList();
    const Task<TournamentListPage> future = *listFuture_;
    try {
        co_await future;
    } catch (...) {
    }
}

Task<void> TournamentsScreenState::_refreshRail() {
    if (entityTypeFilter_ == u"director") co_return;
    const qint64 serial = railRefreshSerial_ = ++railRefreshCount_;
    _reloadList(!selectedTournamentId_.has_value());
    const Task<TournamentListPage> future = *listFuture_;
    QPointer<TournamentsScreenState> self(this);
    try {
        co_await future;
    } catch (...) {
    }
    if (!self || self->railRefreshSerial_ != serial) co_return;
    self->railRefreshSerial_ = 0;
    self->rebuild();
}

void TournamentsScreenState::setStatusFilter(const QString& status) { _selectStatusFilter(status); }

void TournamentsScreenState::_selectStatusFilter(const QString& status) {
    if (status == statusFilter_) return;
    statusFilter_ = status;
    rebuild();
    _reloadList(hasSelection());
}

void TournamentsScreenState::setEntityFilter(const QString& raw, bool selectFirst) {
    const QString entity = raw.trimmed().toLower();
    if (entity == entityTypeFilter_) return;
    if (entity == u"director") {
        _clearSelection();
        if (!savedStatusFilter_) savedStatusFilter_ = statusFilter_;
        statusFilter_ = QStringLiteral("finished");
        entityTypeFilter_ = entity;
        rebuild();
        return;
    }
    const bool wasDirector = entityTypeFilter_ == u"director";
    entityTypeFilter_ = entity;
    if (wasDirector) {
        statusFilter_ = savedStatusFilter_.value_or(QStringLiteral("active"));
        savedStatusFilter_.reset();
    }
    _reloadList(selectFirst);
}

void TournamentsScreenState::setYearFilter(std::optional<qint64> year, bool selectFirst) {
    if (year == yearFilter_) return;
    yearFilter_ = year;
    if (entityTypeFilter_ != u"director") {
        _reloadList(selectFirst);
    } else {
        rebuild();
    }
}

// --- the open tournament ---

Task<void> TournamentsScreenState::_loadTournament(qint64 id, std::optional<qint64> round,
                                                   std::optional<qint64> commentRound,
                                                   std::optional<bool> allComments) {
    if (isBusy_ || !mounted_) co_return;
    QPointer<TournamentsScreenState> self(this);
    const qint64 serial = ++actionSerial_;
    const qint64 loadSerial = ++loadSerial_;
    ++commentsGeneration_;
    const bool sameTournament = selectedTournamentId_ == id;
    const bool all = allComments ? *allComments : (sameTournament && commentsAllScope_);
    std::optional<qint64> cRound = commentRound ? commentRound : (sameTournament ? commentRound_ : round);
    if (all) cRound.reset();
    const bool otherTournament = !details_ || details_->tournament.id != id;
    const bool shownAll = details_ && tournamentCommentsAllScope(*details_);
    // Compared with the derived comment round, as the comment pages are.
    const qint64 shownRound = details_ ? tournamentCommentRound(*details_) : 0;
    if (otherTournament || all != shownAll || (!all && cRound && *cRound != shownRound)) _resetCommentThreads();

    selectedTournamentId_ = id;
    selectedRound_ = round;
    commentsAllScope_ = all;
    commentRound_ = cRound;
    isLoading_ = true;
    loadingMoreComments_ = false;
    pendingVoteMatchId_.reset();
    pendingVoteEntryId_.reset();
    pendingSkipMatchId_.reset();
    rebuild();
    _publishRootHeader();

    const std::shared_ptr<TournamentApi> server = api();
    std::optional<TournamentDetails> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await server->fetchTournamentDetails(id, currentUserId(), round.value_or(0), all,
                                                         cRound.value_or(0));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !mounted_) co_return;
    if (serial != actionSerial_) {
        // A newer action made this reply stale; the latest load still ends
        // the spinner.
        if (loadSerial == loadSerial_ && isLoading_) {
            isLoading_ = false;
            rebuild();
            runDueReload();
        }
        co_return;
    }
    if (failure) {
        isLoading_ = false;
        rebuild();
        _publishRootHeader();
        _showError(failure);
        runDueReload();
        co_return;
    }

    details_ = std::move(loaded);
    const TournamentDetails& d = *details_;
    selectedRound_ = tournamentDisplayedRound(d, selectedRound_);
    commentsAllScope_ = tournamentCommentsAllScope(d);
    commentRound_ = d.commentRoundNo >= 1 ? std::optional<qint64>(d.commentRoundNo) : std::nullopt;
    // The server's view of every pair settles what this device guessed.
    for (const TournamentMatch& pair : d.matches) {
        unsettledVotes_.remove(pair.id);
        if (currentUserId() > 0 && !pair.userSkipped && !book_.pendingSkips.contains(pair.id)) {
            book_.hiddenPairs.remove(pair.id);
        }
    }
    const bool applyFocus = !focusApplied_ && id > 0 && id == focus_.initialTournamentId;
    pairIndex_ = applyFocus ? _focusPairIndex(d) : 0;
    if (applyFocus) focusApplied_ = true;
    isLoading_ = false;
    writeUnsettled_ = false;
    if (!d.commentThreadsSupported) _resetCommentThreads();
    const bool unsentStays =
        unsettledComment_ && std::none_of(d.comments.begin(), d.comments.end(), [&](const TournamentComment& c) {
            return c.userId == currentUserId() && c.text == *unsettledComment_;
        });
    unsettledComment_.reset();
    if (!unsentStays) composerText_.clear();
    rebuild();
    _anchorServerClock(d.serverTime);
    _publishRootHeader();
    runDueReload();
}

Task<void> TournamentsScreenState::_reloadSelected() {
    if (isBusy_ || !mounted_ || !selectedTournamentId_ || *selectedTournamentId_ <= 0) co_return;
    QPointer<TournamentsScreenState> self(this);
    co_await _loadTournament(*selectedTournamentId_, selectedRound_);
    if (!self || !self->mounted_) co_return;
    _reloadList();
}

void TournamentsScreenState::reloadSelected() { (void)_reloadSelected(); }

void TournamentsScreenState::openTournament(qint64 id) {
    if (id > 0) (void)_loadTournament(id);
}

void TournamentsScreenState::runDueReload() {
    if (!reloadDue_ || isLoading_ || isBusy_ || !mounted_) return;
    reloadDue_ = false;
    (void)_reloadSelected();
}

void TournamentsScreenState::setBusy(bool busy) {
    isBusy_ = busy;
    rebuild();
    if (!busy) runDueReload();
}

void TournamentsScreenState::_goBack() {
    if (openedAsPage) {
        emit popRequested();
        return;
    }
    _clearSelection();
}

void TournamentsScreenState::_clearSelection() {
    countdown_.stop();
    ++commentsGeneration_;
    // A load still on its way must not open the tournament again.
    ++actionSerial_;
    _resetCommentThreads();
    selectedTournamentId_.reset();
    selectedRound_.reset();
    details_.reset();
    pairIndex_ = 0;
    isLoading_ = false;
    loadingMoreComments_ = false;
    rebuild();
    _publishRootHeader();
}

QString TournamentsScreenState::detailTitle() const {
    if (!details_) return QString();
    // Blank counts as none; otherwise the title as stored.
    const QString& title = details_->tournament.title;
    return title.trimmed().isEmpty() ? QString() : title;
}

EmbeddedScreenHeader TournamentsScreenState::currentHeader() const {
    EmbeddedScreenHeader h;
    h.hasSelection = selectedTournamentId_.has_value();
    QString title;
    if (h.hasSelection && details_ && details_->tournament.id == *selectedTournamentId_) {
        title = details_->tournament.title.trimmed();
    }
    h.title = title.isEmpty() ? tournamentsTitle() : title;
    h.hasBack = h.hasSelection;
    h.hasRefresh = h.hasSelection;
    return h;
}

void TournamentsScreenState::_publishRootHeader() {
    if (!publishesHeader && !onHeaderChanged) return;
    // After the next frame, from the state at that moment.
    QTimer::singleShot(0, this, [this] {
        if (!mounted_) return;
        const EmbeddedScreenHeader header = currentHeader();
        lastHeader_ = header;
        if (onHeaderChanged) onHeaderChanged(header);
        emit rootHeaderChanged(header.hasSelection, header.title);
    });
}

qint64 TournamentsScreenState::_displayedRound(const TournamentDetails& details) const {
    return tournamentDisplayedRound(details, selectedRound_);
}

bool TournamentsScreenState::_showsCurrentRound(const TournamentDetails& details) const {
    return _displayedRound(details) == details.tournament.currentRound;
}

void TournamentsScreenState::_showMessage(const QString& text) {
    lastMessage_ = text;
    emit messageShown(text);
    rebuild();
}

void TournamentsScreenState::_showError(std::exception_ptr error) { _showMessage(tournamentErrorMessage(error)); }

void TournamentsScreenState::setComposerText(const QString& text) {
    if (text == composerText_) return;
    composerText_ = text;
    rebuild();
}

// --- server clock ---

void TournamentsScreenState::_anchorServerClock(qint64 serverTime) {
    if (serverTime < 1 && serverTimeAnchor_ > 0) {
        rearmCountdown();
        return;
    }
    const qint64 localMs = clock::nowMs();
    serverTimeAnchor_ = serverTime >= 1 ? serverTime : localMs / 1000;
    localTimeAnchor_ = localMs;
    // Elapsed time is measured on the monotonic clock: a wall-clock jump
    // must not move the countdown.
    steadyAnchor_ = clock::steadyNow();
    rearmCountdown();
}

qint64 TournamentsScreenState::_serverNow(qint64 serverTime) const {
    if (serverTimeAnchor_ < 1 || localTimeAnchor_ < 1) return serverTime >= 1 ? serverTime : clock::nowMs() / 1000;
    const qint64 elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow() - steadyAnchor_).count();
    return serverTimeAnchor_ + std::max<qint64>(0, elapsedMs / 1000);
}

bool TournamentsScreenState::roundRunning() const {
    if (!details_ || details_->tournament.status != u"active") return false;
    const qint64 now = _serverNow(details_->serverTime);
    for (const TournamentRound& r : details_->rounds) {
        if (r.roundNo == details_->tournament.currentRound && r.endsAt > now) return true;
    }
    return false;
}

void TournamentsScreenState::rearmCountdown() {
    if (!roundRunning()) {
        countdown_.stop();
        return;
    }
    if (countdown_.isActive()) return;
    QPointer<TournamentsScreenState> self(this);
    countdown_.start(kCountdownTick, [self] {
        if (self) self->countdownTick();
    });
}

void TournamentsScreenState::countdownTick() {
    if (!mounted_) return;
    if (roundRunning()) {
        // Only the countdown's text moves: the rest of the screen keeps its
        // models, so nothing else is rebuilt or repainted each second.
        emit countdownChanged();
        return;
    }
    countdown_.stop();
    if (details_ && details_->tournament.status == u"active") {
        if (isLoading_ || isBusy_) {
            reloadDue_ = true;
        } else {
            (void)_reloadSelected();
        }
    }
    rebuild();
}

// --- vote queue ---

QList<TournamentMatch> TournamentsScreenState::_orderedPairs(const TournamentDetails& details) const {
    return orderedTournamentPairs(details, _displayedRound(details), currentUserId(), book_);
}

QList<TournamentMatch> TournamentsScreenState::_openPairs(const TournamentDetails& details) const {
    return openTournamentPairs(_orderedPairs(details), book_);
}

int TournamentsScreenState::_focusPairIndex(const TournamentDetails& details) const {
    return tournamentFocusPairIndex(_openPairs(details), details, _displayedRound(details), focus_);
}

// --- comments ---

void TournamentsScreenState::_resetCommentThreads() { threads_.reset(); }

}  // namespace quorvinel

#include "moc_tournaments_screen_state.cpp"
