// The comments sheet's writes: sending a comment or reply and placing it in
// the tree, votes, replies and the composer's focus, edit, delete and report.

#include "core/api/api_failure_texts.h"
#include "core/apiclient/api_exception.h"
#include "core/async/clock.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/messages/message_plain_text.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/tap_outside_unfocus.h"
#include "social/comments/anime_comment_rules.h"
#include "social/comments/anime_comments_sheet_state.h"
#include "social/comments/comment_text_cleaning.h"

#include <QDateTime>

#include <algorithm>

namespace quorvinel {
namespace {

const QString kTooShort = QStringLiteral("Слишком маленькое сообщение! Нужно длиннее, семпай!");

QString spoilerWrapped(const QString& text, bool spoiler) {
    return spoiler ? QStringLiteral("[spoiler]") + text + QStringLiteral("[/spoiler]") : text;
}

// A 400 means "too short" only when the text really is: what the reader
// sees of it has fewer than three characters. Otherwise the server said why.
bool readsAsTooShort(const QString& failure, const QString& sentText) {
    const bool badRequest = failure.contains(QLatin1String("Ошибка HTTP: 400")) ||
                            failure.contains(QLatin1String("HTTP: 400")) ||
                            failure.contains(QLatin1String("statusCode: 400"));
    return badRequest && isTooShortComment(stripHtmlToText(stripSpoilerMarkup(sentText).value_or(sentText)));
}

std::optional<qint64> signedInId() {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (!account || account->id <= 0) return std::nullopt;
    return account->id;
}

}  // namespace

// ---- the composer's state ----

void AnimeCommentsSheetState::setComposerText(const QString& text) {
    if (text == _composerText) return;
    _composerText = text;
    emit composerTextChanged();
}

void AnimeCommentsSheetState::setSpoilerChecked(bool checked) {
    if (checked == _spoilerChecked) return;
    _spoilerChecked = checked;
    emit composerChanged();
}

void AnimeCommentsSheetState::setComposerFocused(bool focused) {
    if (focused == _composerFocused) return;
    _composerFocused = focused;
    emit composerChanged();
}

bool AnimeCommentsSheetState::signedIn() const { return signedInId().has_value(); }

qint64 AnimeCommentsSheetState::_shownCount() const {
    if (_commentCount) return *_commentCount;
    if (initialCommentCount_) return *initialCommentCount_;
    return _comments.size();
}

void AnimeCommentsSheetState::_afterNextFrame(std::function<void()> work) {
    AnimeCommentsSheetServices::instance().afterNextFrame(context_, std::move(work));
}

// ---- sending ----

void AnimeCommentsSheetState::submitComment() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_submitComment();
    });
}

