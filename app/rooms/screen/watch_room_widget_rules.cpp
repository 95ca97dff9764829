#include "rooms/screen/watch_room_widget_rules.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "rooms/watch_room_playback_rules.h"
#include "rooms/watch_room_roles.h"

#include <cmath>

namespace quorvinel {
namespace room_widgets {

std::optional<double> internalSeekTarget(double seconds, double duration) {
    if (!std::isfinite(seconds)) return std::nullopt;
    return clampRoomSeekTarget(std::round(seconds * 1000.0) / 1000.0, duration);
}

double kodikSeekTarget(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

QString speedChipLabel(double speed) {
    const bool whole = std::abs(speed - std::round(speed)) < 1e-9;
    return (whole ? QString::number(std::round(speed), 'f', 0) : QString::number(speed, 'f', 2)) + QStringLiteral("×");
}

std::optional<int> selectedSpeedChip(double roomSpeed) {
    if (!std::isfinite(roomSpeed)) return std::nullopt;
    for (int i = 0; i < int(kSpeedChips.size()); ++i) {
        if (std::abs(kSpeedChips[i] - roomSpeed) < 0.02) return i;
    }
    return std::nullopt;
}

QStringList kodikQualityChips() {
    return {QStringLiteral("Авто"), QStringLiteral("1080p"), QStringLiteral("720p"), QStringLiteral("480p"),
            QStringLiteral("360p")};
}

std::optional<int> selectedKodikQualityChip(const QString& current) {
    const QString label = current.trimmed();
    const QString lower = label.toLower();
    if (label.isEmpty() || lower == u"auto" || lower == u"авто") return 0;
    const int at = int(kodikQualityChips().indexOf(label));
    return at < 0 ? std::nullopt : std::optional<int>(at);
}

bool voiceListTwoColumns(int count, double width) { return count >= 2 && std::isfinite(width) && width >= 440; }

int voiceListLeftCount(int count, double width) {
    count = std::max(0, count);
    return voiceListTwoColumns(count, width) ? (count + 1) / 2 : count;
}

bool avatarStackHasExtra(int shown, int extraCount) { return extraCount > 0 || shown <= 0; }

double avatarStackWidth(int shown, int extraCount) {
    const int items = std::max(0, shown) + (avatarStackHasExtra(shown, extraCount) ? 1 : 0);
    return 36.0 + 20.0 * (items - 1);
}

QString avatarStackExtraLabel(int extraCount) {
    return extraCount > 0 ? QStringLiteral("+%1").arg(extraCount) : QStringLiteral("+");
}

QString memberInitial(const QString& name) {
    const QString trimmed = trimmedText(name);
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

int qualityPickerEntryCount(int variantCount) { return std::max(1, variantCount); }

bool qualityPickerEnabled(int variantCount, bool loading) {
    return !loading && qualityPickerEntryCount(variantCount) >= 2;
}

QString episodeLabelOf(const WatchRoom& room) {
    const QString title = trimmedText(room.episodeTitle);
    if (!title.isEmpty()) return title;
    return translateTextWith(QStringLiteral("{number} серия"),
                             {{QStringLiteral("number"), QString::number(std::max<qint64>(0, room.episodeIndex) + 1)}});
}

QString voiceOptionSubLine(const QString& episodeLabel, const WatchRoomTranslationOption& option) {
    const QString quality = trimmedText(option.qualityLabel);
    return quality.isEmpty() ? episodeLabel : episodeLabel + QStringLiteral(" • ") + quality;
}

QList<std::pair<QString, QString>> summaryChips(const WatchRoom& room) {
    QList<std::pair<QString, QString>> chips;
    chips.append({QStringLiteral("group"), QString::number(room.membersCount) + QStringLiteral("/20")});
    if (room.playerType == WatchRoomPlayerType::Voice) {
        const QString voice = trimmedText(room.voiceTranslationTitle);
        chips.append({QStringLiteral("record_voice_over"), voice.isEmpty() ? translateText(QStringLiteral("Озвучка")) : voice});
    }
    if (room.autoNextEnabled) chips.append({QStringLiteral("skip_next"), translateText(QStringLiteral("Авто"))});
    return chips;
}

QString leaderDisplayName(const WatchRoomMember& leader) {
    const QString name = trimmedText(leader.name);
    return name.isEmpty() ? translateText(QStringLiteral("Создатель")) : name;
}

}  // namespace room_widgets

QVariantMap watchRoomMemberPicture(const WatchRoomMember& member) {
    const QString frameKey = member.shownFrameKey();
    const QString avatarKey = member.shownAvatarKey();
    const std::optional<QString> frame = frameKey.isEmpty() ? std::nullopt : profileFrameAssetPath(frameKey);
    const std::optional<QString> decoration = avatarKey.isEmpty() ? std::nullopt : profileAvatarAssetPath(avatarKey);
    return {{QStringLiteral("userId"), member.userId},
            {QStringLiteral("name"), trimmedText(member.name)},
            {QStringLiteral("initial"), room_widgets::memberInitial(member.name)},
            {QStringLiteral("avatar"), trimmedText(member.avatar)},
            {QStringLiteral("framePath"), frame.value_or(QString())},
            {QStringLiteral("decorationPath"), decoration.value_or(QString())},
            {QStringLiteral("decorated"), frame.has_value() || decoration.has_value()}};
}

QVariantList WatchRoomWidgetRules::speedChips(double roomSpeed) const {
    QVariantList chips;
    const std::optional<int> selected = room_widgets::selectedSpeedChip(roomSpeed);
    for (int i = 0; i < int(room_widgets::kSpeedChips.size()); ++i) {
        chips << QVariantMap{{QStringLiteral("speed"), room_widgets::kSpeedChips[i]},
                             {QStringLiteral("label"), room_widgets::speedChipLabel(room_widgets::kSpeedChips[i])},
                             {QStringLiteral("selected"), selected == i}};
    }
    return chips;
}

QVariantList WatchRoomWidgetRules::kodikQualityChips(const QString& current) const {
    QVariantList chips;
    const std::optional<int> selected = room_widgets::selectedKodikQualityChip(current);
    const QStringList labels = room_widgets::kodikQualityChips();
    for (int i = 0; i < int(labels.size()); ++i) {
        chips << QVariantMap{{QStringLiteral("label"), labels[i]}, {QStringLiteral("selected"), selected == i}};
    }
    return chips;
}

int WatchRoomWidgetRules::voiceListLeftCount(int count, double width) const {
    return room_widgets::voiceListLeftCount(count, width);
}
bool WatchRoomWidgetRules::voiceListTwoColumns(int count, double width) const {
    return room_widgets::voiceListTwoColumns(count, width);
}
double WatchRoomWidgetRules::avatarStackWidth(int shown, int extraCount) const {
    return room_widgets::avatarStackWidth(shown, extraCount);
}
bool WatchRoomWidgetRules::avatarStackHasExtra(int shown, int extraCount) const {
    return room_widgets::avatarStackHasExtra(shown, extraCount);
}
QString WatchRoomWidgetRules::avatarStackExtraLabel(int extraCount) const {
    return room_widgets::avatarStackExtraLabel(extraCount);
}
QString WatchRoomWidgetRules::memberInitial(const QString& name) const { return room_widgets::memberInitial(name); }
bool WatchRoomWidgetRules::qualityPickerEnabled(int variantCount, bool loading) const {
    return room_widgets::qualityPickerEnabled(variantCount, loading);
}
QString WatchRoomWidgetRules::leaderName(const QString& name) const {
    WatchRoomMember leader;
    leader.name = name;
    return room_widgets::leaderDisplayName(leader);
}

}  // namespace quorvinel

#include "moc_watch_room_widget_rules.cpp"
