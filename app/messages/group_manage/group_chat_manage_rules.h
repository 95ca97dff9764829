#pragma once

// Who sees what on a group chat's management screen, and its layouts: pure
// functions of the mode, the viewer's standing and the screen size.

#include <QVariantMap>

namespace quorvinel {

struct GroupChatManageViewer {
    bool infoOnly = false;
    qint64 myRole = 0;  // 2 creator, 1 moderator
    bool evening = false;
    bool siteAdmin = false;  // the account's site group is 1
};

struct GroupChatManageVisibility {
    bool canModerate = false;
    bool retentionRow = false;
    bool retentionChangeable = false;
    bool leaveRow = false;
    // The narrow layout's "Управление" section and its rows.
    bool manageSection = false;
    bool addModerator = false;
    bool renameAndAvatar = false;
    bool closeSwitch = false;
    bool deleteChat = false;
    bool addMember = false;
    bool history = false;
    bool blocked = false;
    bool memberActions = false;
    // The wide layout's right column.
    bool wideAddMember = false;
    bool rolesCard = false;
    bool placeholderCard = false;
    // The roles sheet's hint line.
    bool rolesHint = false;

    QVariantMap toVariant() const;
    bool operator==(const GroupChatManageVisibility&) const = default;
};

GroupChatManageVisibility groupChatManageVisibility(const GroupChatManageViewer& viewer);

// Wide from 920 wide, or landscape from 620 × 320.
bool isWideManageLayout(double width, double height);
// Within the wide layout: below 920 wide or 520 high.
bool isCompactManageLayout(double width, double height);
// 1120 from 920 wide, else the width less 20, never below 0.
double manageContentMaxWidth(double width);

}  // namespace quorvinel
