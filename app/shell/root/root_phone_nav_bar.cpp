#include "shell/root/root_phone_nav_bar.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/messages/chat_records.h"
#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/users/user_account.h"

#include <QGuiApplication>
#include <QInputMethod>

#include <algorithm>
#include <cmath>

namespace quorvinel {

int guestNavBarSelection(int selectedTab) { return selectedTab >= 0 && selectedTab <= 3 ? selectedTab : 0; }

FloatingNavBarLayout floatingNavBarLayout(const FloatingNavBarMetrics& metrics, double availableWidth) {
    FloatingNavBarLayout l;
    l.buttonSize = metrics.compact ? 48 : 54;
    l.notchWidth = (metrics.compact ? 30 : 38) + l.buttonSize;
    l.notchDepth = 0.58 * l.buttonSize;
    l.totalHeight = metrics.barHeight + (metrics.compact ? 19 : 24);
    const double w = std::isfinite(availableWidth) ? availableWidth : 0;
    l.profileSlotWidth = std::clamp(w / 5, 58.0, 96.0);
    return l;
}

NavBarProfile navBarProfileOf(const UserAccount& account) {
    NavBarProfile p;
    if (account.avatarUrl) {
        const std::optional<QString> normalized = normalizeAvatarUrl(*account.avatarUrl);
        p.photoUrl = siteUrlWithAvatarCacheBust(normalized).value_or(normalized.value_or(QString()));
    }
    if (const auto key = profileFrameKeyOf(account)) p.framePath = profileFrameAssetPath(*key).value_or(QString());
    if (const auto key = profileAvatarKeyOf(account))
        p.decorationAvatarPath = profileAvatarAssetPath(*key).value_or(QString());
    p.userName = account.name;
    if (account.currentRank) {
        p.level = std::max<qint64>(account.currentRank->effectiveLevel(), 1);
        p.levelTitle = account.currentRank->name.trimmed();
    }
    return p;
}

RootPhoneNavBarState::RootPhoneNavBarState(QObject* parent) : QObject(parent) {
    connect(&UserSession::instance(), &UserSession::revisionChanged, this, &RootPhoneNavBarState::changed);
    if (QInputMethod* input = qGuiApp ? QGuiApplication::inputMethod() : nullptr) {
        connect(input, &QInputMethod::visibleChanged, this, &RootPhoneNavBarState::changed);
        connect(input, &QInputMethod::keyboardRectangleChanged, this, &RootPhoneNavBarState::changed);
    }
}

bool RootPhoneNavBarState::keyboardShown() const {
    if (keyboardInsetForTesting_) return *keyboardInsetForTesting_ > 0;
    const QInputMethod* input = qGuiApp ? QGuiApplication::inputMethod() : nullptr;
    return input && input->isVisible() && input->keyboardRectangle().height() > 0;
}

void RootPhoneNavBarState::setKeyboardInsetForTesting(std::optional<double> inset) {
    keyboardInsetForTesting_ = inset;
    emit changed();
}

void RootPhoneNavBarState::setView(QQuickItem* view) {
    if (view_ == view) return;
    for (const QMetaObject::Connection& c : viewConnections_) disconnect(c);
    viewConnections_.clear();
    view_ = view;
    if (view_) {
        viewConnections_ << connect(view_, &QQuickItem::widthChanged, this, &RootPhoneNavBarState::refresh)
                         << connect(view_, &QQuickItem::heightChanged, this, &RootPhoneNavBarState::refresh)
                         << connect(view_, &QQuickItem::windowChanged, this, &RootPhoneNavBarState::refresh);
    }
    emit viewChanged();
    refresh();
}

void RootPhoneNavBarState::refresh() {
    const FloatingNavBarMetrics next = floatingNavBarMetricsOf(view_);
    if (next == metrics_) return;
    metrics_ = next;
    emit changed();
}

QVariantMap RootPhoneNavBarState::metrics() const {
    return {{QStringLiteral("visible"), metrics_.visible},
            {QStringLiteral("compact"), metrics_.compact},
            {QStringLiteral("sideMargin"), metrics_.sideMargin},
            {QStringLiteral("bottomInset"), metrics_.bottomInset},
            {QStringLiteral("gap"), metrics_.gap},
            {QStringLiteral("barHeight"), metrics_.barHeight}};
}

QVariantMap RootPhoneNavBarState::profile() const {
    const auto& current = UserSession::instance().current();
    if (!current) return {};
    const NavBarProfile p = navBarProfileOf(*current);
    return {{QStringLiteral("photoUrl"), p.photoUrl},
            {QStringLiteral("framePath"), p.framePath},
            {QStringLiteral("decorationAvatarPath"), p.decorationAvatarPath},
            {QStringLiteral("userName"), p.userName},
            {QStringLiteral("level"), p.level},
            {QStringLiteral("levelTitle"), p.levelTitle}};
}

QVariantMap RootPhoneNavBarState::floatingLayout(double availableWidth) const {
    const FloatingNavBarLayout l = floatingNavBarLayout(metrics_, availableWidth);
    return {{QStringLiteral("buttonSize"), l.buttonSize},
            {QStringLiteral("notchWidth"), l.notchWidth},
            {QStringLiteral("notchDepth"), l.notchDepth},
            {QStringLiteral("totalHeight"), l.totalHeight},
            {QStringLiteral("profileSlotWidth"), l.profileSlotWidth}};
}

}  // namespace quorvinel

#include "moc_root_phone_nav_bar.cpp"
