#pragma once

// The entries of the hub's two actions sheets, from what is known when they
// open: the dialog actions of a peer and the menu of a group chat.

#include "core/messages/chat_records.h"
#include "core/messages/messages_api.h"
#include "messages/hub/messages_hub_hooks.h"

#include <optional>

namespace quorvinel {

struct DialogActionsContext {
    qint64 peerId = 0;
    qint64 signedInUserId = 0;
    QString displayName;
    QString avatarUrl;
    bool allowPin = true;
    bool support = false;
    bool pinned = false;
    bool muted = false;
    bool friendLoaded = false;
    // The peer's profile (the hub's, else the friend's): the header's face.
    std::optional<UserProfile> profile;
    std::optional<PmBlockState> block;  // none: no block entry
};

// The dialog actions sheet: header and entries by the peer's kind.
HubActionsSheet dialogActionsSheet(const DialogActionsContext& ctx);

struct GroupChatActionsContext {
    GroupChat chat;
    QString avatarUrl;
    bool pinned = false;
    bool notificationsOn = true;
};

// The group chat menu: no leave entry for a chat the user has not joined.
HubActionsSheet groupChatActionsSheet(const GroupChatActionsContext& ctx);

}  // namespace quorvinel