Task<void> AnimeCommentsSheetState::_submitComment() {
    const QString text = _composerText.trimmed();
    if (text.isEmpty() || _sending) co_return;
    if (isTooShortComment(text)) {
        _notify(translateText(kTooShort));
        co_return;
    }
    const std::optional<qint64> parent = _replyTargetId;
    const bool spoiler = _spoilerChecked;
    const QString body = spoilerWrapped(text, spoiler);
    _sending = true;
    emit composerChanged();
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    try {
        const AnimeCommentWriteResult result = co_await AnimeCommentsSheetServices::instance().addComments(
            parent.value_or(0), postId_, body, signedInId().value_or(0));
        if (!self) co_return;
        // The sheet may show another post by now. The server took the text, so
        // the composer lets it go (unless it holds something new), but the
        // tree on show is not the one the comment joined.
        const bool samePost = gen == generation_;
        if (samePost || _composerText.trimmed() == text) {
            setComposerText(QString());
            _spoilerChecked = false;
            emit composerChanged();
        }
        if (samePost || _replyTargetId == parent) {
            _replyTargetId.reset();
            _replyTargetAuthor.reset();
        }
        if (!result.approved) {
            _rebuild();
            _notify(translateText(QStringLiteral("Комментарий отправлен и ожидает модерацию")));
        } else if (samePost) {
            const bool confirmed = result.id >= 1;
            qint64 newId = result.id;
            if (!confirmed) {
                // Later than every real id, and never the same twice.
                newId = std::max(clock::nowMicros(), _lastTemporaryId + 1);
                _lastTemporaryId = newId;
            }
            // A stand-in id is never kept among the own comments: a reload
            // brings the real one, and a kept stand-in would stand beside it.
            auto unconfirmedIfNeeded = [confirmed](AnimeComment record) {
                record.unconfirmed = !confirmed;
                return record;
            };
            AnimeComment* known = confirmed ? _find(result.id) : nullptr;
            if (known) {
                const std::optional<AnimeComment> record =
                    _commentFromWriteResult(result, known->id, known->depth, known->parentId);
                if (record) {
                    copyCommentValues(*known, *record, result.comment.has_value());
                } else {
                    known->text = appendMergedText(known->text, text);
                    known->rawText = (known->rawText.isEmpty() ? known->text : known->rawText).trimmed() +
                                     QLatin1Char('\n') + text;
                    known->isSpoiler = known->isSpoiler || spoiler;
                }
                _rememberOwnComment(*known);
                _rebuild();
                _scrollToComment(result.id);
            } else if (isMergedWrite(result)) {
                const qint64 targetParent = result.parentId >= 1 ? result.parentId : parent.value_or(0);
                AnimeComment* parentNode = targetParent >= 1 ? _find(targetParent) : nullptr;
                const int depth = parentNode ? parentNode->depth + 1 : 0;
                const std::optional<AnimeComment> record = _commentFromWriteResult(result, newId, depth, targetParent);
                if (record && (targetParent == 0 || parentNode)) {
                    const AnimeComment placed = unconfirmedIfNeeded(*record);
                    if (confirmed) _rememberOwnComment(placed);
                    if (!parentNode) {
                        _comments.removeIf([&](const AnimeComment& c) { return c.id == placed.id; });
                        _comments.prepend(placed);
                    } else {
                        parentNode->replies.removeIf([&](const AnimeComment& c) { return c.id == placed.id; });
                        parentNode->replies << placed;
                        std::stable_sort(parentNode->replies.begin(), parentNode->replies.end(),
                                         compareCommentsNewestFirst);
                        parentNode->expanded = true;
                        parentNode->repliesOffset = std::max<qint64>(parentNode->repliesOffset, parentNode->replies.size());
                        parentNode->hasMoreReplies = parentNode->repliesOffset < parentNode->childrenCount;
                    }
                    _rebuild();
                } else if (!parentNode) {
                    launch([self]() -> Task<void> {
                        if (self) co_await self->_loadComments(true);
                    });
                } else {
                    launch([self, targetParent]() -> Task<void> {
                        if (self) co_await self->_loadReplies(targetParent, true);
                    });
                }
                _scrollToComment(newId);
            } else if (parent && *parent >= 1) {
                const QList<AnimeComment*> path = pathToComment(_comments, *parent);
                if (!path.isEmpty()) {
                    AnimeComment* parentNode = path.last();
                    const int depth = parentNode->depth + 1;
                    AnimeComment record = result.comment
                                              ? _commentFromWriteResult(result, newId, depth, *parent)
                                                    .value_or(_buildOwnComment(newId, depth, spoiler, *parent, text))
                                              : _buildOwnComment(newId, depth, spoiler, *parent, text);
                    record = unconfirmedIfNeeded(std::move(record));
                    const qint64 count = _shownCount();
                    parentNode->expanded = true;
                    parentNode->replies << record;
                    std::stable_sort(parentNode->replies.begin(), parentNode->replies.end(), compareCommentsNewestFirst);
                    bumpReplyCounts(path);
                    _commentCount = count + 1;
                    if (confirmed) _rememberOwnComment(record);
                    _rebuild();
                    _scrollToComment(record.id);
                } else {
                    // The parent went while the reply was on its way: the
                    // first page again, the reply with it.
                    launch([self]() -> Task<void> {
                        if (self) co_await self->_loadComments(true);
                    });
                    _scrollToComment(newId);
                }
            } else {
                AnimeComment record = result.comment
                                          ? _commentFromWriteResult(result, newId, 0, 0)
                                                .value_or(_buildOwnComment(newId, 0, spoiler, 0, text))
                                          : _buildOwnComment(newId, 0, spoiler, 0, text);
                record = unconfirmedIfNeeded(std::move(record));
                const qint64 count = _shownCount();
                _comments.prepend(record);
                _offset += 1;
                _commentCount = count + 1;
                if (confirmed) _rememberOwnComment(record);
                _rebuild();
                _scrollToComment(record.id);
            }
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self) co_return;
        QString form;
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException& e) {
            form = failureTextForm(e);
            if (e.statusCode() == 400) form += QStringLiteral(" statusCode: 400");
        } catch (const std::exception& e) {
            form = failureTextForm(e);
        } catch (...) {
        }
        if (readsAsTooShort(form, body)) {
            _notify(translateText(kTooShort));
        } else {
            _notify(translateTextWith(QStringLiteral("Ошибка при отправке комментария: {error}"),
                                      {{QStringLiteral("error"), cleanErrorText(failure)}}));
        }
    }
    // Also after a switch to another post: the composer is idle again.
    if (!self) co_return;
    _sending = false;
    emit composerChanged();
    _rebuild();
}

