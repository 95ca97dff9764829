#pragma once

// The quiz runner: starts or resumes an attempt, shows the current question
// with its countdown, sends the answers, and shows the outcome in the
// leaderboard sheet once per opening. The server decides everything; the
// runner shows the state each call returns. Closing hands the latest state back.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/posts/user_post.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>
#include <tuple>

namespace quorvinel {

struct QuizRunnerServices {
    std::function<qint64()> signedInUserId;
    std::function<Task<UserPostQuiz>(qint64 userId, qint64 postId)> start;
    std::function<Task<UserPostQuiz>(qint64 userId, qint64 postId, qint64 attemptId, QList<qint64> ids)> answer;
    std::function<Task<UserPostQuiz>(qint64 userId, qint64 postId)> state;
    std::function<Task<void>(QQuickItem* view, UserPostQuiz quiz, QString subtitle, QString title)> showLeaderboard;
    std::function<void(QQuickItem* view, QString text)> showToast;  // untranslated

    static QuizRunnerServices& instance();
    static void resetForTesting();
};

class UserPostQuizRunnerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double postId READ postIdValue WRITE setPostIdValue NOTIFY changed)
    // A UserPostQuiz from the opener.
    Q_PROPERTY(QVariant quiz READ quizValue WRITE setQuizValue NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY changed)
    // { title, current, total, segments, multiple, options: [{id, text, selected}], nextLabel, canAnswer }
    Q_PROPERTY(QVariantMap question READ questionMap NOTIFY changed)
    Q_PROPERTY(QString countdown READ countdown NOTIFY changed)
    Q_PROPERTY(QString errorsPill READ errorsPill NOTIFY changed)
    // { passed, title, detail, chips: [texts], primaryLabel, canStart }
    Q_PROPERTY(QVariantMap status READ statusMap NOTIFY changed)

public:
    explicit UserPostQuizRunnerState(QObject* parent = nullptr);
    ~UserPostQuizRunnerState() override;

    void classBegin() override {}
    void componentComplete() override;

    // Sets the post and the initial quiz, then starts (tests call this).
    void open(qint64 postId, UserPostQuiz quiz);

    qint64 postId() const { return postId_; }
    double postIdValue() const { return double(postId_); }
    void setPostIdValue(double id);
    const UserPostQuiz& quiz() const { return quiz_; }
    QVariant quizValue() const;
    void setQuizValue(const QVariant& quiz);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool starting() const { return starting_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    bool submitting() const { return submitting_; }
    bool hasQuestion() const { return quiz_.currentQuestion.has_value(); }
    bool resultShown() const { return resultShown_; }
    const QList<qint64>& selectedOptionIds() const { return selected_; }
    std::optional<std::chrono::milliseconds> remaining() const { return remaining_; }
    QVariantMap questionMap() const;
    QString countdown() const;
    QString errorsPill() const;
    QVariantMap statusMap() const;

    Q_INVOKABLE void retry();
    Q_INVOKABLE void playAgain();
    Q_INVOKABLE void chooseOption(double optionId);
    Q_INVOKABLE void answer();
    Q_INVOKABLE void openRating();
    // The back arrow and the system back.
    Q_INVOKABLE void close();

    Task<void> _start();
    Task<void> _answer();

signals:
    void changed();
    // Once, with the UserPostQuiz held at that moment.
    void finished(const QVariant& quiz);

private:
    qint64 me() const;
    void _apply(const UserPostQuiz& next);
    void _restartTimer();
    void _tick();
    void _toast(const QString& text);

    qint64 postId_ = 0;
    UserPostQuiz quiz_;
    QPointer<QQuickItem> view_;
    bool opened_ = false;
    bool closed_ = false;
    bool starting_ = true;
    std::optional<QString> errorText_;
    bool submitting_ = false;
    bool resultShown_ = false;
    bool sawActiveAttempt_ = false;
    QList<qint64> selected_;
    PeriodicTimer timer_;
    std::optional<std::chrono::milliseconds> remaining_;
    // The state whose time-out was reloaded: a clock ahead of the server's
    // gets the same state back, which is not reloaded again.
    std::optional<std::tuple<qint64, qint64, qint64>> reloadedTimeout_;
};

}  // namespace quorvinel
