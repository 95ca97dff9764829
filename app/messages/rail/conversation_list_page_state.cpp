#include "messages/rail/conversation_list_page_state.h"

#include "core/async/async.h"
#include "core/boot/app_lifecycle.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/conversations_store.h"
#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/member_avatar.h"

#include <QJSValue>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr std::chrono::seconds kRefreshEvery{18};

std::function<Task<void>()>& decorRefreshForTesting() {
    static std::function<Task<void>()> refresh;
    return refresh;
}

QString railPreview(const QString& lastText, const QString& emptyText) {
    const QString text = messagePreviewText(lastText, emptyText, QStringLiteral("Переслано")).trimmed();
    return translateText(text.isEmpty() ? emptyText : text);
}

QVariantMap pmRowView(const PmDialogListItem& row, bool selected) {
    QVariantMap view{{QStringLiteral("id"), double(row.peerId)},
                     {QStringLiteral("name"), translateText(row.name)},
                     {QStringLiteral("preview"), railPreview(row.lastText, QStringLiteral("В друзьях"))},
                     {QStringLiteral("selected"), selected},
                     {QStringLiteral("initials"), railNameInitials(row.name)},
                     {QStringLiteral("hasProfile"), row.peer.has_value()}};
    const qint64 unread = selected ? 0 : row.unread;
    view.insert(QStringLiteral("badge"), unread > 0 ? translateText(railUnreadBadgeText(unread)) : QString());
    QString photo;
    if (row.peer) {
        std::optional<QString> url = siteUrlWithAvatarCacheBust(row.peer->avatarUrl);
        if (!url) url = row.peer->avatarUrl;
        if (!url || url->trimmed().isEmpty()) url = row.avatarUrl;
        photo = url.value_or(QString()).trimmed();
        const MemberAvatar face = memberAvatarOf(*row.peer);
        view.insert(QStringLiteral("framePath"), face.framePath);
        view.insert(QStringLiteral("decorationPath"), face.decorationPath);
        view.insert(QStringLiteral("placeholderName"), row.peer->name.trimmed().isEmpty() ? railNameInitials(row.name)
                                                                                      : row.peer->name);
    } else {
        photo = row.avatarUrl.value_or(QString()).trimmed();
    }
    view.insert(QStringLiteral("photoUrl"), photo);
    return view;
}

QVariantMap groupRowView(const GroupChatListItem& row, bool selected) {
    const qint64 unread = selected ? 0 : row.unread;
    return {{QStringLiteral("id"), double(row.chatId)},
            {QStringLiteral("name"), translateText(row.title)},
            {QStringLiteral("preview"), railPreview(row.lastText, QStringLiteral("Нет сообщений"))},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("initials"), railNameInitials(row.title)},
            {QStringLiteral("hasProfile"), false},
            {QStringLiteral("badge"), unread > 0 ? translateText(railUnreadBadgeText(unread)) : QString()},
            {QStringLiteral("photoUrl"), row.avatar.value_or(QString()).trimmed()}};
}

}  // namespace

void ConversationListPageState::setDecorRefreshForTesting(std::function<Task<void>()> refresh) {
    decorRefreshForTesting() = std::move(refresh);
}

ConversationListPageState::ConversationListPageState(QObject* parent) : QObject(parent) {}

ConversationListPageState::~ConversationListPageState() {
    refreshTimer_.stop();
    if (started_) saveLayout();
}

void ConversationListPageState::start() {
    if (started_) return;
    started_ = true;
    // The rows are read from the store afresh; its changes rebuild from here on.
    ConversationsStore& store = ConversationsStore::instance();
    connect(&store, &ConversationsStore::dialogsChanged, this, [this] {
        if (mode_ == MessageQuickSwitchMode::Pm) emit rowsChanged();
    });
    connect(&store, &ConversationsStore::groupChatsChanged, this, [this] {
        if (mode_ == MessageQuickSwitchMode::Group) emit rowsChanged();
    });
    configuredKey_ = currentLayoutKey();
    configuredStatic_ = hasStaticRows();
    configuredMode_ = mode_;
    const ConversationListLayout& layout = ConversationListLayoutCache::entry(configuredKey_);
    visiblePmCount_ = std::max(kRailFirstRows, layout.visiblePmCount);
    visibleGroupCount_ = std::max(kRailFirstRows, layout.visibleGroupCount);
    initialOffset_ = std::max(0.0, std::isfinite(layout.scrollOffset) ? layout.scrollOffset : 0.0);
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::Resumed) reload(true);
    });
    QPointer<ConversationListPageState> self(this);
    launch([self, refresh = decorRefreshForTesting()]() -> Task<void> {
        try {
            if (refresh) co_await refresh();
            else co_await ProfileDecorCatalog::refresh(false);
        } catch (...) {
            co_return;  // the frames drawn stay as they are
        }
        if (self) emit self->rowsChanged();
    });
    async::post([self] {
        if (!self) return;
        self->scheduleScrollRestore();
        self->reload(false);
    });
    refreshTimer_.start(kRefreshEvery, [this] { reload(false); });
    emit rowsChanged();
}

