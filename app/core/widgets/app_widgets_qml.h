#pragma once

// The rules of the shared avatar and navigation views for QML, as the
// singleton AppWidgets of Quorvinel.Core.Widgets.

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

class AppWidgets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppWidgets(QObject* parent = nullptr);

    Q_INVOKABLE QString avatarLetter(const QString& name) const;
    // {diameter, frameSide, viewSide, letterSize}
    Q_INVOKABLE QVariantMap avatarGeometry(double radius, double frameExtra) const;
    // memberAvatarOf of a UserProfile (a MemberAvatar passes through; a map
    // with a name and an avatar address gives a plain avatar).
    Q_INVOKABLE QVariantMap memberAvatar(const QVariant& member) const;
    // The layers of avatarLayers, with the statuses of the decoration and
    // the photo (0 loading, 1 ready, 2 failed).
    Q_INVOKABLE bool avatarDecorationShown(bool hasDecoration, int decorationState) const;
    Q_INVOKABLE bool avatarPhotoShown(bool hasDecoration, int decorationState, bool hasPhoto, int photoState) const;
    Q_INVOKABLE bool avatarLetterShown(bool hasDecoration, int decorationState, bool hasPhoto, int photoState) const;
    // {compactSizes, iconSize, labelSize, topInset, bottomInset}
    Q_INVOKABLE QVariantMap navBarItemMetrics(double availableWidth, bool compact) const;
    // {compactSizes, frameExtra, boxWidth, boxHeight, height, lvlSize, levelSize, labelSize}
    Q_INVOKABLE QVariantMap navBarProfileItemMetrics(double avatarSize, bool hasFrame, bool compact,
                                                     double availableWidth) const;
    Q_INVOKABLE QString navBarProfileTooltip(const QString& levelTitle, int level) const;
    Q_INVOKABLE QString unreadCountBadgeText(int count) const;
    // The width the navigation items measure: the layout scope's unscaled
    // width above `item`, else its screen's width.
    Q_INVOKABLE double availableWidth(QObject* item) const;
    Q_INVOKABLE QString feedCommentAuthorName(const QString& name) const;
    Q_INVOKABLE QString feedCommentPostTitle(const QString& title) const;
    Q_INVOKABLE QString feedCommentPreview(const QString& text) const;
    Q_INVOKABLE QString relativeDayLabel(const QDateTime& time) const;
    // avatarUrlOf of an avatar address ("" for none).
    Q_INVOKABLE QString avatarUrlOf(const QString& avatar) const;
    // The synopsis card's state: whether an open text stays open when the
    // card shows `next` (AnimeDetails values) after `previous`, the toggle's
    // label (untranslated) and the folded line count.
    Q_INVOKABLE bool synopsisStaysExpanded(const QVariant& previous, const QVariant& next) const;
    Q_INVOKABLE QString synopsisToggleLabel(bool expanded) const;
    Q_INVOKABLE int synopsisFoldedLines() const;
};

}  // namespace quorvinel
