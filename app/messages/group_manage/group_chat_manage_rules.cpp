#include "messages/group_manage/group_chat_manage_rules.h"

#include "messages/group_manage/group_chat_member.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

GroupChatManageVisibility groupChatManageVisibility(const GroupChatManageViewer& v) {
    const bool creator = v.myRole == GroupChatMemberRole::kCreator;
    const bool staff = creator || v.myRole == GroupChatMemberRole::kModerator;
    const bool eveningAdmin = v.evening && v.siteAdmin;
    const bool manage = !v.infoOnly;
    GroupChatManageVisibility s;
    s.canModerate = manage && (staff || eveningAdmin);
    s.retentionRow = !v.evening;
    s.retentionChangeable = creator && manage && !v.evening;
    s.leaveRow = !v.evening && !creator;
    s.manageSection = manage ? (staff || eveningAdmin) : (staff && !v.evening);
    s.addModerator = eveningAdmin && manage;
    s.renameAndAvatar = manage && ((!v.evening && creator) || eveningAdmin);
    s.closeSwitch = !v.evening && creator;
    s.deleteChat = s.closeSwitch;
    s.addMember = !v.evening && staff;
    s.history = s.canModerate;
    s.blocked = s.canModerate;
    s.memberActions = s.canModerate;
    s.wideAddMember = s.addMember && manage;
    s.rolesCard = s.canModerate || creator || eveningAdmin;
    s.placeholderCard = !s.addModerator && !s.wideAddMember && !s.blocked && !s.rolesCard;
    s.rolesHint = staff || eveningAdmin;
    return s;
}

QVariantMap GroupChatManageVisibility::toVariant() const {
    return {{QStringLiteral("canModerate"), canModerate},     {QStringLiteral("retentionRow"), retentionRow},
            {QStringLiteral("retentionChangeable"), retentionChangeable},
            {QStringLiteral("leaveRow"), leaveRow},           {QStringLiteral("manageSection"), manageSection},
            {QStringLiteral("addModerator"), addModerator},   {QStringLiteral("renameAndAvatar"), renameAndAvatar},
            {QStringLiteral("closeSwitch"), closeSwitch},     {QStringLiteral("deleteChat"), deleteChat},
            {QStringLiteral("addMember"), addMember},         {QStringLiteral("history"), history},
            {QStringLiteral("blocked"), blocked},             {QStringLiteral("memberActions"), memberActions},
            {QStringLiteral("wideAddMember"), wideAddMember}, {QStringLiteral("rolesCard"), rolesCard},
            {QStringLiteral("placeholderCard"), placeholderCard}, {QStringLiteral("rolesHint"), rolesHint}};
}

bool isWideManageLayout(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height)) return false;
    return width >= 920 || (width > height && width >= 620 && height >= 320);
}

bool isCompactManageLayout(double width, double height) { return width < 920 || height < 520; }

double manageContentMaxWidth(double width) {
    if (!std::isfinite(width)) return 0;
    return width >= 920 ? 1120 : std::max(0.0, width - 20);
}

}  // namespace quorvinel