void ConversationListPageState::reload(bool force) {
    if (!started_ || !routeCurrent_) return;
    ConversationsStore& store = ConversationsStore::instance();
    launch([&store, force, group = mode_ == MessageQuickSwitchMode::Group]() -> Task<void> {
        if (group) co_await store.refreshGroupChats(force);
        else co_await store.refreshDialogs(force);
    });
}

QString ConversationListPageState::currentLayoutKey() const {
    return conversationListLayoutKey(mode_, layoutKey_, hasStaticRows(), width_);
}

PmDialogListState ConversationListPageState::pmListState() const {
    const PmDialogListState& store = ConversationsStore::instance().dialogs();
    if (!hasStaticRows()) return store;
    return mergeRailStaticRows(*staticRows_, store, staticLoading_, staticLoadingMore_, staticHasMore_);
}

const GroupChatListState& ConversationListPageState::groupListState() const {
    return ConversationsStore::instance().groupChats();
}

int ConversationListPageState::totalRows() const {
    return int(mode_ == MessageQuickSwitchMode::Group ? groupListState().items.size() : pmListState().items.size());
}

std::optional<int> ConversationListPageState::selectedIndex() const {
    if (mode_ == MessageQuickSwitchMode::Group) {
        if (!selectedChatId_) return std::nullopt;
        const QList<GroupChatListItem>& items = groupListState().items;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i].chatId == *selectedChatId_) return int(i);
        return std::nullopt;
    }
    if (!selectedPeerId_) return std::nullopt;
    const QList<PmDialogListItem> items = pmListState().items;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].peerId == *selectedPeerId_) return int(i);
    return std::nullopt;
}

void ConversationListPageState::setStoredVisibleCount(int count) {
    if (mode_ == MessageQuickSwitchMode::Group) visibleGroupCount_ = count;
    else visiblePmCount_ = count;
}

int ConversationListPageState::visibleCount() const {
    const int n = railVisibleRowCount(storedVisibleCount(), totalRows(), selectedIndex());
    if (storedVisibleCount() < n) {
        // The open conversation stays among the shown rows, and the rail of
        // the next screen remembers it.
        auto* self = const_cast<ConversationListPageState*>(this);
        self->setStoredVisibleCount(n);
        if (started_) self->saveLayout();
    }
    return n;
}

QVariantList ConversationListPageState::rows() const {
    QVariantList out;
    const int n = visibleCount();
    if (mode_ == MessageQuickSwitchMode::Group) {
        const QList<GroupChatListItem>& items = groupListState().items;
        for (int i = 0; i < n; ++i)
            out << groupRowView(items[i], selectedChatId_ && items[i].chatId == *selectedChatId_);
        return out;
    }
    const QList<PmDialogListItem> items = pmListState().items;
    for (int i = 0; i < n; ++i) out << pmRowView(items[i], selectedPeerId_ && items[i].peerId == *selectedPeerId_);
    return out;
}

bool ConversationListPageState::showsPlaceholders() const {
    if (mode_ == MessageQuickSwitchMode::Group) return groupListState().items.isEmpty() && groupListState().isLoading;
    const PmDialogListState state = pmListState();
    return state.items.isEmpty() && state.isLoading;
}

bool ConversationListPageState::footerBusy() const {
    if (mode_ == MessageQuickSwitchMode::Group) {
        const GroupChatListState& state = groupListState();
        return state.isLoadingMore || groupLoadingMore_ || (state.isLoading && !state.items.isEmpty());
    }
    const PmDialogListState state = pmListState();
    return state.isLoadingMore || pmLoadingMore_ || (!hasStaticRows() && state.isLoading && !state.items.isEmpty());
}

