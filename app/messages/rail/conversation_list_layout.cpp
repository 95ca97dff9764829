#include "messages/rail/conversation_list_layout.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

QHash<QString, ConversationListLayout>& layouts() {
    static QHash<QString, ConversationListLayout> map;
    return map;
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

ConversationListLayout& ConversationListLayoutCache::entry(const QString& key) { return layouts()[key]; }

bool ConversationListLayoutCache::contains(const QString& key) { return layouts().contains(key); }

void ConversationListLayoutCache::clearForTesting() { layouts().clear(); }

bool isExpandedRail(double width) { return std::isfinite(width) && width >= kRailExpandedWidth; }

QString conversationListLayoutKey(MessageQuickSwitchMode mode, const QString& ownerKey, bool hasStaticRows,
                                  double width) {
    QString key = ownerKey.trimmed();
    if (key.isEmpty()) {
        if (mode == MessageQuickSwitchMode::Group) key = QStringLiteral("group:rooms");
        else key = hasStaticRows ? QStringLiteral("pm:static") : QStringLiteral("pm:dialogs");
    }
    return key + (isExpandedRail(width) ? QStringLiteral(":expanded") : QStringLiteral(":compact"));
}

double railOffsetToSave(double saved, double position, double maxExtent) {
    saved = finiteOr(saved, 0);
    const double p = std::max(0.0, finiteOr(position, 0));
    const double extent = finiteOr(maxExtent, 0);
    if (saved > 0 && p <= 0.5 && extent <= 0.5) return saved;
    if (saved > p + 1 && extent > 0.5 && std::abs(extent - p) <= 1) return saved;
    return p;
}

int railVisibleRowCount(int visible, int total, std::optional<int> selectedIndex) {
    if (total <= 0) return 0;
    int n = std::max(visible, kRailFirstRows);
    if (selectedIndex && *selectedIndex >= 0) n = std::max(n, *selectedIndex + 1);
    return std::clamp(n, 0, total);
}

std::optional<int> railShowMoreCount(int visible, int shown, int total) {
    if (shown >= total) return std::nullopt;
    return std::min(total, std::max(visible, shown) + kRailMoreRows);
}

PmDialogListState mergeRailStaticRows(const QList<PmDialogListItem>& staticRows, const PmDialogListState& store,
                                      bool staticLoading, bool staticLoadingMore, bool staticHasMore) {
    QHash<qint64, const PmDialogListItem*> byPeer;
    for (const PmDialogListItem& row : store.items) byPeer.insert(row.peerId, &row);
    QList<PmDialogListItem> rows;
    rows.reserve(staticRows.size());
    for (const PmDialogListItem& own : staticRows) {
        const PmDialogListItem* stored = byPeer.value(own.peerId, nullptr);
        if (!stored) {
            rows << own;
            continue;
        }
        PmDialogListItem merged = own;
        if (own.name.trimmed().isEmpty()) merged.name = stored->name;
        if (!own.avatarUrl || own.avatarUrl->trimmed().isEmpty()) merged.avatarUrl = stored->avatarUrl;
        if (!own.userGroupId) merged.userGroupId = stored->userGroupId;
        const bool storeLater = stored->lastMessageAt.isValid() &&
                                (!own.lastMessageAt.isValid() || stored->lastMessageAt > own.lastMessageAt);
        const bool sameInstant = stored->lastMessageAt == own.lastMessageAt &&
                                 stored->lastText.trimmed() != own.lastText.trimmed();
        const bool takeStore = (storeLater || own.lastText.trimmed().isEmpty() || sameInstant) &&
                               !stored->lastText.trimmed().isEmpty();
        if (takeStore) merged.lastText = stored->lastText;
        if (storeLater) merged.lastMessageAt = stored->lastMessageAt;
        merged.unread = stored->unread;
        rows << merged;
    }
    PmDialogListState state;
    state.isLoading = staticLoading && rows.isEmpty();
    state.items = std::move(rows);
    state.isLoadingMore = staticLoadingMore;
    state.loaded = true;
    state.hasMore = staticHasMore;
    state.error = store.error;
    return state;
}

QString railUnreadBadgeText(qint64 count) {
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

QString railNameInitials(const QString& name) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts).mid(0, 2);
    if (words.isEmpty()) return QStringLiteral("?");
    QString out;
    for (const QString& word : words) {
        // The first code point: a surrogate pair stays whole.
        const int length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        out += word.left(length);
    }
    return out.toUpper();
}

}  // namespace quorvinel
