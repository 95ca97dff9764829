#pragma once

// The page of one user post: the post with its actions (reactions, report,
// edit, delete), its comments in threads of one level and the comment box.
// It hands the opener its result when it closes: deleted, the changed post,
// or nothing. A reply that arrives after the page went is dropped.

#include "core/async/task.h"
#include "core/users/paged_result.h"
#include "core/posts/user_post.h"
#include "social/feed/user_posts_feed_services.h"
#include "social/post/post_comment_rules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

struct UserPostReportChoice {
    QString reason;
    QString note;
};

// What the page calls outside itself, which tests replace.
struct UserPostScreenServices {
    std::function<qint64()> signedInUserId;
    std::function<Task<UserPost>(qint64 userId, qint64 postId)> getUserPostDetails;
    std::function<Task<PagedResult<UserPostComment>>(qint64 userId, qint64 postId)> getUserPostComments;
    std::function<Task<UserPostCommentResult>(qint64 userId, qint64 postId, qint64 parentId, QString text)> addComment;
    std::function<Task<UserPostCommentResult>(qint64 userId, qint64 commentId, QString text)> updateComment;
    std::function<Task<std::optional<UserPost>>(qint64 userId, qint64 commentId)> deleteComment;
    std::function<Task<void>(qint64 userId, qint64 postId, qint64 commentId, QString reason, QString note)> report;
    std::function<Task<void>(qint64 userId, qint64 postId)> deletePost;
    std::function<Task<UserPost>(qint64 userId, qint64 postId, QString reaction)> setReaction;
    std::function<Task<void>()> refreshDecorCatalog;
    // Dialogs over `view`: a yes/no question, the report dialog, the edit box.
    std::function<Task<bool>(QQuickItem* view, QString title, QString text)> confirm;
    std::function<Task<std::optional<UserPostReportChoice>>(QQuickItem* view, bool forComment)> askReport;
    std::function<Task<std::optional<QString>>(QQuickItem* view, QString text)> askCommentText;
    // The post editor (its area fills it in); none: nothing opens.
    std::function<Task<std::optional<UserPost>>(QQuickItem* view, UserPost post)> openEditor;
    std::function<void(QQuickItem* view, QString tag)> openHashtag;
    std::function<void(QQuickItem* view, QStringList urls, int index)> openImageViewer;
    std::function<void(QQuickItem* view, QString text)> showToast;
    // Polls and quizzes.
    std::function<Task<UserPost>(qint64 userId, qint64 postId, QList<qint64> optionIds)> votePoll;
    std::function<Task<UserPostQuiz>(qint64 userId, qint64 postId)> getQuizState;
    // The quiz runner page; completes with the quiz it closed with.
    std::function<Task<std::optional<UserPostQuiz>>(QQuickItem* view, qint64 postId, UserPostQuiz quiz)> openQuizRunner;
    std::function<Task<void>(QQuickItem* view, UserPostQuiz quiz, QString subtitle, QString title)> showLeaderboard;

    static UserPostScreenServices& instance();
    static void resetForTesting();
};

class UserPostScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A UserPost from the opener.
    Q_PROPERTY(QVariant post READ postValue WRITE setPostValue NOTIFY changed)
    Q_PROPERTY(bool focusComments READ focusComments WRITE setFocusComments NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card NOTIFY changed)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool reloadingPost READ reloadingPost NOTIFY changed)
    Q_PROPERTY(bool deletingPost READ deletingPost NOTIFY changed)
    Q_PROPERTY(bool canReport READ canReport NOTIFY changed)
    Q_PROPERTY(bool canEditPost READ canEditPost NOTIFY changed)
    Q_PROPERTY(bool canDeletePost READ canDeletePost NOTIFY changed)
    Q_PROPERTY(QString commentsHeader READ commentsHeader NOTIFY changed)
    Q_PROPERTY(bool loadingComments READ loadingComments NOTIFY changed)
    Q_PROPERTY(bool sendingComment READ sendingComment NOTIFY changed)
    Q_PROPERTY(QString commentsError READ commentsErrorText NOTIFY changed)
    // [{ comment map, replies: [maps] }]
    Q_PROPERTY(QVariantList threads READ threadRows NOTIFY changed)
    Q_PROPERTY(QString replyBanner READ replyBanner NOTIFY changed)
    Q_PROPERTY(QString composerHint READ composerHint NOTIFY changed)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    // The poll card: { question, chips, options: [tile maps], showButton, buttonLabel, lockedText,
    // totalLabel, verdict, verdictOk, busy }; empty without a showable poll.
    Q_PROPERTY(QVariantMap pollCard READ pollCard NOTIFY changed)
    // The quiz card; empty when no enabled quiz is shown.
    Q_PROPERTY(QVariantMap quizCard READ quizCard NOTIFY changed)
    Q_PROPERTY(bool pollVoteBusy READ pollVoteBusy NOTIFY changed)
    // Bumped with every change, so layout passes that call in rerun.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit UserPostScreenState(QObject* parent = nullptr);
    ~UserPostScreenState() override;

    void classBegin() override {}
    void componentComplete() override;

    const UserPost& post() const { return post_; }
    QVariant postValue() const;
    void setPostValue(const QVariant& post);
    void setPost(const UserPost& post);
    bool focusComments() const { return focusComments_; }
    void setFocusComments(bool focus);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    QVariantMap card() const;
    QString pageTitle() const;
    bool signedIn() const { return me() > 0; }
    bool reloadingPost() const { return reloadingPost_; }
    bool deletingPost() const { return deletingPost_; }
    bool postChanged() const { return postChanged_; }
    bool canReport() const { return canReportUserPost(post_); }
    bool canEditPost() const { return post_.isOwn && post_.canEdit; }
    bool canDeletePost() const { return post_.isOwn; }
    QString commentsHeader() const;
    bool loadingComments() const { return loadingComments_; }
    bool sendingComment() const { return sendingComment_; }
    std::optional<QString> commentsError() const { return commentsError_; }
    QString commentsErrorText() const { return commentsError_.value_or(QString()); }
    const QList<UserPostComment>& comments() const { return comments_; }
    QVariantList threadRows() const;
    const std::optional<UserPostComment>& replyTo() const { return replyTo_; }
    QString replyBanner() const;
    QString composerHint() const;
    QString composerText() const { return composerText_; }
    void setComposerText(const QString& text);
    bool commentBusy(qint64 id) const { return commentsBusy_.contains(id); }
    std::optional<UserPostQuiz> quizState() const { return quizState_; }
    const QList<qint64>& selectedPollOptionIds() const { return selectedPollOptionIds_; }
    bool pollVoteBusy() const { return pollVoteBusy_; }
    QVariantMap pollCard() const;
    QVariantMap quizCard() const;
    // The quiz the card shows: the page's state, else the post's.
    std::optional<UserPostQuiz> shownQuiz() const;

    // The view's actions.
    Q_INVOKABLE void react(const QString& reaction);
    Q_INVOKABLE void reportPost();
    Q_INVOKABLE void reportComment(double commentId);
    Q_INVOKABLE void deletePost();
    Q_INVOKABLE void editPost();
    Q_INVOKABLE void refresh();
    // The comments alone again (the load error's retry).
    Q_INVOKABLE void reloadComments();
    Q_INVOKABLE void submitComment();
    Q_INVOKABLE void startReply(double commentId);
    Q_INVOKABLE void clearReply();
    Q_INVOKABLE void editComment(double commentId);
    Q_INVOKABLE void deleteComment(double commentId);
    Q_INVOKABLE void openHashtag(const QString& tag);
    // The picture viewer at a tapped tile.
    Q_INVOKABLE void openImageViewer(int index);
    // The post card's arrangement for a content width and the window's size.
    Q_INVOKABLE QVariantMap contentLayout(double width, double windowWidth, double windowHeight) const;
    Q_INVOKABLE bool actionBarStacked(double width) const;
    int revision() const { return revision_; }
    // The back arrow and the system back: closes once.
    Q_INVOKABLE void closeWithResult();
    Q_INVOKABLE void togglePollOption(double optionId);
    Q_INVOKABLE void submitPollVote();
    Q_INVOKABLE void openQuizRunner();
    Q_INVOKABLE void openQuizLeaderboard();

    Task<void> _submitPollVote();
    Task<void> _openQuizRunner();
    Task<void> _loadQuizState();
    // The quiz state from the server into `_quizState`; fails as the call does.
    Task<void> _fetchQuizState(qint64 userId);
    Task<void> _openQuizLeaderboard();

    Task<void> _reloadPost();
    Task<void> _loadComments();
    Task<void> _report(std::optional<qint64> commentId);
    Task<void> _setReaction(QString reaction);
    Task<void> _deletePost();
    Task<void> _editPost();
    Task<void> _submitComment();
    Task<void> _editComment(qint64 commentId);
    Task<void> _deleteComment(qint64 commentId);

signals:
    void changed();
    void composerTextChanged();
    void commentFocusRequested();
    // Once: deleted, or the changed post (a UserPost, or undefined).
    void finished(bool deleted, const QVariant& changedPost);

private:
    qint64 me() const;
    void _replacePost(const UserPost& post, bool syncPoll = true);
    void _syncPollSelection();
    void _finish(bool deleted);
    void _toast(const QString& text);
    const UserPostComment* _findComment(qint64 id) const;

    UserPost post_;
    bool focusComments_ = false;
    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool finished_ = false;

    bool reloadingPost_ = false;
    bool deletingPost_ = false;
    bool askingDelete_ = false;
    bool postChanged_ = false;
    std::optional<UserPostQuiz> quizState_;
    QList<qint64> selectedPollOptionIds_;
    bool pollVoteBusy_ = false;

    QString composerText_;
    bool loadingComments_ = true;
    bool sendingComment_ = false;
    std::optional<QString> commentsError_;
    std::optional<UserPostComment> replyTo_;
    QList<UserPostComment> comments_;
    // Comments with an edit or a delete on its way.
    QSet<qint64> commentsBusy_;
    int revision_ = 0;
};

}  // namespace quorvinel