bool ConversationListPageState::footerMore() const {
    const int total = totalRows();
    if (total == 0) return false;
    if (visibleCount() < total) return true;
    if (mode_ == MessageQuickSwitchMode::Group) return groupListState().hasMore;
    return hasStaticRows() ? staticHasMore_ : pmListState().hasMore;
}

void ConversationListPageState::showMoreFromView() {
    // Never inside the list's own layout (its scroll reports come from
    // there): new rows while the list takes its model are a binding loop.
    if (showMorePending_) return;
    showMorePending_ = true;
    QPointer<ConversationListPageState> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self) return;
            self->showMorePending_ = false;
            launch([self]() -> Task<void> {
                if (self) co_await self->showMore();
            });
        },
        Qt::QueuedConnection);
}

Task<void> ConversationListPageState::showMore() {
    const int total = totalRows();
    const int shown = visibleCount();
    if (const std::optional<int> more = railShowMoreCount(storedVisibleCount(), shown, total)) {
        setStoredVisibleCount(*more);
        emit rowsChanged();
        saveLayout();
        co_return;
    }
    QPointer<ConversationListPageState> self(this);
    ConversationsStore& store = ConversationsStore::instance();
    if (mode_ == MessageQuickSwitchMode::Group) {
        const GroupChatListState& state = groupListState();
        if (!state.hasMore || state.isLoading || state.isLoadingMore || groupLoadingMore_) co_return;
        groupLoadingMore_ = true;
        // The rows are coming: the count grows before they arrive.
        setStoredVisibleCount(std::max(storedVisibleCount(), shown) + kRailMoreRows);
        emit rowsChanged();
        saveLayout();
        try {
            co_await store.loadMoreGroupChats();
        } catch (...) {
        }
        if (!self) co_return;
        groupLoadingMore_ = false;
        emit rowsChanged();
        co_return;
    }
    const bool withStatic = hasStaticRows();
    const PmDialogListState state = pmListState();
    const bool hasMore = withStatic ? staticHasMore_ : state.hasMore;
    if (!hasMore || state.isLoading || state.isLoadingMore || staticLoadingMore_ || pmLoadingMore_) co_return;
    if (withStatic && !loadMoreStatic_ && !receivers(SIGNAL(loadMoreStaticRequested()))) co_return;
    pmLoadingMore_ = true;
    setStoredVisibleCount(std::max(storedVisibleCount(), shown) + kRailMoreRows);
    emit rowsChanged();
    saveLayout();
    try {
        if (!withStatic) co_await store.loadMoreDialogs();
        else if (loadMoreStatic_) co_await loadMoreStatic_();
        else emit loadMoreStaticRequested();  // the owner's loading flag guards from here
    } catch (...) {
    }
    if (!self) co_return;
    pmLoadingMore_ = false;
    emit rowsChanged();
}

void ConversationListPageState::tapRow(int index) {
    if (index < 0 || index >= visibleCount()) return;
    saveLayout();
    if (mode_ == MessageQuickSwitchMode::Group) emit groupSelected(QVariant::fromValue(groupListState().items[index]));
    else emit pmSelected(QVariant::fromValue(pmListState().items[index]));
}

void ConversationListPageState::onScrolled(double offset, double maxExtent) {
    offset_ = std::isfinite(offset) ? offset : 0;
    maxExtent_ = std::isfinite(maxExtent) ? maxExtent : 0;
    if (listAttached_) saveLayout();
    if (!routeCurrent_) return;
    const double remaining = std::max(0.0, maxExtent_ - offset_);
    if (remaining <= (expanded() ? 280 : 210)) showMoreFromView();
}

void ConversationListPageState::setListAttached(bool attached) { listAttached_ = attached; }

void ConversationListPageState::saveLayout(const QString& key) {
    ConversationListLayout& layout = ConversationListLayoutCache::entry(key.isEmpty() ? currentLayoutKey() : key);
    layout.visiblePmCount = std::max(kRailFirstRows, visiblePmCount_);
    layout.visibleGroupCount = std::max(kRailFirstRows, visibleGroupCount_);
    if (listAttached_) layout.scrollOffset = railOffsetToSave(layout.scrollOffset, offset_, maxExtent_);
}

double ConversationListPageState::restoreOffset(double currentOffset, double maxExtent) {
    scrollRestoreScheduled_ = false;
    if (!started_ || !listAttached_) return -1;
    const double saved = ConversationListLayoutCache::entry(currentLayoutKey()).scrollOffset;
    if (!(saved > 0)) return -1;
    const double target = std::clamp(saved, 0.0, std::max(0.0, std::isfinite(maxExtent) ? maxExtent : 0.0));
    return std::abs(target - currentOffset) > 1 ? target : -1;
}

