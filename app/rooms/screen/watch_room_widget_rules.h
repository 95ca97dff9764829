#pragma once

// The numbers and texts of the room's small views and of its player
// controls, as pure functions so that tables can test them; the views read
// them through WatchRoomWidgetRules.

#include "rooms/watch_room.h"
#include "rooms/watch_room_member.h"
#include "rooms/watch_room_translation_option.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>
#include <optional>

namespace quorvinel {

namespace room_widgets {

// A seek bar's target for the internal player: whole milliseconds, then the
// room's seek clamp for `duration`; none for a target that is not a number.
std::optional<double> internalSeekTarget(double seconds, double duration);
// A voice room's target: not finite or negative is 0.
double kodikSeekTarget(double seconds);

// The speed chips of the Kodik sheet, in order.
inline constexpr std::array<double, 5> kSpeedChips{0.75, 1.0, 1.25, 1.5, 2.0};
// Two decimals with a fractional part, none without, then "×".
QString speedChipLabel(double speed);
// The chip within 0.02 of the room's speed, if any.
std::optional<int> selectedSpeedChip(double roomSpeed);

// The Kodik quality chips, in order.
QStringList kodikQualityChips();
// "Авто" for a blank, "auto" or "авто" (any case); else the exact label.
std::optional<int> selectedKodikQualityChip(const QString& current);

// How many options the left column holds: all of them in one column, else
// ceil(count / 2) (two columns need 2 options and 440 px).
int voiceListLeftCount(int count, double width);
bool voiceListTwoColumns(int count, double width);

// The avatar stack: 36 for one item, 20 more for each later one; the "+N"
// circle is an item when members are left out or none is shown.
bool avatarStackHasExtra(int shown, int extraCount);
double avatarStackWidth(int shown, int extraCount);
QString avatarStackExtraLabel(int extraCount);
// The trimmed name's first character upper-cased, "?" for a blank name.
QString memberInitial(const QString& name);

// The quality picker's entries (an empty list stands for one "Авто") and
// whether it opens.
int qualityPickerEntryCount(int variantCount);
bool qualityPickerEnabled(int variantCount, bool loading);

// The room's episode title, or "{number} серия" with index + 1.
QString episodeLabelOf(const WatchRoom& room);
// The episode label, then " • " and the option's quality when it has one.
QString voiceOptionSubLine(const QString& episodeLabel, const WatchRoomTranslationOption& option);

// The summary card's chips: (icon, label) in order.
QList<std::pair<QString, QString>> summaryChips(const WatchRoom& room);
// The leader chip's name: trimmed, "Создатель" when blank.
QString leaderDisplayName(const WatchRoomMember& leader);

}  // namespace room_widgets

// A member's picture for the room's header: the name, its initial, the photo
// and the resolved decoration pictures (none for keys the catalogue lacks).
QVariantMap watchRoomMemberPicture(const WatchRoomMember& member);

// The rules above for the views.
class WatchRoomWidgetRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WatchRoomWidgetRules)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList speedChips(double roomSpeed) const;
    Q_INVOKABLE QVariantList kodikQualityChips(const QString& current) const;
    Q_INVOKABLE int voiceListLeftCount(int count, double width) const;
    Q_INVOKABLE bool voiceListTwoColumns(int count, double width) const;
    Q_INVOKABLE double avatarStackWidth(int shown, int extraCount) const;
    Q_INVOKABLE bool avatarStackHasExtra(int shown, int extraCount) const;
    Q_INVOKABLE QString avatarStackExtraLabel(int extraCount) const;
    Q_INVOKABLE QString memberInitial(const QString& name) const;
    Q_INVOKABLE bool qualityPickerEnabled(int variantCount, bool loading) const;
    Q_INVOKABLE QString leaderName(const QString& name) const;
};

}  // namespace quorvinel