AnimeComment AnimeCommentsSheetState::_buildOwnComment(qint64 id, int depth, bool spoiler, qint64 parentId,
                                                       const QString& text) {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    AnimeComment c;
    const QString name = account ? account->name.trimmed() : QString();
    c.authorName = name.isEmpty() ? translateText(QStringLiteral("Вы")) : name;
    c.groupId = account ? account->groupId.value_or(0) : 0;
    c.groupTitle = userGroupLabel(c.groupId, account.has_value(), QString());
    c.groupColor = userGroupColor(c.groupId, c.groupTitle);
    if (account) {
        const QString avatar = resolveCommentAvatarUrl(account->avatarUrl);
        if (!avatar.isEmpty()) c.avatarUrl = avatar;
        c.signature = cleanCommentSignature(account->signature);
        c.showSignature = !c.signature.isEmpty();
        c.rank = account->currentRank;
        if (account->id > 0) {
            _authorFrameKeys.insert(account->id, profileFrameKeyOf(*account));
            _authorAvatarDecorKeys.insert(account->id, profileAvatarKeyOf(*account));
            _authorRanks.insert(account->id, account->currentRank);
            c.userId = account->id;
        }
    }
    c.id = id;
    c.parentId = parentId;
    c.depth = depth;
    c.text = stripHtmlToText(text);
    c.rawText = text;
    c.isSpoiler = spoiler;
    c.date = clock::localNow();
    return c;
}

std::optional<AnimeComment> AnimeCommentsSheetState::_commentFromWriteResult(const AnimeCommentWriteResult& result,
                                                                             qint64 id, int depth, qint64 parentId) {
    if (!result.comment && !result.text) return std::nullopt;
    if (result.comment) {
        Json copy = *result.comment;
        copy["id"] = id;
        copy["parent"] = parentId;
        if (result.text) copy["text"] = toJson(*result.text);
        return _parseComment(copy, depth);
    }
    const AnimeComment read = AnimeComment::fromJson(Json{{"id", id}, {"parent", parentId}, {"text", toJson(*result.text)}}, depth);
    AnimeComment own = _buildOwnComment(id, depth, read.isSpoiler, parentId, read.rawText);
    own.text = read.text;
    return own;
}

void AnimeCommentsSheetState::_scrollToComment(qint64 id) {
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    _afterNextFrame([self, gen, id] {
        if (!self || gen != self->generation_) return;
        launch([self, gen, id]() -> Task<void> {
            co_await clock::delay(std::chrono::milliseconds(30));
            if (self && gen == self->generation_) emit self->scrollToCommentRequested(double(id));
        });
    });
}