void ConversationListPageState::scheduleScrollRestore() {
    if (scrollRestoreScheduled_) return;
    scrollRestoreScheduled_ = true;
    emit scrollRestoreRequested();
}

void ConversationListPageState::reconfigure() {
    if (started_) {
        saveLayout(configuredKey_);
        const QString key = currentLayoutKey();
        const bool same = configuredMode_ == mode_ && configuredStatic_ == hasStaticRows() && configuredKey_ == key;
        configuredKey_ = key;
        configuredStatic_ = hasStaticRows();
        configuredMode_ = mode_;
        if (!same) {
            const ConversationListLayout& layout = ConversationListLayoutCache::entry(key);
            visiblePmCount_ = std::max(kRailFirstRows, layout.visiblePmCount);
            visibleGroupCount_ = std::max(kRailFirstRows, layout.visibleGroupCount);
            pmLoadingMore_ = false;
            groupLoadingMore_ = false;
            scheduleScrollRestore();
        }
    }
    emit configurationChanged();
    emit rowsChanged();
}

void ConversationListPageState::setMode(MessageQuickSwitchMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    reconfigure();
}

void ConversationListPageState::setModeText(const QString& mode) {
    setMode(mode == QStringLiteral("group") ? MessageQuickSwitchMode::Group : MessageQuickSwitchMode::Pm);
}

void ConversationListPageState::setSelectedPeerId(std::optional<qint64> id) {
    if (id == selectedPeerId_) return;
    selectedPeerId_ = id;
    reconfigure();
}

void ConversationListPageState::setQmlSelectedPeerId(double id) {
    setSelectedPeerId(id > 0 ? std::optional<qint64>(qint64(id)) : std::nullopt);
}

void ConversationListPageState::setSelectedChatId(std::optional<qint64> id) {
    if (id == selectedChatId_) return;
    selectedChatId_ = id;
    reconfigure();
}

void ConversationListPageState::setQmlSelectedChatId(double id) {
    setSelectedChatId(id > 0 ? std::optional<qint64>(qint64(id)) : std::nullopt);
}

void ConversationListPageState::setStaticRows(std::optional<QList<PmDialogListItem>> rows) {
    if (rows == staticRows_) return;
    staticRows_ = std::move(rows);
    reconfigure();
}

QVariant ConversationListPageState::qmlStaticRows() const {
    if (!staticRows_) return {};
    QVariantList out;
    for (const PmDialogListItem& row : *staticRows_) out << QVariant::fromValue(row);
    return out;
}

void ConversationListPageState::setQmlStaticRows(const QVariant& rows) {
    const QVariant value =
        rows.metaType() == QMetaType::fromType<QJSValue>() ? rows.value<QJSValue>().toVariant() : rows;
    if (!value.isValid() || value.isNull()) {
        setStaticRows(std::nullopt);
        return;
    }
    QList<PmDialogListItem> list;
    for (const QVariant& row : value.toList())
        if (row.canConvert<PmDialogListItem>()) list << row.value<PmDialogListItem>();
    setStaticRows(std::move(list));
}

void ConversationListPageState::setStaticHasMore(bool more) {
    if (more == staticHasMore_) return;
    staticHasMore_ = more;
    emit configurationChanged();
    emit rowsChanged();
}

void ConversationListPageState::setStaticLoadingMore(bool loading) {
    if (loading == staticLoadingMore_) return;
    staticLoadingMore_ = loading;
    emit configurationChanged();
    emit rowsChanged();
}

void ConversationListPageState::setStaticLoading(bool loading) {
    if (loading == staticLoading_) return;
    staticLoading_ = loading;
    emit configurationChanged();
    emit rowsChanged();
}

void ConversationListPageState::setRailWidth(double width) {
    if (width == width_) return;
    width_ = width;
    reconfigure();
}

void ConversationListPageState::setLayoutKey(const QString& key) {
    if (key == layoutKey_) return;
    layoutKey_ = key;
    reconfigure();
}

void ConversationListPageState::setRouteCurrent(bool current) {
    if (current == routeCurrent_) return;
    routeCurrent_ = current;
    emit configurationChanged();
}

}  // namespace quorvinel

#include "moc_conversation_list_page_state.cpp"
