#include "shell/root/root_dashboard.h"

#include "core/build_settings.h"
#include "core/external_url_launcher.h"
#include "core/log/app_log_service.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/home/continue_card_rules.h"
#include "shell/home/continue_watching_block.h"
#include "shell/root/root_dashboard_loads.h"
#include "shell/root/root_notification_router.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickItem>

#include <algorithm>

namespace quorvinel {
namespace {

const QString kPostFailed = QStringLiteral("Не удалось открыть пост");

// The index modulo the count, made non-negative.
int wrappedPage(int index, int count) {
    const int target = index % count;
    return target < 0 ? target + count : target;
}

}  // namespace

DailyWheelTeaserView dailyWheelTeaserView(bool signedIn, const std::optional<DailyWheelTeaserCounts>& counts,
                                          bool loading) {
    DailyWheelTeaserView view;
    if (!signedIn) {
        view.subtitle = translateText(QStringLiteral("Войди в аккаунт, чтобы открыть ежедневные награды."));
        return view;
    }
    const DailyWheelTeaserCounts c = counts.value_or(DailyWheelTeaserCounts{});
    view.badgeShown = c.remainingSpins > 0 || c.bonusSpins > 0;
    view.badgeCount = c.remainingSpins > 0 ? c.remainingSpins : c.bonusSpins;
    view.iconActive = view.badgeShown || c.openBonuses > 0;
    view.spinsAccent = c.remainingSpins > 0;
    if (c.bonusSpins > 0) {
        view.bonusLine = translateTextWith(QStringLiteral("Бонусные прокрутки: {count}"),
                                           {{QStringLiteral("count"), QString::number(c.bonusSpins)}});
    }
    if (!counts && loading) {
        view.subtitle = translateText(QStringLiteral("Проверяем доступные прокрутки..."));
    } else if (c.remainingSpins > 0) {
        view.subtitle.clear();
    } else if (c.openBonuses > 0) {
        view.subtitle = translateTextWith(QStringLiteral("Есть доступные бонусы: {count}"),
                                          {{QStringLiteral("count"), QString::number(c.openBonuses)}});
    } else {
        view.subtitle = translateText(QStringLiteral("Сегодня всё забрано. Новый шанс после 00:00."));
    }
    return view;
}

RootDashboardActionServices RootDashboardActionServices::defaults(LegacyRootScreenState& screen) {
    QPointer<LegacyRootScreenState> root(&screen);
    RootDashboardActionServices s;
    s.isShown = [root] { return root && root->mounted(); };
    s.signedIn = [] { return UserSession::instance().isSignedIn(); };
    s.openExternal = [](QUrl url) { return openExternalUrl(url); };
    s.copyText = [](QString text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    };
    s.toast = [root](QString text, std::chrono::milliseconds duration, QString actionLabel,
                     std::function<void()> action) {
        if (!root) return;
        AppToastData data;
        data.message = text;
        data.duration = duration;
        data.hardEdgeClip = true;
        if (!actionLabel.isEmpty() && action) data.action = AppToastAction{actionLabel, std::move(action)};
        showAppToast(root->view(), std::move(data));
    };
    s.openPost = [root](qint64 postId) -> Task<void> {
        if (!root) co_return;
        QPointer<RootNotificationRouter> router = rootNotificationRouterOf(*root);
        if (router) co_await router->openPost(postId);
    };
    s.reloadComments = [root] {
        if (root) root->loadRecentPostComments();
    };
    s.reportError = [](std::exception_ptr failure, QString context) {
        launch([failure, context]() -> Task<void> { co_await quorvinel::reportError(failure, QString(), context); });
    };
    return s;
}

RootDashboard::RootDashboard(LegacyRootScreenState& screen, RootDashboardLoads& loads,
                             RootDashboardActionServices services, QObject* parent)
    : QObject(parent), screen_(&screen), loads_(&loads), services_(std::move(services)) {
    home::ContinueWatchingHost host;
    QPointer<LegacyRootScreenState> root(&screen);
    QPointer<RootDashboardLoads> lists(&loads);
    host.isShown = [this] { return shown(); };
    host.view = [root]() -> QQuickItem* { return root ? root->view() : nullptr; };
    host.repaint = [this] { emit changed(); };
    host.reloadLists = [lists](bool queueIfBusy, bool silent) -> Task<void> {
        if (lists) co_await lists->loadContinueWatching(queueIfBusy, silent);
    };
    host.titleCleared = [lists](qint64 animeId) {
        if (lists) lists->dropRecentTitle(animeId);
    };
    // The dashboard words every unexpected opening failure the same way.
    host.openFailedText = QStringLiteral("Не удалось открыть тайтл");
    block_ = new home::ContinueWatchingBlock(std::move(host), this);
    connect(block_, &home::ContinueWatchingBlock::clearConfirmRequested, this, &RootDashboard::clearConfirmRequested);
    connect(&loads, &RootDashboardLoads::pagesRestored, this, &RootDashboard::requestPagesAfterFrame);
    connect(&screen, &LegacyRootScreenState::changed, this, &RootDashboard::changed);
}

bool RootDashboard::continueWatchingShown() const { return AppSettings::instance().showRecentlyViewedOnHome(); }
bool RootDashboard::continueWatchingLoading() const { return loads_ && loads_->continueWatchingLoading(); }
int RootDashboard::continueWatchingTab() const { return loads_ ? loads_->continueWatchingTab() : 0; }
int RootDashboard::recentPage() const { return loads_ ? loads_->recentPageIndex() : 0; }
int RootDashboard::voiceOverPage() const { return loads_ ? loads_->voiceOverPageIndex() : 0; }

QVariantList RootDashboard::recentCards() const {
    QVariantList cards;
    if (!loads_) return cards;
    const QDateTime now = QDateTime::currentDateTime();
    for (const RecentlyViewedEntry& entry : loads_->recentEntries()) {
        cards << home::recentCardValue(entry, block_->recentBusy(entry.postId), now);
    }
    return cards;
}

QVariantList RootDashboard::voiceOverCards() const {
    QVariantList cards;
    if (!loads_) return cards;
    for (const KodikWatchProgress& entry : loads_->voiceOverEntries()) {
        const QString slot = home::kodikProgressSlotHash(entry);
        const bool busy = block_->openingVoiceOverSlot() == slot || block_->clearingVoiceOverSlot() == slot;
        cards << home::kodikCardValue(entry, busy);
    }
    return cards;
}

QVariantList RootDashboard::communityLinks() const {
    const auto tile = [](const char* icon, const char* title, const char* subtitle, const QString& link) {
        return QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                           {QStringLiteral("title"), translateText(QString::fromUtf8(title))},
                           {QStringLiteral("subtitle"), translateText(QString::fromUtf8(subtitle))},
                           {QStringLiteral("link"), link}};
    };
    return {tile("campaign", "Основной", "Новости Quorvinel", BuildSettings::communityNewsLink()),
            tile("desktop_windows", "Windows", "Сборки, фиксы и помощь по ПК", BuildSettings::communityWindowsLink()),
            tile("android", "Android", "APK, обновления и помощь", BuildSettings::communityAndroidLink()),
            tile("music_note", "TikTok Quorvinel", "Короткие ролики и новости", BuildSettings::communityShortVideosLink())};
}