// ---- votes ----

void AnimeCommentsSheetState::voteComment(qint64 commentId, int direction) {
    launch([self = QPointer(this), commentId, direction]() -> Task<void> {
        if (self) co_await self->_voteComment(commentId, direction);
    });
}

Task<void> AnimeCommentsSheetState::_voteComment(qint64 commentId, int direction) {
    const AnimeComment* comment = _find(commentId);
    if (!comment) co_return;
    const std::optional<qint64> me = signedInId();
    if (!me) {
        _notify(translateText(QStringLiteral("Авторизуйтесь, чтобы оценить комментарий")));
        co_return;
    }
    if (comment->userId && *comment->userId == *me) {
        _notify(translateText(QStringLiteral("Нельзя оценивать свой комментарий")));
        co_return;
    }
    if (!isConfirmedComment(*comment) || _votesInFlight.contains(commentId)) co_return;
    _votesInFlight.insert(commentId);
    _rebuild();
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    try {
        const AnimeCommentVoteResult result = co_await AnimeCommentsSheetServices::instance().rateAnimeComment(
            commentId, postId_, *me, direction < 0 ? -1 : 1);
        if (!self) co_return;
        if (AnimeComment* target = gen == generation_ ? _find(commentId) : nullptr) applyVoteResult(*target, result);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self) co_return;
        _notify(translateText(apiErrorMessage(failure, QStringLiteral("оценить комментарий"))));
    }
    // Also after a switch to another post, so no id stays in flight.
    if (!self) co_return;
    _votesInFlight.remove(commentId);
    _rebuild();
}

// ---- replies and the composer's focus ----

void AnimeCommentsSheetState::startReply(qint64 commentId) { _startReply(commentId); }
void AnimeCommentsSheetState::cancelReply() { _cancelReply(); }

void AnimeCommentsSheetState::_startReply(qint64 commentId) {
    const AnimeComment* comment = _find(commentId);
    if (!comment) return;
    _onKeyboardClosed();
    _replyTargetId = comment->id;
    _replyTargetAuthor = comment->authorName;
    _rebuild();
    QPointer<AnimeCommentsSheetState> self(this);
    _afterNextFrame([self, commentId] {
        if (!self || self->_replyTargetId != commentId) return;
        emit self->composerFocusWanted(double(commentId));
        self->_composerFocused = true;
        self->_onKeyboardOpened(commentId);
    });
}

void AnimeCommentsSheetState::_cancelReply() {
    if (!_replyTargetId) return;
    const bool hadFocus = _composerFocused;
    _onKeyboardClosed();
    _replyTargetId.reset();
    _replyTargetAuthor.reset();
    _rebuild();
    if (hadFocus) _scheduleRootComposerFocus();
}

void AnimeCommentsSheetState::_scheduleRootComposerFocus() {
    if (_composerFocusScheduled) return;
    _composerFocusScheduled = true;
    QPointer<AnimeCommentsSheetState> self(this);
    _afterNextFrame([self] {
        if (!self) return;
        self->_composerFocusScheduled = false;
        self->_focusRootComposer();
    });
}

void AnimeCommentsSheetState::_focusRootComposer() {
    if (_replyTargetId) {
        _replyTargetId.reset();
        _replyTargetAuthor.reset();
        _rebuild();
        QPointer<AnimeCommentsSheetState> self(this);
        _afterNextFrame([self] {
            if (self) self->_focusRootComposer();
        });
        return;
    }
    emit composerFocusWanted(-1);
    _composerFocused = true;
    _onKeyboardOpened(std::nullopt);
}

void AnimeCommentsSheetState::composerTapped(double replyTargetId) {
    _composerFocused = true;
    _onKeyboardOpened(replyTargetId >= 1 ? std::optional<qint64>(qint64(replyTargetId)) : std::nullopt);
}

void AnimeCommentsSheetState::dismissKeyboard() {
    _onKeyboardClosed();
    if (_composerFocused) {
        _composerFocused = false;
        emit composerChanged();
    }
}

