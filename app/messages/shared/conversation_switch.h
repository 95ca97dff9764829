#pragma once

// What the personal and group conversation screens share when the user picks
// another conversation in the rail: whether the composer holds a draft, the
// texts of the question before it is lost, and the route that replaces the
// open conversation.

#include "core/async/task.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

#include <optional>

namespace quorvinel {

// Text (trimmed) not empty, a reply or an edit under way, or files picked.
bool composerHoldsDraft(const QString& text, bool replying, bool editing, bool hasAttachments);

struct ConversationLeaveTexts {
    QString title;
    QString text;
    bool operator==(const ConversationLeaveTexts&) const = default;
};

// The question's texts (source texts; the dialog translates them): an edit
// under way, else a draft of a personal dialog or of a group chat.
ConversationLeaveTexts conversationLeaveTexts(bool editing, bool groupChat);

// The new screen's entry and its exit when the user goes back from it: none
// on wide landscape layouts, else a fade in over 120 ms (the screen runs it)
// and out over 170 ms (the navigator runs it, from the page's "backFadeMs").
inline constexpr int kConversationFadeInMs = 120;
inline constexpr int kConversationFadeOutMs = 170;
struct ConversationSwitchFade {
    int inMs = 0;
    int backMs = 0;
    bool operator==(const ConversationSwitchFade&) const = default;
};
ConversationSwitchFade conversationSwitchFade(bool wideLandscape);

// The question the view answers: one at a time, a newer one answers the
// older false.
class LeaveQuestion {
public:
    Task<bool> ask();
    // Asks, then `show` opens the view's dialog; a question dropped unanswered
    // (its screen closed) answers false.
    Task<bool> askShowing(std::function<void()> show);
    void answer(bool go);

private:
    std::optional<Completer<bool>> pending_;
};

// Replaces the navigator's current page by a new one of `source` (no stack
// transition: the page fades itself in); the new page, or null without a
// navigator or when it does not build.
QObject* replacePageOnNavigator(const QUrl& source, const QVariantMap& properties);

// Completes when `page` is gone (at once for none).
Task<void> untilDestroyed(QObject* page);

}  // namespace quorvinel
