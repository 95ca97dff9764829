#pragma once

// The post editor: title, text, hashtags, who sees the post, up to three
// pictures and a poll or a quiz, checked and sent as a new post or as the
// changes of an edited one. A new post first loads the weekly quota. The
// page closes with the post the server returned; a failure keeps the input.

#include "core/async/task.h"
#include "core/posts/user_post.h"
#include "social/post/post_editor_rules.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// What the editor sends: a new post when `postId` is 0, else the changes.
struct UserPostSubmission {
    qint64 userId = 0;
    qint64 postId = 0;
    QString title, text, visibility;
    QStringList hashtags;
    Json attachments = Json::array();
    std::optional<Json> poll, quiz;
    bool replaceMedia = false, clearPoll = false, clearQuiz = false;
};

class UserPostEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A UserPost to edit; unset for a new post. Read once, when the page starts.
    Q_PROPERTY(QVariant post WRITE setPostValue READ postValue NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString quotaError READ quotaError NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool submitEnabled READ submitEnabled NOTIFY changed)
    Q_PROPERTY(QString quotaHeading READ quotaHeading NOTIFY changed)
    Q_PROPERTY(QString quotaBody READ quotaBody NOTIFY changed)
    Q_PROPERTY(QString quotaFooter READ quotaFooter NOTIFY changed)
    Q_PROPERTY(bool quotaAllowed READ quotaAllowed NOTIFY changed)
    Q_PROPERTY(QString editBanner READ editBanner NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textsChanged)
    Q_PROPERTY(QString hashtagText READ hashtagText WRITE setHashtagText NOTIFY textsChanged)
    Q_PROPERTY(QString pollQuestion READ pollQuestion WRITE setPollQuestion NOTIFY textsChanged)
    Q_PROPERTY(QString visibility READ visibility WRITE setVisibility NOTIFY changed)
    // [{ source (data address) }]
    Q_PROPERTY(QVariantList pickedImages READ pickedImageRows NOTIFY changed)
    Q_PROPERTY(bool showsCurrentMedia READ showsCurrentMedia NOTIFY changed)
    Q_PROPERTY(QStringList currentMedia READ currentMedia NOTIFY changed)
    // The builder section.
    Q_PROPERTY(bool extrasEnabled READ pollOrQuiz WRITE setExtrasEnabled NOTIFY changed)
    Q_PROPERTY(bool quizMode READ quizMode WRITE setQuizMode NOTIFY changed)
    Q_PROPERTY(bool pollMultiple READ multiple WRITE setPollMultiple NOTIFY changed)
    Q_PROPERTY(bool pollAllowChangeVote READ allowChangeVote WRITE setPollAllowChangeVote NOTIFY changed)
    Q_PROPERTY(bool pollRandomOrder READ randomOrder WRITE setPollRandomOrder NOTIFY changed)
    Q_PROPERTY(QString deadlineLabel READ deadlineLabel NOTIFY changed)
    Q_PROPERTY(bool hasDeadline READ hasDeadline NOTIFY changed)
    Q_PROPERTY(int quizTimerSeconds READ quizSecondsPerQuestion WRITE setQuizTimerSeconds NOTIFY changed)
    Q_PROPERTY(int quizMaxAttempts READ quizAttempts WRITE setQuizMaxAttempts NOTIFY changed)
    // Rows change only when one is added or removed, so a field keeps its focus while typing.
    // [{ id, text }]
    Q_PROPERTY(QVariantList pollOptionRows READ pollOptionRows NOTIFY rowsChanged)
    // [{ text, answers: [{ text, correct }] }]
    Q_PROPERTY(QVariantList questionRows READ questionRows NOTIFY rowsChanged)

