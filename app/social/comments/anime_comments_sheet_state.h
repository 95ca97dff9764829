#pragma once

// The comment section of one site post (a title or a news article): the
// loaded tree with its pages and threads, the user's own recent comments
// laid over what the server returns, and the authors' decorations. The view
// lays it out inside its host's scrolling area; it never scrolls by itself.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/json.h"
#include "core/users/rank_level.h"
#include "social/comments/anime_comment.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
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

// The calls the sheet makes, which tests replace.
struct AnimeCommentsSheetServices {
    std::function<Task<Json>(qint64 limit, qint64 start, qint64 parentId, qint64 postId)> getCommentsTree;
    std::function<Task<CommentAuthorDecor>(qint64 userId)> fetchAuthorDecor;
    std::function<Task<void>()> refreshDecorCatalog;
    // A 4 s notice over `context`.
    std::function<void(QQuickItem* context, const QString& text)> showNotice;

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
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool anyThreadExpanded READ anyThreadExpanded NOTIFY changed)
    Q_PROPERTY(bool replyTargetSet READ replyTargetSet NOTIFY changed)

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
    Q_INVOKABLE void collapseThread(qint64 commentId);
    Q_INVOKABLE void collapseAllThreads();
    Q_INVOKABLE void revealSpoiler(qint64 commentId);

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
    // The root composer should take the focus after the next frame.
    void rootComposerFocusRequested();

private:
    AnimeComment _parseComment(const Json& map, int depth);
    QList<AnimeComment> _readItems(const Json& result, int depth);
    bool _anyThreadExpanded() const;
    void _collapseThread(AnimeComment& comment);
    AnimeComment* _find(qint64 id);
    OwnCommentOverride* _own(qint64 id);
    void _notify(const QString& text);
    void _rebuild() { emit changed(); }
    QVariantMap _rowOf(const AnimeComment& comment, const QString& answersTo) const;
    void _appendVisibleReplies(const AnimeComment& comment, QVariantList& out) const;

    qint64 postId_ = 0;
    std::optional<qint64> initialCommentCount_;
    int composerFocusRequest_ = 0;
    QPointer<QQuickItem> context_;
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
};

}  // namespace quorvinel
