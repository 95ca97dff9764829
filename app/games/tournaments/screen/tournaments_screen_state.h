#pragma once

// The tournaments screen's one state: its list and filters, the open
// tournament with its vote queue, comment threads and round actions, the
// server clock with its countdown, and the header it hands the root screen.
// Its members are split by concern: loading and lifecycle here and in
// tournaments_screen_state.cpp, votes, rounds and notifications in
// tournaments_screen_actions.cpp, comments in tournaments_screen_comments.cpp.

#include "tournament_api.h"
#include "tournament_comment_threads.h"
#include "tournament_create_form.h"
#include "tournament_duel.h"
#include "tournament_pair_queue.h"
#include "tournament_rounds.h"
#include "tournament_standings.h"
#include "tournament_stats_header.h"

#include "core/async/clock.h"
#include "core/async/task.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QtQml/qqml.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

// What an embedded screen publishes to the root screen's header bar.
struct EmbeddedScreenHeader {
    bool hasSelection = false;
    QString title;
    bool hasBack = false;     // TournamentsScreenState::_goBack
    bool hasRefresh = false;  // TournamentsScreenState::_reloadSelected
    bool operator==(const EmbeddedScreenHeader&) const = default;
};

class TournamentsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The screen's parameters (TournamentsScreen), set before start().
    Q_PROPERTY(int refreshToken READ refreshToken WRITE setRefreshToken NOTIFY parametersChanged)
    Q_PROPERTY(int initialTournamentId READ initialTournamentIdForQml WRITE setInitialTournamentIdForQml NOTIFY parametersChanged)
    Q_PROPERTY(int initialRound READ initialRoundForQml WRITE setInitialRoundForQml NOTIFY parametersChanged)
    Q_PROPERTY(int focusEntryId READ focusEntryIdForQml WRITE setFocusEntryIdForQml NOTIFY parametersChanged)
    Q_PROPERTY(int focusSourcePostId READ focusSourcePostIdForQml WRITE setFocusSourcePostIdForQml NOTIFY parametersChanged)
    Q_PROPERTY(bool openedAsPage MEMBER openedAsPage NOTIFY parametersChanged)
    Q_PROPERTY(bool embeddedInRoot MEMBER embeddedInRoot NOTIFY parametersChanged)
    Q_PROPERTY(bool publishesHeader MEMBER publishesHeader NOTIFY parametersChanged)

    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY changed)
    Q_PROPERTY(QString entityTypeFilter READ entityTypeFilter NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY changed)
    Q_PROPERTY(qint64 selectedId READ selectedIdForQml NOTIFY changed)
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY changed)
    Q_PROPERTY(QString detailStatus READ detailStatus NOTIFY changed)
    Q_PROPERTY(QString detailDescription READ detailDescription NOTIFY changed)
    Q_PROPERTY(QVariantList listItems READ listItems NOTIFY changed)
    Q_PROPERTY(bool detailFinished READ detailFinished NOTIFY changed)
    Q_PROPERTY(bool showsCurrentRound READ showsCurrentRoundForQml NOTIFY changed)
    Q_PROPERTY(int roundCount READ roundCount NOTIFY changed)
    Q_PROPERTY(int openPairCount READ openPairCount NOTIFY changed)
    Q_PROPERTY(int pairIndex READ pairIndex NOTIFY changed)
    Q_PROPERTY(int commentCount READ commentCount NOTIFY changed)
    Q_PROPERTY(bool rightRailExpanded READ rightRailExpanded NOTIFY changed)
    Q_PROPERTY(QString listState READ listState NOTIFY changed)
    Q_PROPERTY(QString listErrorText READ listErrorText NOTIFY changed)
    Q_PROPERTY(int listCount READ listCount NOTIFY changed)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY changed)
    Q_PROPERTY(bool countdownRunning READ countdownRunning NOTIFY changed)
    Q_PROPERTY(QString lastMessage READ lastMessage NOTIFY changed)
    // The vote page of the shown round (tournament_duel.h): its case, the
    // current pair's duel model and the controls it offers.
    Q_PROPERTY(QVariantMap votePage READ votePage NOTIFY changed)
    // The frame and the rail (tournament_card.h): the loaded list as card
    // models, the year filter (0: none), the header's round and the admin
    // test.
    Q_PROPERTY(QVariantList railCards READ railCards NOTIFY changed)
    Q_PROPERTY(int yearFilterValue READ yearFilterValue NOTIFY changed)
    Q_PROPERTY(int headerRound READ headerRound NOTIFY changed)
    Q_PROPERTY(bool isAdmin READ isTournamentAdmin NOTIFY changed)
    // The rail's pull-to-refresh is running: its indicator stays until the
    // new list has come.
    Q_PROPERTY(bool railRefreshing READ railRefreshing NOTIFY changed)
    // The round match section, the rounds navigator and the final standings
    // (tournament_rounds.h, tournament_standings.h) of the loaded details.
    Q_PROPERTY(QVariantMap roundMatches READ roundMatchesForQml NOTIFY changed)
    Q_PROPERTY(QVariantMap roundSelector READ roundSelectorForQml NOTIFY changed)
    Q_PROPERTY(QVariantMap finalPlaces READ finalPlacesForQml NOTIFY changed)
    // The statistics header and the discussion (tournament_stats_header.h,
    // tournament_comment_views.h) of the loaded details.
    Q_PROPERTY(QVariantMap statsHeader READ statsHeaderForQml NOTIFY changed)
    // The header's "До конца" value now: it alone changes with each tick, so a
    // tick while the round runs notifies only this.
    Q_PROPERTY(QString statsCountdown READ statsCountdownForQml NOTIFY countdownChanged)
    Q_PROPERTY(QVariantMap commentsPanel READ commentsPanelForQml NOTIFY changed)
    Q_PROPERTY(double keyboardInset READ _keyboardInset NOTIFY keyboardInsetChanged)