public:
    static constexpr int kDefaultQuizSeconds = 15;
    static constexpr int kDefaultQuizAttempts = 3;
    static constexpr int kMaxImages = 3;
    static constexpr int kMaxPollOptions = 12;
    static constexpr int kMaxQuestions = 20;
    static constexpr int kMaxAnswers = 8;

    explicit UserPostEditorState(QObject* parent = nullptr);

    // What the editor calls outside itself; tests replace them.
    std::function<qint64()> signedInUserId;
    std::function<Task<UserPostQuota>()> quotaLoader;
    std::function<Task<UserPost>(UserPostSubmission)> send;
    std::function<Task<QList<PickedPostImage>>(QQuickItem* view, int limit)> pickFiles;
    std::function<void(QString text)> toast;  // untranslated text

    // The page's start; `edited` is the post being edited, none for a new one.
    void start(std::optional<UserPost> edited = std::nullopt);
    Task<void> loadQuota();
    Task<void> _pickImages();
    Task<void> _submit();

    void setPostValue(const QVariant& post);
    QVariant postValue() const;
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    void setTitle(const QString& text);
    void setText(const QString& text);
    void setHashtagText(const QString& text);
    void setPollQuestion(const QString& text);
    void setVisibility(const QString& visibility);
    // The hashtag field's listener: the tidy form replaces the text.
    void parseHashtagInput();

    bool isEdit() const { return edited_.has_value(); }
    bool loading() const { return loading_; }
    QString quotaError() const { return quotaError_.value_or(QString()); }
    bool submitting() const { return submitting_; }
    bool submitEnabled() const;
    QString quotaHeading() const;
    QString quotaBody() const;
    QString quotaFooter() const;
    bool quotaAllowed() const { return quota_ && quota_->allowed; }
    QString editBanner() const;
    QString visibility() const { return visibility_; }
    QString title() const { return title_; }
    QString text() const { return text_; }
    QString hashtagText() const { return hashtagText_; }
    const QList<PickedPostImage>& pickedImages() const { return pickedImages_; }
    QVariantList pickedImageRows() const;
    bool showsCurrentMedia() const;
    QStringList currentMedia() const;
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
    bool hasDeadline() const { return hasDeadline_ && closesAt_.has_value(); }
    std::optional<QDateTime> closesAt() const { return closesAt_; }
    QString deadlineLabel() const;
    const std::optional<UserPostQuota>& quota() const { return quota_; }
    QVariantList pollOptionRows() const;
    QVariantList questionRows() const;

    void setExtrasEnabled(bool on);
    void setQuizMode(bool on);
    void setPollMultiple(bool on);
    void setPollAllowChangeVote(bool on);
    void setPollRandomOrder(bool on);
    // An empty pick (0 from the view) falls back to the default.
    void setQuizTimerSeconds(int seconds);
    void setQuizMaxAttempts(int attempts);

    // The page's start for a new post.
    Q_INVOKABLE void startNew() { start(std::nullopt); }
    Q_INVOKABLE void retryQuota();
    Q_INVOKABLE void pickImages();
    Q_INVOKABLE void removePickedImage(int index);
    Q_INVOKABLE void dropCurrentMedia();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void setPollOptionText(int index, const QString& text);
    Q_INVOKABLE void addPollOption();
    Q_INVOKABLE void removePollOption(int index);
    Q_INVOKABLE void addQuestion();
    Q_INVOKABLE void removeQuestion(int index);
    Q_INVOKABLE void setQuestionText(int index, const QString& text);
    Q_INVOKABLE void addAnswer(int question);
    Q_INVOKABLE void removeAnswer(int question, int answer);
    Q_INVOKABLE void setAnswerText(int question, int answer, const QString& text);
    Q_INVOKABLE void setAnswerCorrect(int question, int answer, bool correct);
    // The deadline picker: its start, its last date, and the picked moment.
    Q_INVOKABLE QDateTime deadlinePickerStart() const;
    Q_INVOKABLE QDate deadlineLastDate() const;
    Q_INVOKABLE void setDeadline(const QDate& date, int hour, int minute);
    Q_INVOKABLE void clearDeadline();
    Q_INVOKABLE int previewColumns(double width) const;
    Q_INVOKABLE double previewTileWidth(double width) const;

signals:
    void changed();
    void textsChanged();
    void rowsChanged();
    // Once, with the created or updated UserPost.
    void finished(const QVariant& post);

private:
    qint64 me() const;
    void _toast(const QString& text);

    bool started_ = false;
    std::optional<UserPost> edited_;
    QPointer<QQuickItem> view_;
    bool loading_ = true;
    bool submitting_ = false;
    bool finished_ = false;
    std::optional<QString> quotaError_;
    QString visibility_ = QStringLiteral("friends");
    QString title_;
    QString text_;
    QString hashtagText_;
    QList<PickedPostImage> pickedImages_;
    bool removeCurrentMedia_ = false;
    bool pollOrQuiz_ = false;
    bool quizMode_ = false;
    int quizSeconds_ = kDefaultQuizSeconds;
    int quizAttempts_ = kDefaultQuizAttempts;
    QList<EditableQuizQuestion> questions_;
    QList<EditablePollOption> pollOptions_;
    QString pollQuestion_;
    bool multiple_ = false;
    bool allowChangeVote_ = true;
    bool randomOrder_ = false;
    bool hasDeadline_ = false;
    std::optional<QDateTime> closesAt_;
    std::optional<UserPostQuota> quota_;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
