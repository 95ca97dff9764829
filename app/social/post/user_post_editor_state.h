#pragma once

// The post editor's start: the defaults, an edited post's fields and poll or
// quiz copied into editable rows, the hashtag field's tidying, and the weekly
// quota of a new post. The editor screen itself grows around this state.

#include "core/async/task.h"
#include "core/posts/user_post.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

struct EditablePollOption {
    qint64 id = 0;
    QString text;
    bool correct = false;
    bool operator==(const EditablePollOption&) const = default;
};

struct EditableQuizQuestion {
    QString text;
    bool multiple = false;
    QList<EditablePollOption> options;
    bool operator==(const EditableQuizQuestion&) const = default;
};

class UserPostEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString visibility READ visibility NOTIFY changed)
    Q_PROPERTY(QString hashtagText READ hashtagText WRITE setHashtagText NOTIFY changed)

public:
    static constexpr int kDefaultQuizSeconds = 15;
    static constexpr int kDefaultQuizAttempts = 3;

    explicit UserPostEditorState(QObject* parent = nullptr);

    // The weekly quota of the signed-in user (UserPostApi unless a test sets one).
    std::function<Task<UserPostQuota>()> quotaLoader;

    // initState; `edited` is the post being edited, none for a new one.
    void start(std::optional<UserPost> edited = std::nullopt);
    Task<void> loadQuota();

    void setHashtagText(const QString& text);
    // The hashtag field's listener: the tidy form replaces the text.
    void parseHashtagInput();

    bool loading() const { return loading_; }
    QString visibility() const { return visibility_; }
    QString title() const { return title_; }
    QString text() const { return text_; }
    QString hashtagText() const { return hashtagText_; }
    bool pollOrQuiz() const { return pollOrQuiz_; }
    bool quizMode() const { return quizMode_; }
    int quizSecondsPerQuestion() const { return quizSeconds_; }
    int quizAttempts() const { return quizAttempts_; }
    const QList<EditableQuizQuestion>& questions() const { return questions_; }
    const QList<EditablePollOption>& pollOptions() const { return pollOptions_; }
    QString pollQuestion() const { return pollQuestion_; }
    bool multiple() const { return multiple_; }
    bool allowChangeVote() const { return allowChangeVote_; }
    bool randomOrder() const { return randomOrder_; }
    std::optional<QDateTime> closesAt() const { return closesAt_; }
    const std::optional<UserPostQuota>& quota() const { return quota_; }

signals:
    void changed();

private:
    bool started_ = false;
    bool loading_ = true;
    QString visibility_ = QStringLiteral("friends");
    QString title_;
    QString text_;
    QString hashtagText_;
    bool pollOrQuiz_ = false;
    bool quizMode_ = false;
    int quizSeconds_ = kDefaultQuizSeconds;
    int quizAttempts_ = kDefaultQuizAttempts;
    QList<EditableQuizQuestion> questions_;
    QList<EditablePollOption> pollOptions_;
    QString pollQuestion_;
    bool multiple_ = false;
    bool allowChangeVote_ = false;
    bool randomOrder_ = false;
    std::optional<QDateTime> closesAt_;
    std::optional<UserPostQuota> quota_;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
