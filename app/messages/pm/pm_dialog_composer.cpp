// The composer: the reply and edit modes, the one send entry (a new message
// through the outbox, an edit saved at once), the emoji insertion and the
// focus and scroll requests around it.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/async/async.h"
#include "core/composer/format_menu_state.h"
#include "core/errors.h"
#include "core/messages/message_body_blocks.h"
#include "core/messages/message_plain_text.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "messages/shared/composer_line_break.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr int kExcerptLength = 70;

// CR LF and lone CR as LF; only the outer runs of LF go.
QString normalizedComposerText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u'\n') ++start;
    while (end > start && text[end - 1] == u'\n') --end;
    return text.mid(start, end - start);
}

}  // namespace

void PmDialogScreenState::toast(const QString& sourceText) { emit toastRequested(translateText(sourceText)); }

void PmDialogScreenState::setComposer(const QString& text, int cursor) {
    const int clamped = std::clamp(cursor, 0, int(text.size()));
    if (text == composerText && clamped == composerCursor) return;
    composerText = text;
    composerCursor = clamped;
    emit composerTextChanged();
}

void PmDialogScreenState::setComposerTextFromView(const QString& text) {
    if (text == composerText) return;
    // The field already shows it: no change signal back, which would move
    // its cursor.
    composerText = text;
    composerCursor = std::clamp(composerCursor, 0, int(text.size()));
    onComposerChanged();
}

void PmDialogScreenState::setComposerCursorFromView(int cursor) {
    composerCursor = std::clamp(cursor, 0, int(composerText.size()));
}

QString PmDialogScreenState::replyExcerpt(const PmMessage& message) const {
    const QString text = messagePreviewText(message.text, translateText(QStringLiteral("Сообщение")),
                                            translateText(QStringLiteral("Переслано")))
                             .trimmed();
    if (text.isEmpty()) return translateText(QStringLiteral("Сообщение"));
    if (text.size() <= kExcerptLength) return text;
    return text.left(kExcerptLength) + QStringLiteral("…");
}

QString PmDialogScreenState::replyBarTitle() const {
    if (editTarget) return translateText(QStringLiteral("Редактирование"));
    if (!replyTarget) return {};
    const QString author = replyTarget->isMine ? translateText(QStringLiteral("Вы")) : constructedPeerName_;
    return translateTextWith(QStringLiteral("Ответ {author}"), {{QStringLiteral("author"), author}});
}

QString PmDialogScreenState::replyBarExcerpt() const {
    if (editTarget) return replyExcerpt(*editTarget);
    return replyTarget ? replyExcerpt(*replyTarget) : QString();
}

QString PmDialogScreenState::composerHint() const {
    if (sendingBlocked()) {
        return blockedReason().value_or(translateText(QStringLiteral("Отправка сообщений недоступна")));
    }
    if (listening_) return translateText(QStringLiteral("Говорите — отправлю после паузы"));
    if (editTarget) return translateText(QStringLiteral("Изменить сообщение…"));
    return translateText(QStringLiteral("Сообщение…"));
}

void PmDialogScreenState::cancelReplyOrEdit() {
    replyTarget.reset();
    editTarget.reset();
    rebuild();
}

void PmDialogScreenState::sendFromComposer() {
    refocusComposer();
    // A blocked conversation's field is read-only and its hint says why.
    if (!busy() && !sendingBlocked()) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->sendMessage();
        });
    }
    refocusComposer();
}