public:
    static constexpr std::chrono::milliseconds kCountdownTick{1000};
    static inline const QString kRightRailKey = QStringLiteral("tournament_desktop_right_rail_expanded_v1");

    explicit TournamentsScreenState(QObject* parent = nullptr);
    ~TournamentsScreenState() override;

    // --- lifecycle ---
    // The start steps: user, account listener, decorations, rail flag, first
    // load and the header.
    Q_INVOKABLE void start();
    // The screen left: timers stopped, listeners dropped, the final header.
    Q_INVOKABLE void dispose();
    bool mounted() const { return mounted_; }
    // Parameters changed (refresh token, tournament, round, focus).
    Q_INVOKABLE void applyParameterChange();
    // One path for every change of the signed-in account.
    void onUserChanged();

    int refreshToken() const { return refreshToken_; }
    void setRefreshToken(int v);
    qint64 initialTournamentId() const { return focus_.initialTournamentId; }
    void setInitialTournamentId(qint64 v);
    int initialTournamentIdForQml() const { return int(initialTournamentId()); }
    void setInitialTournamentIdForQml(int v) { setInitialTournamentId(v); }
    qint64 initialRound() const { return initialRound_; }
    void setInitialRound(qint64 v);
    int initialRoundForQml() const { return int(initialRound()); }
    void setInitialRoundForQml(int v) { setInitialRound(v); }
    qint64 focusEntryId() const { return focus_.focusEntryId; }
    void setFocusEntryId(qint64 v);
    int focusEntryIdForQml() const { return int(focusEntryId()); }
    void setFocusEntryIdForQml(int v) { setFocusEntryId(v); }
    qint64 focusSourcePostId() const { return focus_.focusSourcePostId; }
    void setFocusSourcePostId(qint64 v);
    int focusSourcePostIdForQml() const { return int(focusSourcePostId()); }
    void setFocusSourcePostIdForQml(int v) { setFocusSourcePostId(v); }
    bool openedAsPage = false;
    bool embeddedInRoot = false;
    bool publishesHeader = false;
    // Tests watch the header here as well as through rootHeaderChanged.
    std::function<void(const EmbeddedScreenHeader&)> onHeaderChanged;

    // --- list ---
    void _reloadList(bool selectFirst = false, bool fallbackToFinished = false);
    Q_INVOKABLE void reloadList() { _reloadList(); }
    Q_INVOKABLE void reloadListSelecting(bool selectFirst) { _reloadList(selectFirst); }
    Task<TournamentListPage> _fetchListPage(QString entityType, QString status, std::optional<qint64> year);
    Task<TournamentListPage> _withFinishedFallback(Task<TournamentListPage> request, qint64 serial, QString entityType,
                                                   std::optional<qint64> year);
    Task<void> _selectFirstTournament(Task<TournamentListPage> request, qint64 serial, QString entityType,
                                      QString status, std::optional<qint64> year);
    Task<void> _refreshLanding();
    // The director rankings page's ratings loader: this screen's server
    // call with the same three values, errors unchanged.
    Task<DirectorRatingPage> loadDirectorRatings(qint64 limit, qint64 offset, std::optional<qint64> year = std::nullopt);
    // Hands a DirectorRankingsScreenState its ratings and results loaders.
    Q_INVOKABLE void handDirectorLoaders(QObject* page);
    Task<void> _refreshRail();
    const std::optional<Task<TournamentListPage>>& listFuture() const { return listFuture_; }
    const QList<TournamentVoteFormat>& voteFormats() const { return voteFormats_; }
    qint64 listRequestSerial() const { return listRequestSerial_; }
    Q_INVOKABLE void setStatusFilter(const QString& status);
    Q_INVOKABLE void setEntityFilter(const QString& entity, bool selectFirst = false);
    void setYearFilter(std::optional<qint64> year, bool selectFirst = false);
    // The filter actions of the rail and the landing page: an equal value
    // does nothing; a tournament open makes the new list open one of its own.
    Q_INVOKABLE void _selectStatusFilter(const QString& status);
    Q_INVOKABLE void _selectParticipantType(const QString& type, bool selectFirst = false) {
        setEntityFilter(type, selectFirst);
    }
    void _selectYearFilter(std::optional<qint64> year, bool selectFirst = false) { setYearFilter(year, selectFirst); }
    // QML: year 0 is none.
    Q_INVOKABLE void selectYearFilter(int year, bool selectFirst = false) {
        _selectYearFilter(year > 0 ? std::optional<qint64>(year) : std::nullopt, selectFirst);
    }
    // The create actions: a guest gets a notice; otherwise a new creation
    // form, handed to the view (createSheetRequested) and returned.
    TournamentCreateForm* _openCreateForm();
    Q_INVOKABLE void _openCreateSheet() { (void)_openCreateForm(); }
    // A created tournament becomes the open one, at its first pair.
    void _showCreatedTournament(const TournamentDetails& created);
    Q_INVOKABLE void refreshRail() { (void)_refreshRail(); }
    QVariantList railCards() const;
    int yearFilterValue() const { return yearFilter_ ? int(*yearFilter_) : 0; }
    int headerRound() const;

    // --- the open tournament ---
    Task<void> _loadTournament(qint64 id, std::optional<qint64> round = std::nullopt,
                               std::optional<qint64> commentRound = std::nullopt,
                               std::optional<bool> allComments = std::nullopt);
    Task<void> _reloadSelected();
    Q_INVOKABLE void reloadSelected();
    Q_INVOKABLE void _goBack();
    Q_INVOKABLE void _clearSelection();
    Q_INVOKABLE void openTournament(qint64 id);
    void _publishRootHeader();
    EmbeddedScreenHeader currentHeader() const;
    qint64 _displayedRound(const TournamentDetails& details) const;
    bool _showsCurrentRound(const TournamentDetails& details) const;
    void _showMessage(const QString& text);
    void _showError(std::exception_ptr error);

    // --- server clock ---
    void _anchorServerClock(qint64 serverTime);
    qint64 _serverNow(qint64 serverTime) const;
    bool roundRunning() const;
    bool countdownRunning() const { return countdown_.isActive(); }

    // --- vote queue ---
    QList<TournamentMatch> _orderedPairs(const TournamentDetails& details) const;
    QList<TournamentMatch> _openPairs(const TournamentDetails& details) const;
    qint64 _userVoteFor(const TournamentMatch& pair) const { return tournamentUserVoteFor(pair, book_); }
    bool _isHiddenPair(const TournamentMatch& pair) const { return isHiddenTournamentPair(pair, book_); }
    static TournamentMatch _withUserVote(const TournamentMatch& p, qint64 entry, bool bump = false) {
        return tournamentPairWithUserVote(p, entry, bump);
    }
    static TournamentMatch _withSkip(const TournamentMatch& p) { return tournamentPairWithSkip(p); }
    static TournamentMatch _withServerVoteState(const TournamentMatch& p, const TournamentMatch& s) {
        return tournamentPairWithServerVoteState(p, s);
    }
    int _focusPairIndex(const TournamentDetails& details) const;
    Task<void> _vote(TournamentMatch pair, qint64 entryId);
    Task<void> _skipPair(TournamentMatch pair);
    Q_INVOKABLE void voteOnCurrentPair(bool sideA);
    Q_INVOKABLE void skipCurrentPair();
    Q_INVOKABLE void previousPair();
    // A side of the pair card tapped: votes when that pair is still open.
    Q_INVOKABLE void voteFor(qint64 matchId, qint64 entryId);
    TournamentVotePageInputs votePageInputs() const;
    QVariantMap votePage() const;

    // --- rounds ---
    Task<void> _selectRound(qint64 roundNo);
    Task<void> _stepRound(int step);
    // Asks the view for the round sheet (roundPickerRequested).
    Q_INVOKABLE void _openRoundPicker();
    Q_INVOKABLE void roundPicked(qint64 roundNo);
    Q_INVOKABLE void stepRound(int step);
    void _applyAdvancedRound(const TournamentDetails& advanced);
    Task<void> _advanceRound();
    Q_INVOKABLE void advanceRound();
    Task<std::optional<TournamentDetails>> _recoverAdvanceRound(std::exception_ptr error, qint64 roundBefore,
                                                                QString statusBefore, qint64 tournamentId);
    bool isTournamentAdmin() const;
    TournamentStatsHeader _buildStatsHeader(const TournamentDetails& details) const;
    QVariantMap statsHeaderForQml() const;
    QString statsCountdownForQml() const;
    TournamentRoundMatches _buildRoundMatches(const TournamentDetails& details) const;
    TournamentRoundSelector _buildRoundSelector(const TournamentDetails& details) const;
    QVariantMap roundMatchesForQml() const;
    QVariantMap roundSelectorForQml() const;
    // "Показать ещё": five more pairs of the displayed round.
    Q_INVOKABLE void showMoreRoundMatches();
    // Per round number only, never cleared while the screen lives.
    const QHash<qint64, int>& roundMatchesShown() const { return roundMatchesShown_; }

    // --- final standings ---
    TournamentFinalPlaces _buildFinalPlaces(const TournamentDetails& details) const;
    QVariantMap finalPlacesForQml() const;
    Q_INVOKABLE void _showMoreFinalPlaces();
    const QHash<qint64, int>& finalPlacesShown() const { return finalPlacesShown_; }

    // --- comments ---
    void _resetCommentThreads();
    bool _isSameCommentView(bool allScope, qint64 commentRound, qint64 tournamentId) const {
        return isSameTournamentCommentView(details_, allScope, commentRound, tournamentId);
    }
    Task<void> _toggleReplies(TournamentComment comment);
    Task<void> _loadReplies(qint64 threadId, bool nextPage = false);
    Task<void> _loadMoreComments();
    Task<void> _changeCommentScope(QString scopeKey);
    Task<void> _sendComment();
    Q_INVOKABLE void sendComment();
    Q_INVOKABLE void loadMoreComments();
    Q_INVOKABLE void changeCommentScope(const QString& key);
    void _startReply(const TournamentComment& comment);
    Q_INVOKABLE void _cancelReply();
    TournamentDetails _mergeSentReply(const TournamentDetails& shown, const TournamentComment& target,
                                      const TournamentDetails& returned, const QString& sentText) {
        return mergeSentTournamentReply(shown, target, returned, sentText, threads_);
    }
    static TournamentDetails _mergeSentComment(const std::optional<TournamentDetails>& shown,
                                               const TournamentDetails& returned, const QString& sentText) {
        return mergeSentTournamentComment(shown, returned, sentText);
    }
    const TournamentCommentThreads& commentThreads() const { return threads_; }
    QVariantMap commentsPanelForQml() const;
    // The panel's actions by id: a thread's toggle and its next page, a reply
    // to any comment on screen.
    Q_INVOKABLE void toggleReplies(qint64 threadId);
    Q_INVOKABLE void loadMoreReplies(qint64 threadId);
    Q_INVOKABLE void startReply(qint64 commentId);
    // The last keyboard inset seen (logical pixels); the view records each
    // new one. Answers true when it moved by more than 0.5.
    double _keyboardInset() const { return keyboardInset_; }
    Q_INVOKABLE bool recordKeyboardInset(double inset);
    bool loadingMoreComments() const { return loadingMoreComments_; }

    // --- round notifications and the rail ---
    Task<void> _loadSubscription(Tournament tournament);
    Task<void> _toggleRoundNotifications(Tournament tournament);
    Task<void> _setRightRailExpanded(bool expanded);
    Q_INVOKABLE void setRightRailExpanded(bool expanded);
    const QHash<qint64, TournamentSubscription>& subscriptions() const { return subscriptions_; }
    const QSet<qint64>& subscriptionsLoaded() const { return subscriptionsLoaded_; }
    const QSet<qint64>& subscriptionsInFlight() const { return subscriptionsInFlight_; }

    // --- the landing page (tournaments_screen_landing.cpp) ---
    static bool _isActiveOrPaused(const Tournament& t);
    std::optional<Tournament> _featuredTournament() const;
    std::optional<Tournament> listedTournament(qint64 id) const;
    // Signed in, the featured tournament active or paused, its state neither
    // loaded nor being loaded.
    bool _featuredSubscriptionDue() const;
    // The list view calls it after the frame that showed the landing.
    Q_INVOKABLE void loadFeaturedSubscription();
    Q_INVOKABLE void ensureSubscription(qint64 id);
    Q_INVOKABLE void toggleSubscription(qint64 id);

    // --- state read by the views and tests ---
    const QString& statusFilter() const { return statusFilter_; }
    const QString& entityTypeFilter() const { return entityTypeFilter_; }
    std::optional<qint64> yearFilter() const { return yearFilter_; }
    const std::optional<TournamentDetails>& details() const { return details_; }
    std::optional<qint64> selectedTournamentId() const { return selectedTournamentId_; }
    std::optional<qint64> selectedRound() const { return selectedRound_; }
    bool commentsAllScope() const { return commentsAllScope_; }
    std::optional<qint64> commentRound() const { return commentRound_; }
    qint64 commentsGeneration() const { return commentsGeneration_; }
    qint64 actionSerial() const { return actionSerial_; }
    const TournamentVoteBook& voteBook() const { return book_; }
    std::optional<qint64> pendingVoteMatchId() const { return pendingVoteMatchId_; }
    std::optional<qint64> pendingVoteEntryId() const { return pendingVoteEntryId_; }
    std::optional<qint64> pendingSkipMatchId() const { return pendingSkipMatchId_; }
    bool initialOpenDone() const { return initialOpenDone_; }
    bool focusApplied() const { return focusApplied_; }
    qint64 serverTimeAnchor() const { return serverTimeAnchor_; }
    qint64 knownUserId() const { return knownUserId_; }
    bool isLoading() const { return isLoading_; }
    bool isBusy() const { return isBusy_; }
    bool hasSelection() const { return selectedTournamentId_.has_value(); }
    bool hasDetails() const { return details_.has_value(); }
    qint64 selectedIdForQml() const { return selectedTournamentId_.value_or(0); }
    QString detailTitle() const;
    QString detailStatus() const { return details_ ? details_->tournament.status : QString(); }
    QString detailDescription() const { return details_ ? details_->tournament.description.trimmed() : QString(); }
    // The loaded list for the list views: {id, title, status}.
    QVariantList listItems() const;
    bool detailFinished() const { return details_ && details_->tournament.status == u"finished"; }
    bool showsCurrentRoundForQml() const { return details_ && _showsCurrentRound(*details_); }
    int roundCount() const { return details_ ? int(details_->rounds.size()) : 0; }
    int openPairCount() const { return details_ ? int(_openPairs(*details_).size()) : 0; }
    int pairIndex() const { return pairIndex_; }
    int commentCount() const { return details_ ? int(details_->comments.size()) : 0; }
    bool rightRailExpanded() const { return rightRailExpanded_; }
    bool railRefreshing() const { return railRefreshSerial_ != 0; }
    QString listState() const;
    const QString& listErrorText() const { return listErrorText_; }
    int listCount() const { return listPage_ ? int(listPage_->tournaments.size()) : 0; }
    const std::optional<TournamentListPage>& listPage() const { return listPage_; }
    const QString& composerText() const { return composerText_; }
    void setComposerText(const QString& text);
    const QString& lastMessage() const { return lastMessage_; }