void AnimeCommentsSheetState::showCommentRules() {
    if (const auto& show = AnimeCommentsSheetServices::instance().showRules) show(context_);
}

void AnimeCommentsSheetState::openAuthorProfile(qint64 commentId) {
    const AnimeComment* comment = _find(commentId);
    const auto& open = AnimeCommentsSheetServices::instance().openPublicProfile;
    if (!comment || !comment->userId || *comment->userId <= 0 || !open) return;
    // The profile goes over the sheet: the composer's field gives up the
    // keyboard, so typing does not land in it unseen.
    dismissKeyboard();
    unfocusTextField();
    open(context_, *comment->userId);
}

void AnimeCommentsSheetState::toggleExpandedText(qint64 commentId) {
    if (!_expandedTexts.remove(commentId)) _expandedTexts.insert(commentId);
    _rebuild();
}

// ---- edit, delete, report ----

QVariantList AnimeCommentsSheetState::commentMenuItems(qint64 commentId) const {
    const AnimeComment* comment = findComment(commentId);
    if (!comment || !canManageComment(*comment, UserSession::instance().current())) return {};
    return {QVariantMap{{QStringLiteral("value"), QStringLiteral("edit")},
                        {QStringLiteral("label"), translateText(QStringLiteral("Редактировать"))}},
            QVariantMap{{QStringLiteral("value"), QStringLiteral("delete")},
                        {QStringLiteral("label"), translateText(QStringLiteral("Удалить"))}}};
}

void AnimeCommentsSheetState::onCommentMenuSelected(qint64 commentId, const QString& value) {
    if (value == u"edit") editComment(commentId);
    if (value == u"delete") deleteComment(commentId);
}

void AnimeCommentsSheetState::editComment(qint64 commentId) {
    launch([self = QPointer(this), commentId]() -> Task<void> {
        if (self) co_await self->_editComment(commentId);
    });
}

void AnimeCommentsSheetState::deleteComment(qint64 commentId) {
    launch([self = QPointer(this), commentId]() -> Task<void> {
        if (self) co_await self->_deleteComment(commentId);
    });
}

void AnimeCommentsSheetState::reportComment(qint64 commentId) {
    launch([self = QPointer(this), commentId]() -> Task<void> {
        if (self) co_await self->_reportComment(commentId);
    });
}

Task<void> AnimeCommentsSheetState::_editComment(qint64 commentId) {
    const AnimeComment* comment = _find(commentId);
    if (!comment || !canManageComment(*comment, UserSession::instance().current()) ||
        _busyCommentIds.contains(commentId))
        co_return;
    // The text as the tile shows it: where the server stores HTML the stored
    // form would put its tags in front of the person.
    const QString source = comment->text;
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    const std::optional<QString> answer = co_await AnimeCommentsSheetServices::instance().askEditedText(context_, source);
    if (!self || gen != generation_) co_return;
    const QString text = normalizeEditedText(answer.value_or(QString()));
    const std::optional<qint64> me = signedInId();
    comment = _find(commentId);
    if (!comment || text.trimmed().isEmpty() || text == source || !me) co_return;
    const bool spoiler = comment->isSpoiler;
    const int depth = comment->depth;
    _busyCommentIds.insert(commentId);
    _rebuild();
    try {
        const Json result = co_await AnimeCommentsSheetServices::instance().updateAnimeComment(
            commentId, postId_, spoilerWrapped(text, spoiler), *me);
        if (!self) co_return;
        const Json& map = jsonValueAt(result, "comment");
        std::erase_if(_ownComments, [commentId](const auto& e) { return e.first == commentId; });
        if (AnimeComment* target = gen == generation_ ? _find(commentId) : nullptr) {
            if (map.is_object() && !map.empty()) {
                const AnimeComment read = _parseComment(map, depth);
                target->text = read.text;
                target->rawText = read.rawText;
                target->isSpoiler = read.isSpoiler;
                target->rating = read.rating;
                target->voteCount = read.voteCount;
                target->likes = read.likes;
                target->dislikes = read.dislikes;
                target->userVote = read.userVote;
            } else {
                target->text = stripHtmlToText(text);
                target->rawText = text;
            }
        }
        _notify(translateText(QStringLiteral("Комментарий обновлён")));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self) co_return;
        _notify(translateText(apiErrorMessage(failure, QStringLiteral("обновить комментарий"))));
    }
    // Also after a switch to another post, so the comment is not busy for
    // good when the person comes back to it.
    if (!self) co_return;
    _busyCommentIds.remove(commentId);
    _rebuild();
}

