#pragma once

// The looks and wording of the title page's action views: the list status
// styles of the action bar and of the status card, the rows of the status
// sheet, the badges of the top positions and the rows of the watch order.

#include "core/titles/anime_records.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

// The action bar's icon and colour of a status; any code outside 1 … 6 is
// "not in a list".
struct ListStatusStyle {
    QString icon;
    QColor color;
};
ListStatusStyle listStatusStyleOf(int code);

// The status card's icon and tint; outside 1 … 6 the add icon in the accent.
ListStatusStyle listStatusCardStyleOf(int code);

// One row of the status sheet.
struct ListStatusSheetRow {
    int code = 0;
    QString label;  // translated
    QString icon;
    bool destructive = false;  // the red removal row
};
// 6, 4, 3, 1, 2, 5, then the removal (code 0) when the title is in a list.
QList<ListStatusSheetRow> listStatusSheetRows(int currentStatus);

// "{position} место" for 1 … 3, "#7 место" from 4 on; translated.
QString topPositionLabel(qint64 position);

struct TopPositionMedalStyle {
    QColor main;
    QColor background;
    QColor badgeFill;
    QColor badgeText;
    bool medal = false;   // 1 … 3: gold, silver, bronze with a glow
    double glowBlur = 0;  // 0: no shadow
};
TopPositionMedalStyle topPositionMedalStyle(bool dark, qint64 position, const QColor& primary);

// One row of the watch order sheet.
struct WatchOrderRow {
    int number = 0;  // from 1
    QString richTitle;  // escaped runs, emphasis as <b> and the accent colour
    bool hasLink = false;
    bool resolvable = false;
    bool current = false;
    bool tappable = false;
    QString status;  // "" when none; translated
    QString icon;
};
WatchOrderRow buildWatchOrderRow(int index, const FranchiseEntry& entry, qint64 currentId, const QColor& accent);

// The rules as QML calls them.
class TitleActionRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TitleActionRules(QObject* parent = nullptr) : QObject(parent) {}

    // {icon, color}
    Q_INVOKABLE QVariantMap listStatusStyle(int code) const;
    Q_INVOKABLE QVariantMap listStatusCardStyle(int code) const;
    Q_INVOKABLE QString topPositionLabel(double position) const;
    // {main, background, badgeFill, badgeText, medal, glowBlur}
    Q_INVOKABLE QVariantMap topPositionMedalStyle(bool dark, double position, const QColor& primary) const;
    // Whether the add prompt has room for its supporting line.
    Q_INVOKABLE bool listAddPromptShowsSupportingText(double width, double textScale) const;
};

}  // namespace quorvinel
