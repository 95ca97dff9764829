#pragma once

// The wide dashboard column's members of the root screen for its view: the
// continue-watching tabs, carousels and card actions over the lists that
// RootDashboardLoads keeps, the daily-wheel teaser's texts, the community
// links card and the recent comments' actions. The card actions are the
// continue-watching block's (opening, clearing, the clear question), run
// with the root's lists and reloads.

#include "core/async/task.h"
#include "shell/legacy_root_screen_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace quorvinel {

namespace home {
class ContinueWatchingBlock;
}
class RootDashboardLoads;

// What the teaser card shows.
struct DailyWheelTeaserView {
    QString subtitle;   // empty: none
    bool badgeShown = false;
    qint64 badgeCount = 0;
    bool iconActive = false;
    // The accent: the theme's tertiary colour while spins remain, else primary.
    bool spinsAccent = false;
    QString bonusLine;  // "Бонусные прокрутки: N", empty: none
};

// `counts` is none without a summary.
DailyWheelTeaserView dailyWheelTeaserView(bool signedIn, const std::optional<DailyWheelTeaserCounts>& counts,
                                          bool loading);

// What the links and posts actions call; tests replace them.
struct RootDashboardActionServices {
    std::function<bool()> isShown;
    std::function<bool()> signedIn;
    std::function<Task<bool>(QUrl)> openExternal;
    std::function<void(QString)> copyText;
    // Already translated; an action label with its callback, or none.
    std::function<void(QString text, std::chrono::milliseconds duration, QString actionLabel,
                       std::function<void()> action)>
        toast;
    // Fetches the post and shows it; completes when its page closes.
    std::function<Task<void>(qint64 postId)> openPost;
    std::function<void()> reloadComments;
    std::function<void(std::exception_ptr, QString context)> reportError;

    static RootDashboardActionServices defaults(LegacyRootScreenState& screen);
};

class RootDashboard : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool continueWatchingShown READ continueWatchingShown NOTIFY changed)
    Q_PROPERTY(bool continueWatchingLoading READ continueWatchingLoading NOTIFY changed)
    Q_PROPERTY(int continueWatchingTab READ continueWatchingTab NOTIFY changed)
    Q_PROPERTY(QVariantList recentCards READ recentCards NOTIFY changed)
    Q_PROPERTY(QVariantList voiceOverCards READ voiceOverCards NOTIFY changed)
    Q_PROPERTY(int recentPage READ recentPage NOTIFY changed)
    Q_PROPERTY(int voiceOverPage READ voiceOverPage NOTIFY changed)
    Q_PROPERTY(bool communityExpanded READ communityExpanded NOTIFY changed)
    // [{ icon, title, subtitle, link }] in card order, translated.
    Q_PROPERTY(QVariantList communityLinks READ communityLinks NOTIFY changed)
    Q_PROPERTY(QString teaserSubtitle READ teaserSubtitle NOTIFY changed)
    Q_PROPERTY(bool teaserBadgeShown READ teaserBadgeShown NOTIFY changed)
    Q_PROPERTY(qint64 teaserBadgeCount READ teaserBadgeCount NOTIFY changed)
    Q_PROPERTY(bool teaserIconActive READ teaserIconActive NOTIFY changed)
    Q_PROPERTY(bool teaserSpinsAccent READ teaserSpinsAccent NOTIFY changed)
    Q_PROPERTY(QString teaserBonusLine READ teaserBonusLine NOTIFY changed)

public:
    static constexpr auto kLinkCopiedToast = std::chrono::seconds(3);
    static constexpr auto kShareToast = std::chrono::seconds(4);
    static inline const QString kLinkFailedContext = QStringLiteral("wide sidebar external link failed");

    RootDashboard(LegacyRootScreenState& screen, RootDashboardLoads& loads, RootDashboardActionServices services,
                  QObject* parent = nullptr);

    bool continueWatchingShown() const;
    bool continueWatchingLoading() const;
    int continueWatchingTab() const;
    QVariantList recentCards() const;
    QVariantList voiceOverCards() const;
    int recentPage() const;
    int voiceOverPage() const;
    bool communityExpanded() const { return communityExpanded_; }
    QVariantList communityLinks() const;
    QString teaserSubtitle() const { return teaser().subtitle; }
    bool teaserBadgeShown() const { return teaser().badgeShown; }
    qint64 teaserBadgeCount() const { return teaser().badgeCount; }
    bool teaserIconActive() const { return teaser().iconActive; }
    bool teaserSpinsAccent() const { return teaser().spinsAccent; }
    QString teaserBonusLine() const { return teaser().bonusLine; }
    DailyWheelTeaserView teaser() const;
    home::ContinueWatchingBlock& block() { return *block_; }

    // Nothing when the tab is selected; else selects it with its page
    // clamped, and the carousel jumps there after the frame.
    Q_INVOKABLE void selectContinueWatchingTab(int tab);
    // Wraps around; nothing with one entry or none.
    Q_INVOKABLE void goToRecentPage(int index);
    Q_INVOKABLE void goToVoicePage(int index);
    // A swipe settled on `index` of list 0 (recent) or 1 (voice-over).
    Q_INVOKABLE void pageSettled(int list, int index);

    Q_INVOKABLE void openRecent(qint64 animeId);
    Q_INVOKABLE void clearRecent(qint64 animeId);
    Q_INVOKABLE void openVoiceOver(const QString& slot);
    Q_INVOKABLE void clearVoiceOver(const QString& slot);
    // The clear question's answer (dismissing it answers false).
    Q_INVOKABLE void answerClearConfirm(bool confirmed);

    Q_INVOKABLE void toggleCommunity();
    Q_INVOKABLE void openLink(const QString& link) { (void)openSidebarLink(link); }
    Q_INVOKABLE void shareApp() { (void)shareAppLink(); }
    Q_INVOKABLE void openPost(qint64 postId) { (void)openPostById(postId); }
    Q_INVOKABLE void refreshComments();
    Q_INVOKABLE void openDailyWheel();
    // The home entry selected from another tab: a plain reload.
    Q_INVOKABLE void reloadContinueWatching();

    // Nothing for a text that is no absolute link; a link the platform does
    // not open is copied, with a toast.
    Task<void> openSidebarLink(QString link);
    Task<void> shareAppLink();
    Task<void> openPostById(qint64 postId);

signals:
    void changed();
    void clearConfirmRequested(const QString& title, const QString& text, const QString& cancelLabel,
                               const QString& confirmLabel);
    // The carousel of `list` moves to `index`, animated or at once.
    void pageRequested(int list, int index, bool animated);

private:
    bool shown() const { return !services_.isShown || services_.isShown(); }
    void goToPage(int list, int index);
    void requestPagesAfterFrame();

    QPointer<LegacyRootScreenState> screen_;
    QPointer<RootDashboardLoads> loads_;
    RootDashboardActionServices services_;
    home::ContinueWatchingBlock* block_ = nullptr;
    bool communityExpanded_ = false;
};

// The root screen's dashboard, made on first use as the screen's child.
RootDashboard* rootDashboardOf(LegacyRootScreenState& screen);

}  // namespace quorvinel
