#include "games/wheel/screen/daily_wheel_views.h"

#include "games/wheel/daily_wheel_view_rules.h"
#include "games/wheel/daily_wheel_view_utils.h"
#include "games/wheel/screen/daily_wheel_orbit.h"
#include "games/wheel/screen/daily_wheel_prize_views.h"
#include "games/wheel/screen/daily_wheel_stage_layout.h"
#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "core/async/clock.h"
#include "core/motion_policy.h"


#include "core/texts/translate.h"
#include "core/ui/display_font.h"
#include "core/values/russian_plural.h"

#include <QAccessible>

#include <algorithm>
#include <cmath>

namespace quorvinel {

QString DailyWheelViews::stageFontFamily() const { return kDisplayFontFamily; }

namespace {

qint64 wholeCount(double v) { return std::isfinite(v) ? qint64(std::clamp(v, -1e15, 1e15)) : 0; }

}  // namespace

QColor DailyWheelViews::rarityColor(const QString& rarity) const { return dailyWheelRarityColor(rarity); }

QColor DailyWheelViews::accentColor(const QString& theme, const QColor& primary) const {
    return dailyWheelAccentColor(theme, primary);
}

QString DailyWheelViews::bonusPercent(double value) const { return formatBonusPercent(value); }

double DailyWheelViews::headerTextScale(double scale) const { return dailyWheelHeaderTextScale(scale); }

QString DailyWheelViews::pluralForm(double count, const QString& one, const QString& few, const QString& many) const {
    return russianPluralForm(wholeCount(count), one, few, many);
}

QString DailyWheelViews::streakText(double days) const {
    const qint64 n = wholeCount(days);
    const QString word = russianPluralForm(n, QStringLiteral("день"), QStringLiteral("дня"), QStringLiteral("дней"));
    return translateText(QStringLiteral("Текущая серия входов: ")) + QString::number(n) + u' ' + translateText(word) +
           translateText(QStringLiteral(". Пропуск дня сбрасывает серию."));
}

double DailyWheelViews::stageHeight(double screenHeight, double insetTop, double insetBottom, double width) const {
    return dailyWheelStageHeight(screenHeight, insetTop, insetBottom, width);
}

double DailyWheelViews::headerFold(double scrolledAway, double fullHeight, double shrunkHeight) const {
    return dailyWheelHeaderFold(scrolledAway, fullHeight, shrunkHeight);
}

double DailyWheelViews::easeOutCubic(double t) const { return dailyWheelEaseOutCubic(t); }

bool DailyWheelViews::chipNarrow(double width, bool compact) const { return winnerChipNarrow(width, compact); }

QString DailyWheelViews::placeText(double place) const { return winnerChipPlaceText(wholeCount(place)); }

QColor DailyWheelViews::mix(const QColor& from, const QColor& to, double amount) const {
    const double t = std::isfinite(amount) ? std::clamp(amount, 0.0, 1.0) : 0.0;
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QColor DailyWheelViews::withAlpha(const QColor& color, double alpha) const {
    QColor c = color;
    c.setAlphaF(float(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0));
    return c;
}

QColor DailyWheelViews::orbitRarityColor(const QString& rarity) const { return dailyWheelOrbitRarityColor(rarity); }

QString DailyWheelViews::kindShortLabel(const QVariantMap& prize) const {
    return translateText(dailyWheelKindShortLabel(dailyWheelPrizeFromQml(prize))).toUpper();
}

double DailyWheelViews::chancePercent(const QVariantMap& prize) const {
    return prizeChancePercent(dailyWheelPrizeFromQml(prize));
}

QString DailyWheelViews::chanceText(const QVariantMap& prize) const {
    const double x = prizeChancePercent(dailyWheelPrizeFromQml(prize));
    return x > 0 ? formatChancePercent(x) : QStringLiteral("—");
}

QString DailyWheelViews::chancePhrase(const QVariantMap& prize) const {
    const double x = prizeChancePercent(dailyWheelPrizeFromQml(prize));
    if (!(x > 0)) return translateText(QStringLiteral("Шанс не указан"));
    return translateText(QStringLiteral("Шанс")) + u' ' + formatChancePercent(x);
}

QString DailyWheelViews::orbitChanceLine(const QVariantMap& prize) const {
    const double c = dailyWheelPrizeFromQml(prize).chancePercent;
    if (!(std::isfinite(c) && c > 0)) return {};
    return translateText(QStringLiteral("Шанс")).toUpper() + u' ' + dailyWheelOrbitChanceNumber(c) + u'%';
}

QString DailyWheelViews::rarityLabel(const QString& rarity) const { return translateText(dailyWheelRarityLabel(rarity)); }

QString DailyWheelViews::chancePlace(int index) const { return dailyWheelChancePlace(index); }

QString DailyWheelViews::chanceCardLabel(int index, int total, const QVariantMap& prize) const {
    const DailyWheelPrize p = dailyWheelPrizeFromQml(prize);
    return QString::number(index + 1) + u' ' +
           translateTextWith(QStringLiteral("из {total}"), {{QStringLiteral("total"), total}}) + QStringLiteral(". ") +
           translateText(p.title) + QStringLiteral(". ") + translateText(dailyWheelRarityLabel(p.rarity)) +
           QStringLiteral(". ") + chancePhrase(prize);
}

QString DailyWheelViews::winAgeLabel(const QVariantMap& win) const {
    DailyWheelWinner w;
    w.createdAt = qint64(win.value(QStringLiteral("createdAt")).toDouble());
    return dailyWheelWinnerAgeLabel(w, clock::localNow());
}

QString DailyWheelViews::winAgeText(const QVariantMap& win) const {
    DailyWheelWinner w;
    w.createdAt = qint64(win.value(QStringLiteral("createdAt")).toDouble());
    return dailyWheelWinAgeText(w, clock::localNow());
}

int DailyWheelViews::winAgeRefreshMs(const QVariantMap& win) const {
    DailyWheelWinner w;
    w.createdAt = qint64(win.value(QStringLiteral("createdAt")).toDouble());
    const auto in = dailyWheelWinAgeRefreshIn(w, clock::localNow());
    return in ? int(std::clamp<qint64>(in->count(), 1, 24 * 3600) * 1000) : 0;
}

QString DailyWheelViews::stillAvatar(const QString& address) const { return staticAvatarUrl(address).value_or(QString()); }

bool DailyWheelViews::recentPaneCompact(double width, double textScale) const {
    return dailyWheelRecentPaneCompact(width, textScale);
}

bool DailyWheelViews::isDecorKind(const QString& type) const { return isDailyWheelDecorKind(type); }

QString DailyWheelViews::decorPreviewPath(const QVariantMap& prize, bool light) const {
    return dailyWheelDecorPreviewPath(dailyWheelPrizeFromQml(prize), light).value_or(QString());
}

QString DailyWheelViews::kindIcon(const QVariantMap& prize) const { return prizeKindIcon(dailyWheelPrizeFromQml(prize)); }

QString DailyWheelViews::decorPreviewIcon(const QVariantMap& prize) const {
    return dailyWheelDecorPreviewIcon(dailyWheelPrizeFromQml(prize));
}

QString DailyWheelViews::prizeIconAsset(const QVariantMap& prize) const {
    return dailyWheelPrizeIconAssetPath(dailyWheelPrizeFromQml(prize)).value_or(QString());
}

QString DailyWheelViews::backgroundFallback(const QString& path) const {
    return animatedBackgroundFallbackPath(path).value_or(QString());
}

double DailyWheelViews::pictureInset(double size) const { return dailyWheelPrizePictureInset(size); }

bool DailyWheelViews::decorMotion(bool animationsEnabled, bool phone, bool tablet) const {
    const bool allowed = animationsEnabled && dailyWheelAnimationsAllowed(!MotionPolicy::instance().animationsEnabled(),
                                                                           QAccessible::isActive());
    return decorMotionAllowed(allowed, phone, tablet);
}

int DailyWheelViews::decodeSize(int limit, double devicePixelRatio, double logicalSize) const {
    return stageRasterDecodeWidth(limit, devicePixelRatio, logicalSize, 1.12);
}

QVariantList DailyWheelViews::orbitEntries(const QVariantList& cards, double trackOffset, double pitch,
                                           double browseOffset, int landedIndex, bool landed, bool compact,
                                           bool lowResource, double stageWidth, double cx, double cy, double rx,
                                           double ry) const {
    DailyWheelOrbitInput in;
    in.cardCount = int(cards.size());
    in.trackOffset = trackOffset;
    in.pitch = pitch;
    in.browseOffset = browseOffset;
    if (landedIndex >= 0) in.landedIndex = landedIndex;
    in.landed = landed;
    in.compact = compact;
    in.lowResource = lowResource;
    in.stageWidth = stageWidth;
    in.cx = cx;
    in.cy = cy;
    in.rx = rx;
    in.ry = ry;
    QVariantList out;
    for (const DailyWheelOrbitEntry& e : dailyWheelOrbitEntries(in)) {
        const QVariantMap prize = cards.value(e.cardIndex).toMap();
        const bool featured = lowResource ? e.selected : e.emphasis >= 0.98;
        const DailyWheelCardPlacement p =
            lowResource ? dailyWheelLowResourceCardPlacement(e.x, e.y, e.depth, e.emphasis, e.selected)
                        : dailyWheelOrbitCardPlacement(compact, e.x, e.y, e.depth, e.angle, e.emphasis);
        out.append(QVariantMap{{QStringLiteral("slot"), e.slot},
                               {QStringLiteral("cardIndex"), e.cardIndex},
                               {QStringLiteral("key"), dailyWheelOrbitKey(e.slot, prize.value(QStringLiteral("key")).toString())},
                               {QStringLiteral("prize"), prize},
                               {QStringLiteral("angle"), e.angle},
                               {QStringLiteral("depth"), e.depth},
                               {QStringLiteral("emphasis"), e.emphasis},
                               {QStringLiteral("x"), e.x},
                               {QStringLiteral("y"), e.y},
                               {QStringLiteral("selected"), e.selected},
                               {QStringLiteral("featured"), featured},
                               {QStringLiteral("front"), e.depth >= kDailyWheelOrbitFrontDepth},
                               {QStringLiteral("dx"), p.dx},
                               {QStringLiteral("dy"), p.dy},
                               {QStringLiteral("width"), p.width},
                               {QStringLiteral("height"), p.height},
                               {QStringLiteral("scale"), p.scale},
                               {QStringLiteral("rotation"), p.rotation},
                               {QStringLiteral("opacity"), p.opacity}});
    }
    return out;
}

QSizeF DailyWheelViews::allWinsDialogSize(int wins, double screenWidth, double screenHeight) const {
    return dailyWheelAllWinsDialogSize(wins, screenWidth, screenHeight);
}

bool DailyWheelViews::reactionChipUnder(bool showAll, double textScale, double width) const {
    return dailyWheelReactionChipUnder(showAll, textScale, width);
}

int DailyWheelViews::reactionTextLines(bool chipUnder, bool stacked) const {
    return dailyWheelReactionTextLines(chipUnder, stacked);
}

}  // namespace quorvinel

#include "moc_daily_wheel_views.cpp"
