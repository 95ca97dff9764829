#pragma once

// The comment section of one site post (a title or a news article): the
// loaded tree with its pages and threads, the user's own recent comments
// laid over what the server returns, and the authors' decorations. The view
// lays it out inside its host's scrolling area; it never scrolls by itself.

#include "core/async/one_shot_timer.h"
#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/json.h"
#include "core/users/rank_level.h"
#include "social/comments/anime_comment.h"
#include "social/comments/anime_comments_api.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvinel {

// What the sheet keeps of an author's profile.
struct CommentAuthorDecor {
    std::optional<QString> frameKey;
    std::optional<QString> avatarDecorKey;
    std::optional<RankLevel> rank;
};

// What the report dialog answers.
struct CommentReportChoice {
    QString reason;
    QString message;
};

// The calls the sheet makes, which tests replace.
struct AnimeCommentsSheetServices {
    std::function<Task<Json>(qint64 limit, qint64 start, qint64 parentId, qint64 postId)> getCommentsTree;
    std::function<Task<CommentAuthorDecor>(qint64 userId)> fetchAuthorDecor;
    std::function<Task<void>()> refreshDecorCatalog;
    // A 4 s notice over `context`.
    std::function<void(QQuickItem* context, const QString& text)> showNotice;

    std::function<Task<AnimeCommentWriteResult>(qint64 parentId, qint64 postId, QString text, qint64 userId)>
        addComments;
    std::function<Task<Json>(qint64 commentId, qint64 postId, QString text, qint64 userId)> updateAnimeComment;
    std::function<Task<Json>(qint64 commentId, qint64 postId, qint64 userId)> deleteAnimeComment;
    std::function<Task<AnimeCommentVoteResult>(qint64 commentId, qint64 postId, qint64 userId, int direction)>
        rateAnimeComment;
    std::function<Task<void>(qint64 commentId, QString message, qint64 postId, QString reason, qint64 userId)>
        reportAnimeComment;

    // The dialogs, awaited; a dialog closed without an answer gives none.
    std::function<Task<std::optional<QString>>(QQuickItem* context, QString text)> askEditedText;
    std::function<Task<bool>(QQuickItem* context)> confirmDelete;
    std::function<Task<std::optional<CommentReportChoice>>(QQuickItem* context, QString commentText)> askReport;
    std::function<void(QQuickItem* context)> showRules;
    // The author's public profile; unset until that screen exists.
    std::function<void(QQuickItem* context, qint64 userId)> openPublicProfile;
    // The on-screen keyboard's height in logical pixels (0 on a desktop).
    std::function<double()> keyboardInset;
    // Runs `work` once the next frame is drawn (soon, without a window).
    std::function<void(QQuickItem* context, std::function<void()> work)> afterNextFrame;

    static AnimeCommentsSheetServices& instance();
    static void resetForTesting();
};

// A comment the user posted or edited here, as written.
struct OwnCommentOverride {
    AnimeComment record;
    QString text;
    bool isSpoiler = false;
};

bool compareCommentsNewestFirst(const AnimeComment& a, const AnimeComment& b);