Task<void> PmDialogScreenState::sendMessage() {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return;
    cancelListeningRun();
    if (sendingBlocked()) {
        toast(blockedReason().value_or(QStringLiteral("Отправка сообщений недоступна")));
        co_return;
    }
    const QString text = normalizedComposerText(composerText);
    if (text.trimmed().isEmpty() && picked_.isEmpty()) co_return;

    if (!editTarget) {
        QString outgoing = text;
        if (replyTarget) {
            QString author = constructedPeerName_;
            if (replyTarget->isMine) {
                const QString own = account ? account->name.trimmed() : QString();
                author = own.isEmpty() ? translateText(QStringLiteral("Вы")) : own;
            }
            outgoing = PmReplyQuote::write(author, replyExcerpt(*replyTarget), text);
        }
        if (picked_.isEmpty()) {
            enqueueSend(userId, outgoing);
        } else {
            co_await sendWithAttachments(outgoing);
        }
        co_return;
    }

    if (savingEdit_ || text.trimmed().isEmpty()) co_return;
    QPointer<PmDialogScreenState> self(this);
    savingEdit_ = true;
    rebuild();
    const PmMessage original = *editTarget;
    std::optional<PmMessage> before;
    QList<PmMessage> messages = list_.messages();
    for (PmMessage& m : messages) {
        if (m.id != original.id) continue;
        before = m;
        m.text = text;
        m.isEdited = true;
    }
    if (before) list_.setMessages(std::move(messages));
    editTarget.reset();
    setComposer(QString(), 0);
    rebuild();
    const auto edit = liveApi_.editMessage;
    try {
        co_await edit(original.id, text, userId);
    } catch (...) {
        if (self) {
            toast(stripExceptionPrefix(std::current_exception()));
            // The server kept the old text: the list shows it again and the
            // edit goes back into the composer for another try.
            if (before) {
                QList<PmMessage> restored = list_.messages();
                for (PmMessage& m : restored) {
                    if (m.id == before->id && m.text == text) m = *before;
                }
                list_.setMessages(std::move(restored));
            }
            if (composerText.trimmed().isEmpty() && !replyTarget && !editTarget) {
                editTarget = original;
                setComposer(text, int(text.size()));
            }
        }
    }
    if (!self) co_return;
    savingEdit_ = false;
    rebuild();
    refocusComposer();
}

void PmDialogScreenState::insertEmoji(const QString& emoji, int selectionStart, int selectionEnd) {
    const int length = int(composerText.size());
    int start = selectionStart < 0 || selectionStart > length ? length : selectionStart;
    int end = selectionEnd < 0 || selectionEnd > length ? length : selectionEnd;
    if (start > end) std::swap(start, end);
    const QString text = composerText.left(start) + emoji + composerText.mid(end);
    setComposer(text, start + int(emoji.size()));
    onComposerChanged();
    emit composerFocusRequested();
}

void PmDialogScreenState::insertComposerLineBreak(int selectionStart, int selectionEnd) {
    const ComposerTextEdit edit = quorvinel::insertComposerLineBreak(composerText, selectionStart, selectionEnd);
    setComposer(edit.text, edit.cursor);
    onComposerChanged();
}

bool PmDialogScreenState::onHardwareKey(int qtKey, bool keyDown, PmTvFocus focus, bool canGoBack) {
    if (!usesTvLayout() || !keyDown) return false;
    const PmTvKeyEffect effect = pmTvKeyEffect(qtKey, focus, canGoBack);
    if (effect == PmTvKeyEffect::NotHandled) return false;
    clock::singleShot(std::chrono::milliseconds(0), this, [this, effect]() { emit tvKeyEffectRequested(int(effect)); });
    return true;
}

bool PmDialogScreenState::tvKeyDown(int qtKey, int focus, bool canGoBack) {
    return onHardwareKey(qtKey, true, PmTvFocus(std::clamp(focus, 0, 3)), canGoBack);
}

bool PmDialogScreenState::claimTvInitialFocus() {
    if (tvInitialFocusDone_ || !usesTvLayout() || isLoading() || hasLoadError()) return false;
    tvInitialFocusDone_ = true;
    return true;
}

QStringList PmDialogScreenState::emojiSet() {
    static const QStringList set = QString::fromUtf8(
                                       "😀 😁 😂 🤣 😊 😍 😘 😜 😎 🥳 😇 🤔 😴 😅 😭 😡 🤯 😱 👍 👎 🙏 💪 🤝 🫶 🔥 ✨ 💥 🎉 🎁 "
                                       "\u2764\uFE0F 🧡 💛 💚 💙 💜 🤍 🖤 💔 💯 ✅ ❌ \u26A1\uFE0F 🌸 🌙 \u2B50\uFE0F 🍀 🍕 🍣 "
                                       "\u2615\uFE0F 🍫")
                                       .split(QLatin1Char(' '));
    return set;
}

void PmDialogScreenState::refocusComposer() {
    // The view moves the focus: at once, after the frame and 80 ms later.
    // Not while the formatting menu holds the keyboard.
    if (usesTvLayout() || isSoftKeyboardSuppressed()) return;
    emit composerFocusRequested();
}

void PmDialogScreenState::scrollToNewestSoon() {
    if (list_.isEmpty()) return;
    const int generation = ++scrollRequestGeneration_;
    for (const auto wait : {80ms, 300ms}) {
        clock::singleShot(wait, this, [this, generation]() {
            if (generation == scrollRequestGeneration_ && !list_.isEmpty()) emit scrollToNewestRequested();
        });
    }
}

}  // namespace quorvinel
