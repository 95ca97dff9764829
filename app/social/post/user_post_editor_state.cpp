#include "social/post/user_post_editor_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/posts/post_date_labels.h"
#include "core/posts/post_hashtags.h"
#include "core/posts/user_post_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "social/post/post_image_picker.h"

#include <algorithm>
#include <limits>

namespace quorvinel {

namespace {

int positiveOr(qint64 value, qint64 floor, int fallback) {
    return value >= floor ? int(std::min<qint64>(value, std::numeric_limits<int>::max())) : fallback;
}

Task<UserPost> sendWithApi(UserPostSubmission s) {
    if (s.postId > 0)
        return UserPostApi::updateUserPost(s.userId, s.postId, s.title, s.text, s.visibility, s.replaceMedia,
                                           s.clearPoll, s.clearQuiz, s.hashtags, s.attachments, s.poll, s.quiz);
    return UserPostApi::createUserPost(s.userId, s.title, s.text, s.visibility, s.hashtags, s.attachments, s.poll,
                                       s.quiz);
}

}  // namespace

UserPostEditorState::UserPostEditorState(QObject* parent) : QObject(parent) {
    signedInUserId = [] { return UserSession::instance().currentUserId(); };
    quotaLoader = [] { return UserPostApi::getUserPostQuota(UserSession::instance().currentUserId()); };
    send = sendWithApi;
    pickFiles = [](QQuickItem* view, int limit) { return ImagePicker::instance().pick(view, limit); };
    toast = [this](QString text) { showTextToast(view_, text); };
}

qint64 UserPostEditorState::me() const { return signedInUserId ? signedInUserId() : 0; }

void UserPostEditorState::_toast(const QString& text) {
    if (toast) toast(text);
}

void UserPostEditorState::setPostValue(const QVariant& post) {
    if (started_) return;
    if (post.canConvert<UserPost>()) start(post.value<UserPost>());
}

QVariant UserPostEditorState::postValue() const { return edited_ ? QVariant::fromValue(*edited_) : QVariant(); }

void UserPostEditorState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit changed();
}

void UserPostEditorState::start(std::optional<UserPost> edited) {
    if (started_) return;
    started_ = true;
    edited_ = edited;
    if (edited) {
        title_ = edited->title;
        text_ = edited->text;
        QStringList tags;
        for (const QString& tag : edited->hashtags) tags << QStringLiteral("#") + tag;
        hashtagText_ = tags.join(u' ');
        visibility_ = edited->visibility;
        if (edited->quiz && !edited->quiz->questions.isEmpty()) {
            pollOrQuiz_ = true;
            quizMode_ = true;
            quizSeconds_ = positiveOr(edited->quiz->timerSecondsPerQuestion, 1, kDefaultQuizSeconds);
            quizAttempts_ = positiveOr(edited->quiz->maxAttempts, 1, kDefaultQuizAttempts);
            for (const UserPostQuizQuestion& q : edited->quiz->questions) {
                EditableQuizQuestion row{q.text, q.multiple, {}};
                for (const UserPostQuizOption& o : q.options) row.options.append({o.id, o.text, o.isCorrect});
                questions_.append(row);
            }
        } else if (edited->poll) {
            const UserPostPoll& poll = *edited->poll;
            pollOrQuiz_ = true;
            pollQuestion_ = poll.question;
            multiple_ = poll.multiple;
            allowChangeVote_ = poll.allowChangeVote;
            randomOrder_ = poll.randomOrder;
            quizMode_ = poll.quizMode;
            hasDeadline_ = poll.closesAt.has_value();
            closesAt_ = poll.closesAt;
            for (const UserPostPollOption& o : poll.options) pollOptions_.append({o.id, o.text, o.isCorrect});
        }
    }
    parseHashtagInput();
    if (questions_.isEmpty() && quizMode_) questions_.append(EditableQuizQuestion::blank());
    if (pollOptions_.isEmpty()) pollOptions_ = {EditablePollOption{}, EditablePollOption{}};
    if (edited) {
        loading_ = false;
    } else {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->loadQuota();
        });
    }
    emit changed();
    emit textsChanged();
    emit rowsChanged();
}

Task<void> UserPostEditorState::loadQuota() {
    QPointer<UserPostEditorState> self(this);
    const quint64 gen = ++generation_;
    if (me() <= 0) {
        loading_ = false;
        quotaError_ = translateText(QStringLiteral("Требуется авторизация"));
        emit changed();
        co_return;
    }
    loading_ = true;
    quotaError_.reset();
    emit changed();
    try {
        UserPostQuota quota = co_await quotaLoader();
        if (!self || gen != self->generation_) co_return;
        self->quota_ = std::move(quota);
        self->quotaError_.reset();
    } catch (const std::exception& e) {
        if (!self || gen != self->generation_) co_return;
        self->quotaError_ = apiErrorMessage(e, QStringLiteral("получить лимит постов"));
    }
    self->loading_ = false;
    emit self->changed();
}

