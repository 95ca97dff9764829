#include "messages/hub/hub_view_rules.h"

#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel {

HubBadgeCounts hubBadgeCounts(const HubBadgeInputs& in) {
    HubBadgeCounts counts;
    counts.friends = int(in.incomingRequests);
    if (in.dialogs) {
        for (const PmDialog& d : *in.dialogs) {
            if (in.archivedPeers.contains(d.peerId) || d.unread <= 0) continue;
            if (in.isSupport && in.isSupport(d)) {
                ++counts.support;
                continue;
            }
            ++counts.all;
            if (in.friendIds.contains(d.peerId)) ++counts.friends;
        }
    }
    if (in.groupChats) {
        for (const GroupChat& c : *in.groupChats) {
            if (!in.archivedChats.contains(c.id) && c.unread >= 1) ++counts.groupChats;
        }
    }
    return counts;
}

QString supportBadgeText(int count) { return count > 99 ? QStringLiteral("99+") : QString::number(count); }

QList<PmDialog> sortDialogsForMode(QList<PmDialog> rows, MessageDialogSort sort) {
    if (sort != MessageDialogSort::NewestFirst && sort != MessageDialogSort::OldestFirst) return rows;
    const bool oldest = sort == MessageDialogSort::OldestFirst;
    std::stable_sort(rows.begin(), rows.end(), [oldest](const PmDialog& a, const PmDialog& b) {
        return oldest ? a.lastMessageAt < b.lastMessageAt : a.lastMessageAt > b.lastMessageAt;
    });
    return rows;
}

QColor userAccentColor(qint64 groupId, const QString& groupTitle, const QColor& primary) {
    static const QColor redAccent(0xFF, 0x52, 0x52);
    static const QColor purple300(0xBA, 0x68, 0xC8);
    static const QColor lightGreen400(0x9C, 0xCC, 0x65);
    static const QColor grey500(0x9E, 0x9E, 0x9E);
    static const QColor cyan400(0x26, 0xC6, 0xDA);
    static const QColor amber700(0xFF, 0xA0, 0x00);
    static const QColor deepPurple300(0x95, 0x75, 0xCD);
    static const QColor indigo300(0x79, 0x86, 0xCB);
    switch (groupId) {
        case 1: return redAccent;
        case 2:
        case 7: return purple300;
        case 3: return lightGreen400;
        case 5: return grey500;
        case 8: return cyan400;
        case 14:
        case 28:
        case 29:
        case 30: return amber700;
        case 15: return deepPurple300;
        default:
            if (groupId >= 17 && groupId <= 27) return indigo300;
    }
    const QString title = groupTitle.trimmed().toLower();
    const auto has = [&](const char* part) { return title.contains(QString::fromUtf8(part)); };
    if (has("админ") || has("admin")) return redAccent;
    if (has("vip")) return amber700;
    if (has("спонс")) return deepPurple300;
    if (has("даббер") || has("редактор")) return purple300;
    if (has("тех")) return cyan400;
    if (has("журналист")) return lightGreen400;
    if (has("класс") || has("гуру") || has("знаток") || has("властелин")) return indigo300;
    if (has("прохож") || has("гость")) return grey500;
    return primary;
}

QString messageDialogSortLabel(MessageDialogSort sort) {
    switch (sort) {
        case MessageDialogSort::Standard: return QStringLiteral("Все");
        case MessageDialogSort::NewestFirst: return QStringLiteral("Новые");
        case MessageDialogSort::OldestFirst: return QStringLiteral("Старые");
        case MessageDialogSort::UnreadOnly: return QStringLiteral("Непрочитанные");
        case MessageDialogSort::ReadOnly: return QStringLiteral("Прочитанные");
        case MessageDialogSort::RecentOnly: return QStringLiteral("Недавние");
    }
    return {};
}

QString messageDialogSortMenuLabel(MessageDialogSort sort) {
    switch (sort) {
        case MessageDialogSort::Standard: return QStringLiteral("Все (как сейчас)");
        case MessageDialogSort::NewestFirst: return QStringLiteral("Сначала новые");
        case MessageDialogSort::OldestFirst: return QStringLiteral("Сначала старые");
        default: return messageDialogSortLabel(sort);
    }
}

QString hubToolbarLabel(int currentTab, MessageDialogSort sort, int groupChatsCount) {
    if (currentTab == 2 && sort == MessageDialogSort::Standard)
        return translateTextWith(QStringLiteral("Все беседы ({count})"), {{QStringLiteral("count"), groupChatsCount}});
    return translateText(messageDialogSortLabel(sort));
}

QString dialogsEmptyText(MessageDialogSort sort) {
    switch (sort) {
        case MessageDialogSort::UnreadOnly: return QStringLiteral("Непрочитанных диалогов пока нет");
        case MessageDialogSort::ReadOnly: return QStringLiteral("Прочитанных диалогов пока нет");
        case MessageDialogSort::RecentOnly: return QStringLiteral("Недавних диалогов пока нет");
        default: return QStringLiteral("Пока нет сообщений");
    }
}

QString supportEmptyText(MessageDialogSort sort) {
    switch (sort) {
        case MessageDialogSort::UnreadOnly: return QStringLiteral("Непрочитанных диалогов с поддержкой нет");
        case MessageDialogSort::ReadOnly: return QStringLiteral("Прочитанных диалогов с поддержкой нет");
        default: return QStringLiteral("Нет диалогов с поддержкой");
    }
}

int pinMoveTarget(int from, int to) { return to > from ? to + 1 : to; }

}  // namespace quorvinel