signals:
    void changed();
    void countdownChanged();
    void parametersChanged();
    void messageShown(const QString& text);
    void rootHeaderChanged(bool hasSelection, const QString& title);
    // As a pushed page: the view pops it when its navigator can.
    void popRequested();
    // rounds: {roundNo, status, icon, title, current} by number.
    void roundPickerRequested(const QVariantList& rounds, qint64 displayedRound);
    void composerFocusRequested();
    void keyboardInsetChanged();
    // The view shows the creation sheet for `form`; it disposes of the form
    // once the sheet's content has gone.
    void createSheetRequested(quorvinel::TournamentCreateForm* form);

private:
    void rebuild() { emit changed(); }
    void firstLoad();
    void rearmCountdown();
    void countdownTick();
    void watchListFuture(Task<TournamentListPage> future, qint64 serial);
    void setListFuture(Task<TournamentListPage> future);
    void readRightRailFlag();
    // Runs a round-end reload that waited for a load or an action.
    void runDueReload();
    void setBusy(bool busy);
    qint64 currentUserId() const;
    bool sameUser(qint64 userId) const { return mounted_ && currentUserId() == userId; }
    std::shared_ptr<TournamentApi> api() const { return api_; }

    std::shared_ptr<TournamentApi> api_;
    bool started_ = false;
    bool mounted_ = true;
    QMetaObject::Connection sessionConnection_;

    int refreshToken_ = 0;
    qint64 initialRound_ = 0;
    TournamentFocus focus_;

    QString statusFilter_ = QStringLiteral("active");
    QString entityTypeFilter_;
    std::optional<QString> savedStatusFilter_;
    std::optional<qint64> yearFilter_;
    std::optional<Task<TournamentListPage>> listFuture_;
    std::optional<TournamentListPage> listPage_;
    bool listLoading_ = false;
    QString listErrorText_;
    QList<TournamentVoteFormat> voteFormats_;
    qint64 listRequestSerial_ = 0;
    qint64 listFutureSerial_ = 0;

    std::optional<TournamentDetails> details_;
    std::optional<qint64> selectedTournamentId_;
    std::optional<qint64> selectedRound_;
    int pairIndex_ = 0;
    bool isLoading_ = false;
    bool isBusy_ = false;
    std::optional<qint64> pendingVoteMatchId_;
    std::optional<qint64> pendingVoteEntryId_;
    std::optional<qint64> pendingSkipMatchId_;
    qint64 actionSerial_ = 0;
    // The latest load: its end clears isLoading even when a newer action
    // made its reply stale.
    qint64 loadSerial_ = 0;
    qint64 skipSequence_ = 0;
    TournamentVoteBook book_;
    // Votes sent whose outcome the screen has not seen yet: never sent again
    // before a load shows the pair.
    QSet<qint64> unsettledVotes_;
    // A comment or a round advance that failed in transit: nothing of the
    // kind is sent again before a load shows whether it arrived.
    bool writeUnsettled_ = false;
    // The text of that comment: it leaves the field only with a load that
    // shows it arrived.
    std::optional<QString> unsettledComment_;
    bool commentsAllScope_ = false;
    std::optional<qint64> commentRound_;
    qint64 commentsGeneration_ = 0;
    bool loadingMoreComments_ = false;
    TournamentCommentThreads threads_;
    double viewportHeightWithoutKeyboard_ = 0;
    double keyboardInset_ = 0;
    bool initialOpenDone_ = false;
    bool focusApplied_ = false;
    PeriodicTimer countdown_;
    bool reloadDue_ = false;
    qint64 serverTimeAnchor_ = 0;
    qint64 localTimeAnchor_ = 0;
    std::chrono::steady_clock::time_point steadyAnchor_{};
    bool rightRailExpanded_ = true;
    // The running rail refresh (0: none); a newer one takes over the indicator.
    qint64 railRefreshSerial_ = 0;
    qint64 railRefreshCount_ = 0;
    qint64 knownUserId_ = 0;

    QHash<qint64, TournamentSubscription> subscriptions_;
    QSet<qint64> subscriptionsLoaded_;
    QSet<qint64> subscriptionsInFlight_;

    QHash<qint64, int> roundMatchesShown_;
    QHash<qint64, int> finalPlacesShown_;

    QString composerText_;
    QString lastMessage_;
    EmbeddedScreenHeader lastHeader_;
};

}  // namespace quorvinel
