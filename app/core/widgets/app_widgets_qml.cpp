#include "core/widgets/app_widgets_qml.h"

#include "core/ui/app_layout_scope.h"
#include "core/widgets/avatar_rules.h"
#include "core/widgets/feed_comment_texts.h"
#include "core/widgets/member_avatar.h"
#include "core/widgets/nav_item_metrics.h"
#include "core/widgets/screen_hooks.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

namespace quorvinel {

AppWidgets::AppWidgets(QObject* parent) : QObject(parent) {}

QString AppWidgets::avatarLetter(const QString& name) const { return quorvinel::avatarLetter(name); }

QVariantMap AppWidgets::avatarGeometry(double radius, double frameExtra) const {
    const UserAvatarGeometry g = userAvatarGeometry(radius, frameExtra);
    return {{"diameter", g.diameter}, {"frameSide", g.frameSide}, {"viewSide", g.viewSide},
            {"letterSize", g.letterSize}};
}

QVariantMap AppWidgets::memberAvatar(const QVariant& member) const {
    if (member.canConvert<UserProfile>() && member.metaType() == QMetaType::fromType<UserProfile>())
        return memberAvatarOf(member.value<UserProfile>()).toMap();
    if (member.metaType() == QMetaType::fromType<MemberAvatar>()) return member.value<MemberAvatar>().toMap();
    const QVariantMap map = member.toMap();
    return plainMemberAvatar(map.value(QStringLiteral("name")).toString(),
                             map.value(QStringLiteral("avatarUrl")).toString()).toMap();
}

namespace {

AvatarMediaState mediaState(int s) {
    return s == 1 ? AvatarMediaState::Ready : s == 2 ? AvatarMediaState::Failed : AvatarMediaState::Loading;
}

}  // namespace

bool AppWidgets::avatarDecorationShown(bool hasDecoration, int decorationState) const {
    return avatarLayers(hasDecoration, mediaState(decorationState), false, AvatarMediaState::Loading).decoration;
}

bool AppWidgets::avatarPhotoShown(bool hasDecoration, int decorationState, bool hasPhoto, int photoState) const {
    return avatarLayers(hasDecoration, mediaState(decorationState), hasPhoto, mediaState(photoState)).photo;
}

bool AppWidgets::avatarLetterShown(bool hasDecoration, int decorationState, bool hasPhoto, int photoState) const {
    return avatarLayers(hasDecoration, mediaState(decorationState), hasPhoto, mediaState(photoState)).letter;
}

QVariantMap AppWidgets::navBarItemMetrics(double availableWidth, bool compact) const {
    const NavBarItemMetrics m = quorvinel::navBarItemMetrics(availableWidth, compact);
    return {{"compactSizes", m.compactSizes}, {"iconSize", m.iconSize}, {"labelSize", m.labelSize},
            {"topInset", m.topInset}, {"bottomInset", m.bottomInset}};
}

QVariantMap AppWidgets::navBarProfileItemMetrics(double avatarSize, bool hasFrame, bool compact,
                                                 double availableWidth) const {
    const NavBarProfileItemMetrics m = quorvinel::navBarProfileItemMetrics(avatarSize, hasFrame, compact, availableWidth);
    return {{"compactSizes", m.compactSizes}, {"frameExtra", m.frameExtra}, {"boxWidth", m.boxWidth},
            {"boxHeight", m.boxHeight}, {"height", m.height}, {"lvlSize", m.lvlSize},
            {"levelSize", m.levelSize}, {"labelSize", m.labelSize}};
}

QString AppWidgets::navBarProfileTooltip(const QString& levelTitle, int level) const {
    return quorvinel::navBarProfileTooltip(levelTitle, level);
}

QString AppWidgets::unreadCountBadgeText(int count) const { return quorvinel::unreadCountBadgeText(count); }

double AppWidgets::availableWidth(QObject* object) const {
    const auto* item = qobject_cast<QQuickItem*>(object);
    if (const auto scope = layoutScopeOf(item)) return scope->unscaledSize.width();
    const QQuickWindow* window = item ? item->window() : nullptr;
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen->size().width() : 0;
}

QString AppWidgets::feedCommentAuthorName(const QString& name) const { return quorvinel::feedCommentAuthorName(name); }

QString AppWidgets::feedCommentPostTitle(const QString& title) const { return quorvinel::feedCommentPostTitle(title); }

QString AppWidgets::feedCommentPreview(const QString& text) const { return quorvinel::feedCommentPreview(text); }

QString AppWidgets::relativeDayLabel(const QDateTime& time) const {
    return quorvinel::relativeDayLabel(time.isValid() ? std::optional(time) : std::nullopt);
}

QString AppWidgets::avatarUrlOf(const QString& avatar) const {
    return quorvinel::avatarUrlOf(std::optional(avatar)).value_or(QString());
}

bool AppWidgets::synopsisStaysExpanded(const QVariant& previous, const QVariant& next) const {
    // A card that showed nothing yet, or is handed something else, starts folded.
    if (!previous.canConvert<AnimeDetails>() || !next.canConvert<AnimeDetails>()) return false;
    return quorvinel::synopsisStaysExpanded(previous.value<AnimeDetails>(), next.value<AnimeDetails>());
}

QString AppWidgets::synopsisToggleLabel(bool expanded) const { return quorvinel::synopsisToggleLabel(expanded); }

int AppWidgets::synopsisFoldedLines() const { return synopsisMaxLines(false); }

}  // namespace quorvinel

#include "moc_app_widgets_qml.cpp"