DailyWheelTeaserView RootDashboard::teaser() const {
    const bool signedIn = services_.signedIn && services_.signedIn();
    std::optional<DailyWheelTeaserCounts> counts;
    if (screen_ && screen_->hasWheelSummary()) {
        const auto& read = RootScreenHooks::instance().wheelTeaserCounts;
        counts = read ? read(screen_->wheelSummary()) : std::nullopt;
        if (!counts) counts = DailyWheelTeaserCounts{};
    }
    return dailyWheelTeaserView(signedIn, counts, loads_ && loads_->wheelSummaryLoading());
}

// --- continue watching ----------------------------------------------------------

void RootDashboard::selectContinueWatchingTab(int tab) {
    if (!loads_) return;
    const int next = tab == 1 ? 1 : 0;
    if (next == loads_->continueWatchingTab()) return;
    const int count = next == 1 ? loads_->voiceOverCount() : loads_->recentCount();
    const int current = next == 1 ? loads_->voiceOverPageIndex() : loads_->recentPageIndex();
    const int clamped = std::clamp(current, 0, std::max(0, count - 1));
    // One repaint for both changes.
    const QSignalBlocker blocker(loads_.data());
    loads_->setContinueWatchingTab(next);
    if (next == 1) {
        loads_->setPageIndices(loads_->recentPageIndex(), clamped);
    } else {
        loads_->setPageIndices(clamped, loads_->voiceOverPageIndex());
    }
    emit changed();
    QPointer<RootDashboard> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, next, clamped] {
            if (self && self->shown()) emit self->pageRequested(next, clamped, false);
        },
        Qt::QueuedConnection);
}