class AnimeCommentsSheetState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double postId READ postIdNumber WRITE setPostIdNumber NOTIFY postIdChanged)
    Q_PROPERTY(QVariant initialCommentCount READ initialCommentCount WRITE setInitialCommentCount NOTIFY changed)
    Q_PROPERTY(int composerFocusRequest READ composerFocusRequest WRITE setComposerFocusRequest NOTIFY changed)
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    // "loading", "empty" or "list".
    Q_PROPERTY(QString listState READ listState NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // How many threads the rows hold, without reading the rows.
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool anyThreadExpanded READ anyThreadExpanded NOTIFY changed)
    Q_PROPERTY(bool replyTargetSet READ replyTargetSet NOTIFY changed)
    Q_PROPERTY(double replyTargetId READ replyTargetNumber NOTIFY changed)
    Q_PROPERTY(QString replyTargetAuthor READ replyTargetAuthor NOTIFY changed)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    Q_PROPERTY(bool spoilerChecked READ spoilerChecked WRITE setSpoilerChecked NOTIFY composerChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY composerChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // Whether a composer's field holds the keyboard focus (the view tells).
    Q_PROPERTY(bool composerFocused READ composerFocused WRITE setComposerFocused NOTIFY composerChanged)

public:
    static constexpr int kPageSize = 10;
    static constexpr int kReloadLimitMax = 50;

    explicit AnimeCommentsSheetState(QObject* parent = nullptr);
    ~AnimeCommentsSheetState() override;

    void classBegin() override {}
    void componentComplete() override;

    qint64 postId() const { return postId_; }
    void setPostId(qint64 postId);
    double postIdNumber() const { return double(postId_); }
    void setPostIdNumber(double postId) { setPostId(qint64(postId)); }
    QVariant initialCommentCount() const;
    void setInitialCommentCount(const QVariant& count);
    int composerFocusRequest() const { return composerFocusRequest_; }
    void setComposerFocusRequest(int request);
    QQuickItem* context() const { return context_; }
    void setContext(QQuickItem* context);

    QString headerTitle() const;
    QString listState() const;
    QVariantList rows() const;
    int rowCount() const { return int(_comments.size()); }
    int rowsBuildCount() const { return _rowsBuilt; }
    bool hasMore() const { return _hasMore; }
    bool loadingMore() const { return _loadingMore; }
    bool loadingInitial() const { return _loadingInitial; }
    bool anyThreadExpanded() const { return _anyThreadExpanded(); }
    bool replyTargetSet() const { return _replyTargetId.has_value(); }
    qint64 offset() const { return _offset; }
    std::optional<bool> online() const { return _online; }
    const QList<AnimeComment>& comments() const { return _comments; }
    const AnimeComment* findComment(qint64 id) const;

    // The view's actions.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void openReplies(qint64 commentId);
    Q_INVOKABLE void loadMoreReplies(qint64 commentId);
    // Closes only this comment's branch; the branches under it keep their state.
    Q_INVOKABLE void closeBranch(qint64 commentId);
    Q_INVOKABLE void collapseAllThreads();
    Q_INVOKABLE void revealSpoiler(qint64 commentId);
    Q_INVOKABLE void toggleExpandedText(qint64 commentId);
    Q_INVOKABLE void submitComment();
    Q_INVOKABLE void voteComment(qint64 commentId, int direction);
    Q_INVOKABLE void startReply(qint64 commentId);
    Q_INVOKABLE void cancelReply();
    Q_INVOKABLE void editComment(qint64 commentId);
    Q_INVOKABLE void deleteComment(qint64 commentId);
    Q_INVOKABLE void reportComment(qint64 commentId);
    Q_INVOKABLE QVariantList commentMenuItems(qint64 commentId) const;
    Q_INVOKABLE void onCommentMenuSelected(qint64 commentId, const QString& value);
    Q_INVOKABLE void openAuthorProfile(qint64 commentId);
    Q_INVOKABLE void showCommentRules();
    // A tap into a composer's field (-1: the root composer) and outside it.
    Q_INVOKABLE void composerTapped(double replyTargetId);
    Q_INVOKABLE void dismissKeyboard();
    Q_INVOKABLE void onWindowMetricsChanged();

    // The write flows; each completes when its flow has ended.
    Task<void> _submitComment();
    Task<void> _voteComment(qint64 commentId, int direction);
    Task<void> _editComment(qint64 commentId);
    Task<void> _deleteComment(qint64 commentId);
    Task<void> _reportComment(qint64 commentId);
    void _startReply(qint64 commentId);
    void _cancelReply();
    void _scheduleRootComposerFocus();
    void _focusRootComposer();
    void _scrollToComment(qint64 id);
    AnimeComment _buildOwnComment(qint64 id, int depth, bool spoiler, qint64 parentId, const QString& text);
    std::optional<AnimeComment> _commentFromWriteResult(const AnimeCommentWriteResult& result, qint64 id, int depth,
                                                        qint64 parentId);

    // Following the on-screen keyboard.
    void _onKeyboardOpened(std::optional<qint64> target);
    void _onKeyboardClosed();
    void _scheduleKeyboardScroll(bool restart = false);
    bool keyboardOpen() const { return _keyboardOpen; }
    bool keyboardScrolled() const { return _keyboardScrolled; }
    quint64 keyboardGeneration() const { return _keyboardGeneration; }

    std::optional<qint64> replyTarget() const { return _replyTargetId; }
    double replyTargetNumber() const { return _replyTargetId ? double(*_replyTargetId) : -1; }
    QString replyTargetAuthor() const { return _replyTargetAuthor.value_or(QString()); }
    QString composerText() const { return _composerText; }
    void setComposerText(const QString& text);
    bool spoilerChecked() const { return _spoilerChecked; }
    void setSpoilerChecked(bool checked);
    bool sending() const { return _sending; }
    bool signedIn() const;
    bool composerFocused() const { return _composerFocused; }
    void setComposerFocused(bool focused);
    std::optional<qint64> commentCount() const { return _commentCount; }
    bool isBusy(qint64 commentId) const { return _busyCommentIds.contains(commentId); }
    bool isVoting(qint64 commentId) const { return _votesInFlight.contains(commentId); }

    // The loads; each completes when its reply is applied or dropped.
    Task<void> _loadComments(bool reset = false);
    Task<void> _loadReplies(qint64 commentId, bool reset = false);
    Task<void> _reloadComments();
    Task<void> _loadAuthorDecor(qint64 userId);

    // The merges of loaded pages into the tree, and the own-comment overlay.
    void _mergeTopLevelPage(QList<AnimeComment> page, bool reset);
    void _mergeReplyPage(AnimeComment& parent, QList<AnimeComment> page, bool reset, qint64 start);
    void _applyOwnOverride(AnimeComment& comment, bool dropWhenSame);
    // Keeps a comment the user wrote or edited (the write flows call it).
    void rememberOwnComment(const AnimeComment& record);
    bool hasOwnComment(qint64 id) const;

    void onConnectivityChanged();

    std::optional<CommentAuthorDecor> authorDecor(qint64 userId) const;

signals:
    void postIdChanged();
    void changed();
    void composerTextChanged();
    // The composer's own state: no rebuild of the rows, so its field keeps
    // the focus while the user types.
    void composerChanged();
    // The composer of `target` (-1: the root one) should take the focus.
    void composerFocusWanted(double target);
    // Scroll the comment's tile into view: its top at 18 % of the viewport.
    void scrollToCommentRequested(double commentId);
    // Scroll the composer of `target` (-1: root) to just above the keyboard.
    void composerScrollRequested(double target);

private:
    AnimeComment _parseComment(const Json& map, int depth);
    QList<AnimeComment> _readItems(const Json& result, int depth);
    bool _anyThreadExpanded() const;
    void _collapseThread(AnimeComment& comment);
    AnimeComment* _find(qint64 id);
    OwnCommentOverride* _own(qint64 id);
    void _notify(const QString& text);
    // What a row shows changed: the rows are made again at their next read.
    void _rebuild() {
        _rowsValue.reset();
        emit changed();
    }
    QVariantMap _rowOf(const AnimeComment& comment, const QString& answersTo) const;
    mutable int _rowsBuilt = 0;
    // The rows as of the last rebuild; the count, the focus request and the
    // context tell `changed` too, and the list took them all anew each time.
    mutable std::optional<QVariantList> _rowsValue;
    void _rememberOwnComment(const AnimeComment& record) { rememberOwnComment(record); }
    qint64 _shownCount() const;
    void _settleKeyboard(quint64 generation, std::optional<qint64> target);
    void _scrollFocusedCommentIntoView(quint64 generation, std::optional<qint64> target);
    void _afterNextFrame(std::function<void()> work);
    void _followWindowMetrics();

    qint64 postId_ = 0;
    std::optional<qint64> initialCommentCount_;
    int composerFocusRequest_ = 0;
    QPointer<QQuickItem> context_;
    QPointer<QQuickWindow> metricsWindow_;
    bool started_ = false;
    bool retained_ = false;
    // Loads of another post (or of a closed sheet) are dropped.
    quint64 generation_ = 0;

    QList<AnimeComment> _comments;
    std::vector<std::pair<qint64, OwnCommentOverride>> _ownComments;
    bool _loadingInitial = false;
    bool _loadingMore = false;
    bool _hasMore = true;
    qint64 _offset = 0;
    QSet<qint64> _expandedTexts;
    QSet<qint64> _revealedSpoilers;
    std::optional<qint64> _replyTargetId;
    std::optional<QString> _replyTargetAuthor;
    std::optional<qint64> _commentCount;
    QHash<qint64, std::optional<QString>> _authorFrameKeys;
    QHash<qint64, std::optional<QString>> _authorAvatarDecorKeys;
    QHash<qint64, std::optional<RankLevel>> _authorRanks;
    QSet<qint64> _authorLookupsInFlight;
    std::optional<bool> _online;

    QString _composerText;
    bool _spoilerChecked = false;
    bool _sending = false;
    bool _composerFocused = false;
    bool _composerFocusScheduled = false;
    QSet<qint64> _votesInFlight;
    QSet<qint64> _busyCommentIds;
    // Stand-in ids of comments written here, older than the real ones.
    qint64 _lastTemporaryId = 0;

    bool _keyboardOpen = false;
    bool _keyboardScrolled = false;
    quint64 _keyboardGeneration = 0;
    std::optional<qint64> _keyboardTarget;
    double _lastKeyboardInset = 0;
    OneShotTimer _keyboardScrollTimer;
};

}  // namespace quorvinel