void UserPostEditorState::retryQuota() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadQuota();
    });
}

// --- fields ------------------------------------------------------------------

void UserPostEditorState::setTitle(const QString& text) {
    if (submitting_ || text == title_) return;
    title_ = text;
    emit textsChanged();
}

void UserPostEditorState::setText(const QString& text) {
    if (submitting_ || text == text_) return;
    text_ = text;
    emit textsChanged();
}

void UserPostEditorState::setHashtagText(const QString& text) {
    if (submitting_ || text == hashtagText_) return;
    hashtagText_ = text;
    if (started_) parseHashtagInput();
    emit textsChanged();
}

void UserPostEditorState::parseHashtagInput() {
    if (const std::optional<QString> tidy = quorvinel::parseHashtagInput(hashtagText_)) hashtagText_ = *tidy;
}

void UserPostEditorState::setPollQuestion(const QString& text) {
    if (submitting_ || text == pollQuestion_) return;
    pollQuestion_ = text;
    emit textsChanged();
}

void UserPostEditorState::setVisibility(const QString& visibility) {
    if (submitting_ || visibility == visibility_) return;
    if (visibility != u"friends" && visibility != u"public" && visibility != u"private") return;
    visibility_ = visibility;
    emit changed();
}

// --- what the page shows -----------------------------------------------------

bool UserPostEditorState::submitEnabled() const {
    if (submitting_) return false;
    if (edited_) return true;
    return !loading_ && quota_ && quotaPermitsPost(*quota_);
}

QString UserPostEditorState::quotaHeading() const {
    const QString label = quota_ ? quota_->statusLabel.trimmed() : QString();
    return label.isEmpty() ? translateText(QStringLiteral("Публикация постов")) : translateText(label);
}

QString UserPostEditorState::quotaBody() const { return quota_ ? quotaBannerBody(*quota_) : QString(); }

QString UserPostEditorState::quotaFooter() const {
    if (!quota_ || !quota_->weekEndsAt) return {};
    return translateTextWith(QStringLiteral("Обновление лимита: {date}"),
                             {{QStringLiteral("date"), formatFeedDateLabel(quota_->weekEndsAt)}});
}

QString UserPostEditorState::editBanner() const {
    if (!edited_) return {};
    if (!edited_->canEdit || !edited_->editUntilAt)
        return translateText(QStringLiteral("Редактирование доступно в течение суток после публикации"));
    return translateTextWith(QStringLiteral("Редактировать можно до {date}"),
                             {{QStringLiteral("date"), formatFeedDateLabel(edited_->editUntilAt)}});
}

QVariantList UserPostEditorState::pickedImageRows() const {
    QVariantList rows;
    for (const PickedPostImage& image : pickedImages_)
        rows << QVariantMap{{QStringLiteral("source"),
                             QStringLiteral("data:image/*;base64,") + QString::fromLatin1(image.bytes.toBase64())}};
    return rows;
}

bool UserPostEditorState::showsCurrentMedia() const {
    return edited_ && !edited_->media.isEmpty() && pickedImages_.isEmpty() && !removeCurrentMedia_;
}

QStringList UserPostEditorState::currentMedia() const {
    QStringList urls;
    if (edited_)
        for (const UserPostMedia& media : edited_->media) urls << media.previewUrl();
    return urls;
}

QString UserPostEditorState::deadlineLabel() const {
    if (!hasDeadline()) return translateText(QStringLiteral("Ограничение срока не задано"));
    return translateTextWith(QStringLiteral("Опрос закроется: {date}"),
                             {{QStringLiteral("date"), formatFeedDateLabel(closesAt_)}});
}

int UserPostEditorState::previewColumns(double width) const {
    return editorPreviewColumns(width, int(pickedImages_.size()));
}

double UserPostEditorState::previewTileWidth(double width) const {
    const int columns = previewColumns(width);
    return std::max(0.0, std::min(width, (width - 10.0 * (columns - 1)) / columns));
}

QDateTime UserPostEditorState::deadlinePickerStart() const {
    return pollDeadlineStart(closesAt_, clock::localNow());
}

QDate UserPostEditorState::deadlineLastDate() const { return pollDeadlineLastDate(clock::localNow()); }

}  // namespace quorvinel

#include "moc_user_post_editor_state.cpp"