void RootDashboard::goToRecentPage(int index) { goToPage(0, index); }
void RootDashboard::goToVoicePage(int index) { goToPage(1, index); }

void RootDashboard::goToPage(int list, int index) {
    if (!loads_) return;
    const int count = list == 1 ? loads_->voiceOverCount() : loads_->recentCount();
    if (count <= 1) return;
    const int target = wrappedPage(index, count);
    if (shown()) pageSettled(list, target);
    emit pageRequested(list, target, true);
}

void RootDashboard::pageSettled(int list, int index) {
    if (!loads_ || !shown() || index < 0) return;
    if (list == 1) {
        if (index != loads_->voiceOverPageIndex()) loads_->setPageIndices(loads_->recentPageIndex(), index);
    } else if (index != loads_->recentPageIndex()) {
        loads_->setPageIndices(index, loads_->voiceOverPageIndex());
    }
}

void RootDashboard::requestPagesAfterFrame() {
    QPointer<RootDashboard> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->shown() || !self->loads_) return;
            RootDashboardLoads& loads = *self->loads_;
            if (loads.recentCount() > 0) {
                emit self->pageRequested(0, std::clamp(loads.recentPageIndex(), 0, loads.recentCount() - 1), false);
            }
            if (loads.voiceOverCount() > 0) {
                emit self->pageRequested(1, std::clamp(loads.voiceOverPageIndex(), 0, loads.voiceOverCount() - 1),
                                         false);
            }
        },
        Qt::QueuedConnection);
}

namespace {

// Runs `action` on the block for the first entry that `matches`.
template <class Entry, class Matches, class Action>
void launchForEntry(const std::vector<Entry>& entries, QPointer<home::ContinueWatchingBlock> block, Matches matches,
                    Action action) {
    for (const Entry& entry : entries) {
        if (!matches(entry)) continue;
        launch([block, entry, action]() -> Task<void> {
            if (block) co_await action(*block, entry);
        });
        return;
    }
}

}  // namespace

void RootDashboard::openRecent(qint64 animeId) {
    if (!loads_) return;
    launchForEntry(
        loads_->recentEntries(), block_, [animeId](const RecentlyViewedEntry& e) { return e.postId == animeId; },
        [](home::ContinueWatchingBlock& block, RecentlyViewedEntry e) { return block.openContinueWatchingEntry(e); });
}

void RootDashboard::clearRecent(qint64 animeId) {
    if (!loads_) return;
    launchForEntry(
        loads_->recentEntries(), block_, [animeId](const RecentlyViewedEntry& e) { return e.postId == animeId; },
        [](home::ContinueWatchingBlock& block, RecentlyViewedEntry e) { return block.clearRecentProgress(e); });
}

