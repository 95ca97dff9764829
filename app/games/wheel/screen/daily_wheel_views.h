#pragma once

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

// The wheel views' shared rules for QML (daily_wheel_view_rules.h).
class DailyWheelViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The family of the stage's texts.
    Q_PROPERTY(QString stageFontFamily READ stageFontFamily CONSTANT)

public:
    using QObject::QObject;

    QString stageFontFamily() const;

    Q_INVOKABLE QColor rarityColor(const QString& rarity) const;
    Q_INVOKABLE QColor accentColor(const QString& theme, const QColor& primary) const;
    Q_INVOKABLE QString bonusPercent(double value) const;
    Q_INVOKABLE double headerTextScale(double scale) const;
    Q_INVOKABLE QString pluralForm(double count, const QString& one, const QString& few, const QString& many) const;
    // "Текущая серия входов: N день. Пропуск дня сбрасывает серию."
    Q_INVOKABLE QString streakText(double days) const;
    Q_INVOKABLE double stageHeight(double screenHeight, double insetTop, double insetBottom, double width) const;
    Q_INVOKABLE double headerFold(double scrolledAway, double fullHeight, double shrunkHeight) const;
    Q_INVOKABLE double easeOutCubic(double t) const;
    Q_INVOKABLE bool chipNarrow(double width, bool compact) const;
    Q_INVOKABLE QString placeText(double place) const;
    // Colour `from` moved `amount` of the way towards `to`.
    Q_INVOKABLE QColor mix(const QColor& from, const QColor& to, double amount) const;
    Q_INVOKABLE QColor withAlpha(const QColor& color, double alpha) const;

    // --- prize views (daily_wheel_prize_views.h) ---
    Q_INVOKABLE QColor orbitRarityColor(const QString& rarity) const;
    // Translated, upper case.
    Q_INVOKABLE QString kindShortLabel(const QVariantMap& prize) const;
    Q_INVOKABLE double chancePercent(const QVariantMap& prize) const;
    // The chance text, or "—" without a chance.
    Q_INVOKABLE QString chanceText(const QVariantMap& prize) const;
    // "Шанс 5%" or "Шанс не указан", translated.
    Q_INVOKABLE QString chancePhrase(const QVariantMap& prize) const;
    // The orbit card's "ШАНС 5.0%", or "" without a server chance.
    Q_INVOKABLE QString orbitChanceLine(const QVariantMap& prize) const;
    Q_INVOKABLE QString rarityLabel(const QString& rarity) const;
    Q_INVOKABLE QString chancePlace(int index) const;
    // The chance card's accessibility label.
    Q_INVOKABLE QString chanceCardLabel(int index, int total, const QVariantMap& prize) const;
    Q_INVOKABLE QString winAgeLabel(const QVariantMap& win) const;
    // The chips' age text and when it changes next (0: never).
    Q_INVOKABLE QString winAgeText(const QVariantMap& win) const;
    Q_INVOKABLE int winAgeRefreshMs(const QVariantMap& win) const;
    Q_INVOKABLE QString stillAvatar(const QString& address) const;
    Q_INVOKABLE bool recentPaneCompact(double width, double textScale) const;
    Q_INVOKABLE bool isDecorKind(const QString& type) const;
    Q_INVOKABLE QString decorPreviewPath(const QVariantMap& prize, bool light) const;
    Q_INVOKABLE QString kindIcon(const QVariantMap& prize) const;
    Q_INVOKABLE QString decorPreviewIcon(const QVariantMap& prize) const;
    Q_INVOKABLE QString prizeIconAsset(const QVariantMap& prize) const;
    Q_INVOKABLE QString backgroundFallback(const QString& path) const;
    Q_INVOKABLE double pictureInset(double size) const;
    // Whether a decoration may move here: the wheel's animations allowed and
    // a desktop or TV form factor.
    Q_INVOKABLE bool decorMotion(bool animationsEnabled, bool phone, bool tablet) const;
    Q_INVOKABLE int decodeSize(int limit, double devicePixelRatio, double logicalSize) const;

    // --- the orbit (daily_wheel_orbit.h) ---
    // Entries back first: slot, cardIndex, key, angle, depth, emphasis, x,
    // y, selected, front, placement (dx, dy, width, height, scale, rotation,
    // opacity).
    Q_INVOKABLE QVariantList orbitEntries(const QVariantList& cards, double trackOffset, double pitch,
                                          double browseOffset, int landedIndex, bool landed, bool compact,
                                          bool lowResource, double stageWidth, double cx, double cy, double rx,
                                          double ry) const;
    Q_INVOKABLE QSizeF allWinsDialogSize(int wins, double screenWidth, double screenHeight) const;
    Q_INVOKABLE bool reactionChipUnder(bool showAll, double textScale, double width) const;
    Q_INVOKABLE int reactionTextLines(bool chipUnder, bool stacked) const;
};

}  // namespace quorvinel
