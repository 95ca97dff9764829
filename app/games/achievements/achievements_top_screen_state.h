#pragma once

// The achievements leaderboard screen's state: one page of the best 50, the
// load with its busy flag and error, and the rows QML shows (podium, list,
// own row at the bottom).

#include "games/achievements/achievements_api.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <cmath>
#include <functional>
#include <optional>

namespace quorvinel {

// Where the screen reaches beyond itself; tests replace them.
struct AchievementsTopHooks {
    // Instead of the server call; given the focus user id.
    std::function<Task<AchievementTopPage>(qint64 focusUserId)> load;
    std::function<void(qint64 userId)> openPublicProfile;
    std::function<Task<void>()> refreshDecorations;

    static AchievementsTopHooks& instance();
    static void resetForTesting();
};

class AchievementsTopScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double userId READ qmlUserId WRITE setQmlUserId NOTIFY userIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasPage READ hasPage NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(QString totalLabel READ totalLabel NOTIFY changed)
    Q_PROPERTY(QString ownPlaceLabel READ ownPlaceLabel NOTIFY changed)
    Q_PROPERTY(QVariantList podium READ podium NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariant ownRow READ ownRow NOTIFY changed)
    Q_PROPERTY(int decorRevision READ decorRevision NOTIFY changed)

public:
    explicit AchievementsTopScreenState(QObject* parent = nullptr);

    qint64 userId() const { return userId_; }
    void setUserId(qint64 userId);
    double qmlUserId() const { return double(userId_); }
    void setQmlUserId(double userId) { setUserId(std::isfinite(userId) ? qint64(userId) : 0); }
    bool loading() const { return loading_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    bool hasPage() const { return page_.has_value(); }
    int rowCount() const { return page_ ? int(page_->items.size()) : 0; }
    QString totalLabel() const;
    // Empty without an own entry.
    QString ownPlaceLabel() const;
    // Second, first and third, when the page has three rows or more.
    QVariantList podium() const;
    // The rows below the podium (every row without one).
    QVariantList rows() const;
    // The own row appended at the bottom, or undefined.
    QVariant ownRow() const;
    int decorRevision() const { return decorRevision_; }

    qint64 viewerId() const;
    const std::optional<AchievementTopPage>& page() const { return page_; }

    // Refreshes the decoration catalogue and schedules the first load.
    Q_INVOKABLE void start();
    // Nothing while a load runs.
    Q_INVOKABLE void load();
    Q_INVOKABLE void openRow(double userId);

signals:
    void userIdChanged();
    void changed();

private:
    Task<void> runLoad();
    QVariantMap rowOf(const AchievementTopUser& row) const;

    qint64 userId_ = 0;
    std::optional<AchievementTopPage> page_;
    bool loading_ = false;
    std::optional<QString> errorText_;
    int decorRevision_ = 0;
    bool started_ = false;
};

}  // namespace quorvinel