void RootDashboard::openVoiceOver(const QString& slot) {
    if (!loads_) return;
    launchForEntry(
        loads_->voiceOverEntries(), block_,
        [slot](const KodikWatchProgress& e) { return home::kodikProgressSlotHash(e) == slot; },
        [](home::ContinueWatchingBlock& block, KodikWatchProgress e) { return block.openVoiceOverEntry(e); });
}

void RootDashboard::clearVoiceOver(const QString& slot) {
    if (!loads_) return;
    launchForEntry(
        loads_->voiceOverEntries(), block_,
        [slot](const KodikWatchProgress& e) { return home::kodikProgressSlotHash(e) == slot; },
        [](home::ContinueWatchingBlock& block, KodikWatchProgress e) { return block.clearVoiceOverProgress(e); });
}

void RootDashboard::answerClearConfirm(bool confirmed) { block_->answerClearConfirm(confirmed); }

// --- community links, comments, the wheel ---------------------------------------

void RootDashboard::toggleCommunity() {
    communityExpanded_ = !communityExpanded_;
    emit changed();
}

Task<void> RootDashboard::openSidebarLink(QString link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (link.trimmed().isEmpty() || !url.isValid() || url.isRelative()) co_return;
    QPointer<RootDashboard> self(this);
    // A link that did not open is copied even when the dashboard went
    // meanwhile: it is never lost. Only the toast needs the dashboard shown.
    const auto copyText = services_.copyText;
    const auto reportError = services_.reportError;
    bool opened = false;
    try {
        const auto open = services_.openExternal;
        opened = co_await open(url);
    } catch (...) {
        if (reportError) reportError(std::current_exception(), kLinkFailedContext);
    }
    if (opened) co_return;
    if (copyText) copyText(link.trimmed());
    if (!self || !self->shown()) co_return;
    if (services_.toast) services_.toast(translateText(QStringLiteral("Ссылка скопирована")), kLinkCopiedToast, {}, {});
}

Task<void> RootDashboard::shareAppLink() {
    const QString link = BuildSettings::appInfoPageLink();
    if (services_.copyText) services_.copyText(link);
    if (!shown() || !services_.toast) co_return;
    QPointer<RootDashboard> self(this);
    services_.toast(translateText(QStringLiteral("Ссылка на приложение скопирована")), kShareToast,
                    translateText(QStringLiteral("Открыть")), [self, link] {
                        if (self) (void)self->openSidebarLink(link);
                    });
}

Task<void> RootDashboard::openPostById(qint64 postId) {
    if (!services_.signedIn() || postId < 1 || !shown()) co_return;
    QPointer<RootDashboard> self(this);
    bool failed = false;
    try {
        const auto open = services_.openPost;
        co_await open(postId);
        // Gone meanwhile: the post page was never shown.
        if (!self || !self->shown()) co_return;
        if (self->services_.reloadComments) self->services_.reloadComments();
    } catch (...) {
        failed = true;
    }
    if (failed && self && self->shown() && self->services_.toast) {
        self->services_.toast(translateText(kPostFailed), std::chrono::seconds(4), {}, {});
    }
}

void RootDashboard::refreshComments() {
    if (services_.reloadComments) services_.reloadComments();
}

void RootDashboard::openDailyWheel() {
    if (screen_) screen_->requestDailyWheel();
}

void RootDashboard::reloadContinueWatching() {
    launch([loads = loads_]() -> Task<void> {
        if (loads) co_await loads->loadContinueWatching(false, false);
    });
}

RootDashboard* rootDashboardOf(LegacyRootScreenState& screen) {
    static const QString kName = QStringLiteral("rootDashboard");
    if (auto* existing = screen.findChild<RootDashboard*>(kName, Qt::FindDirectChildrenOnly)) return existing;
    auto* dashboard =
        new RootDashboard(screen, *rootDashboardLoadsOf(screen), RootDashboardActionServices::defaults(screen), &screen);
    dashboard->setObjectName(kName);
    return dashboard;
}

}  // namespace quorvinel

#include "moc_root_dashboard.cpp"