Task<void> AnimeCommentsSheetState::_deleteComment(qint64 commentId) {
    const AnimeComment* comment = _find(commentId);
    if (!comment || !canManageComment(*comment, UserSession::instance().current()) ||
        _busyCommentIds.contains(commentId))
        co_return;
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    const bool yes = co_await AnimeCommentsSheetServices::instance().confirmDelete(context_);
    const std::optional<qint64> me = signedInId();
    if (!yes || !self || gen != generation_ || !me || _busyCommentIds.contains(commentId)) co_return;
    _busyCommentIds.insert(commentId);
    _rebuild();
    try {
        const Json result = co_await AnimeCommentsSheetServices::instance().deleteAnimeComment(commentId, postId_, *me);
        if (!self) co_return;
        const qint64 deleted = deletedCountOf(result);
        std::erase_if(_ownComments, [commentId](const auto& e) { return e.first == commentId; });
        if (gen != generation_) {
            // The tree on show is another post's; only the notice stays.
            _notify(translateText(QStringLiteral("Комментарий удалён")));
            _busyCommentIds.remove(commentId);
            _rebuild();
            co_return;
        }
        const qint64 removed = std::max<qint64>(1, removeFromTree(_comments, commentId));
        const qint64 d = std::max(deleted, removed);
        _commentCount = std::max<qint64>(0, _shownCount() - d);
        _offset = std::max<qint64>(0, _offset - d);
        _notify(translateText(QStringLiteral("Комментарий удалён")));
        launch([self]() -> Task<void> {
            if (self) co_await self->_reloadComments();
        });
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self) co_return;
        _notify(translateText(apiErrorMessage(failure, QStringLiteral("удалить комментарий"))));
    }
    if (!self) co_return;
    _busyCommentIds.remove(commentId);
    _rebuild();
}

Task<void> AnimeCommentsSheetState::_reportComment(qint64 commentId) {
    const AnimeComment* comment = _find(commentId);
    if (!comment) co_return;
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (!account || account->id <= 0) {
        _notify(translateText(QStringLiteral("Авторизуйтесь, чтобы отправить жалобу")));
        co_return;
    }
    if (comment->userId && *comment->userId == account->id) {
        _notify(translateText(QStringLiteral("Нельзя пожаловаться на свой комментарий")));
        co_return;
    }
    if (comment->groupId == 1 || comment->groupId == 2 || comment->groupId == 3) {
        _notify(translateText(QStringLiteral("На администрацию нельзя отправлять жалобы")));
        co_return;
    }
    if (!isConfirmedComment(*comment)) co_return;
    QPointer<AnimeCommentsSheetState> self(this);
    const quint64 gen = generation_;
    const std::optional<CommentReportChoice> choice =
        co_await AnimeCommentsSheetServices::instance().askReport(context_, comment->text);
    if (!choice || !self || gen != generation_) co_return;
    const std::optional<qint64> me = signedInId();
    if (!me) co_return;
    try {
        co_await AnimeCommentsSheetServices::instance().reportAnimeComment(
            commentId, choice->message, postId_, choice->reason.isEmpty() ? QStringLiteral("other") : choice->reason,
            *me);
        if (!self || gen != generation_) co_return;
        _notify(translateText(QStringLiteral("Жалоба отправлена модераторам")));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || gen != generation_) co_return;
        _notify(translateText(apiErrorMessage(failure, QStringLiteral("отправить жалобу"))));
    }
}

}  // namespace quorvinel
