#pragma once

// The daily wheel's own page on tablets and the desktop: a sidebar that
// repeats the root's navigation (choosing an entry closes the page with a
// DailyWheelRootTarget) and, on the desktop, the recently watched titles.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/titles/title_route_args.h"
#include "core/ui/soft_keyboard.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>


namespace quorvinel {

class ContinueWatchingOpener;

// One sidebar entry.
struct DailyWheelNavItem {
    DailyWheelRootTarget target = DailyWheelRootTarget::Home;
    QString label;  // the keyed text's key
    QString icon;
    QString selectedIcon;
};

// home, schedule, profile, my list, and messages only while signed in.
QList<DailyWheelNavItem> dailyWheelNavItems(bool signedIn);

// The sidebar's width: 268 on the desktop, else 206 wider than high, 190 not.
double dailyWheelSidebarWidth(bool isDesktop, bool landscape);

class DailyWheelPageFrameState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isDesktop READ isDesktop WRITE setIsDesktop NOTIFY isDesktopChanged)
    // The page's navigator (a StackView): titles open above the wheel page.
    Q_PROPERTY(QQuickItem* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    // [{ target, label, icon, selectedIcon }] in sidebar order.
    Q_PROPERTY(QVariantList navItems READ navItems NOTIFY navItemsChanged)
    // [{ id, title, episodeLabel, posterUrl }].
    Q_PROPERTY(QVariantList recentEntries READ recentEntriesForQml NOTIFY changed)
    Q_PROPERTY(bool recentLoading READ recentLoading NOTIFY changed)
    // The title id being opened, or -1.
    Q_PROPERTY(double openingRecentId READ openingRecentIdForQml NOTIFY changed)

public:
    struct Services {
        std::function<bool()> signedIn;
        std::function<Task<std::vector<RecentlyViewedEntry>>(int limit)> loadEntries;
        // Unset: the title route on `navigator`.
        std::function<Task<void>(TitleRouteArgs)> pushRoute;
        // Unset: the app's toast over the frame's view.
        std::function<void(QString)> showToast;
        // Unset: the server's title lookup.
        std::function<Task<std::optional<AnimeDetails>>(qint64 id)> fetchAnime;
    };

    static constexpr int kRecentLimit = 10;

    explicit DailyWheelPageFrameState(QObject* parent = nullptr);
    ~DailyWheelPageFrameState() override;
    void setServicesForTesting(Services services);

    // The frame's start: the session listener; the desktop loads its panel.
    Q_INVOKABLE void start();
    void dispose() {
        shown_ = false;
        disconnect(sessionConnection_);
    }

    bool isDesktop() const { return isDesktop_; }
    void setIsDesktop(bool desktop);
    QQuickItem* navigator() const { return navigator_; }
    void setNavigator(QQuickItem* navigator);
    QVariantList navItems() const;
    Q_INVOKABLE double sidebarWidth(bool landscape) const { return dailyWheelSidebarWidth(isDesktop_, landscape); }

    const std::vector<RecentlyViewedEntry>& recentEntries() const { return recentEntries_; }
    bool recentLoading() const { return recentLoading_; }
    std::optional<qint64> openingRecentId() const;

    // A failure propagates after the loading flag is cleared; the old list stays.
    Task<void> reloadRecentEntries();
    Task<void> openRecentEntry(RecentlyViewedEntry entry);
    Q_INVOKABLE void openRecentAt(int index);
    // The desktop sidebar was dragged: the on-screen keyboard goes.
    Q_INVOKABLE void hideKeyboard() { hideSoftKeyboard(); }

signals:
    void changed();
    void isDesktopChanged();
    void navigatorChanged();
    void navItemsChanged();

private:
    QVariantList recentEntriesForQml() const;
    double openingRecentIdForQml() const { return double(openingRecentId().value_or(-1)); }
    ContinueWatchingOpener& opener();

    Services services_;
    bool isDesktop_ = false;
    bool started_ = false;
    bool shown_ = true;
    QPointer<QQuickItem> navigator_;
    std::vector<RecentlyViewedEntry> recentEntries_;
    bool recentLoading_ = false;
    ContinueWatchingOpener* opener_ = nullptr;
    QMetaObject::Connection sessionConnection_;
};

}  // namespace quorvinel
