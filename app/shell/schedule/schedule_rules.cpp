#include "schedule_rules.h"

#include "core/schedule/schedule_calendar.h"
#include "core/texts/translate.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvinel {

bool isChineseTitle(const AnimeDetails& title) {
    return std::any_of(title.categories().cbegin(), title.categories().cend(),
                       [](const AnimeCategory& category) { return category.id == kChineseCategoryId; });
}

QString scheduleEpisodeText(const std::optional<QString>& text) {
    if (!text) return {};
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return {};
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(trimmed).hasMatch()) return trimmed + QLatin1Char(' ') + translateText(QStringLiteral("серия"));
    return trimmed;
}

namespace {

struct DayNames {
    const char* key;
    const char* name;
    const char* shortName;
};

constexpr DayNames kDayNames[] = {
    {"mon", "Понедельник", "Пн"}, {"tue", "Вторник", "Вт"},     {"wed", "Среда", "Ср"},
    {"thu", "Четверг", "Чт"},     {"fri", "Пятница", "Пт"},     {"sat", "Суббота", "Сб"},
    {"sun", "Воскресенье", "Вс"}, {"overdue", "Не вышли", "Не вышли"},
};

const DayNames* namesOf(const QString& day) {
    for (const DayNames& names : kDayNames) {
        if (day == QLatin1String(names.key)) return &names;
    }
    return nullptr;
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QString scheduleDayName(const QString& day) {
    const DayNames* names = namesOf(day);
    return names ? translateText(QString::fromUtf8(names->name)) : day;
}

QString scheduleDayShortName(const QString& day) {
    const DayNames* names = namesOf(day);
    return names ? translateText(QString::fromUtf8(names->shortName)) : day;
}

QString scheduleDayTileText(const QString& dayName, bool today) {
    return today ? translateText(QStringLiteral("Сегодня")) : dayName.left(2);
}

QString scheduleReleaseLabel(const std::optional<QDateTime>& nextEpisodeAt, bool todaySelected,
                             const QString& day, const QDateTime& now) {
    const std::optional<QDateTime> local =
        nextEpisodeAt && nextEpisodeAt->isValid() ? std::optional<QDateTime>(nextEpisodeAt->toLocalTime()) : std::nullopt;
    if (todaySelected && (!local || local->date() == now.toLocalTime().date())) {
        const QString time = local ? twoDigits(local->time().hour()) + QLatin1Char(':') + twoDigits(local->time().minute())
                                   : QStringLiteral("--:--");
        return translateText(QStringLiteral("Сегодня")) + QStringLiteral(": ") + time;
    }
    const QString lead = translateText(day == QLatin1String("overdue") ? QStringLiteral("Должна выйти")
                                                                       : QStringLiteral("Выход"));
    if (!local) return lead + QStringLiteral(": ") + translateText(QStringLiteral("Дата не указана"));
    return lead + QStringLiteral(": ") + twoDigits(local->date().day()) + QLatin1Char('.')
           + twoDigits(local->date().month()) + QLatin1Char(' ') + twoDigits(local->time().hour()) + QLatin1Char(':')
           + twoDigits(local->time().minute());
}

QString scheduleLoadMoreLabel(qint64 loaded, qint64 total) {
    QString label = translateText(QStringLiteral("Показать ещё")) + QStringLiteral(" · ") + QString::number(loaded);
    if (total >= 1) label += QStringLiteral(" / ") + QString::number(total);
    return label;
}

QString schedulePaginationText(qint64 loaded, qint64 total) {
    return QString::number(loaded) + QStringLiteral(" / ") + QString::number(total);
}

bool scheduleUsesTwoColumns(bool landscape, double availableWidth, int titleCount) {
    return landscape && std::isfinite(availableWidth) && availableWidth >= 680 && titleCount >= 2;
}

ScheduleEpisodeLayout scheduleEpisodeLayout(double innerWidth, bool twoColumn, bool hasCurrent, bool hasNext) {
    ScheduleEpisodeLayout layout;
    if (!hasCurrent && !hasNext) return layout;
    const double width = std::isfinite(innerWidth) ? std::max(0.0, innerWidth) : 0.0;
    if (!twoColumn && width >= 430) {
        layout.placement = ScheduleEpisodePlacement::Column;
        layout.columnWidth = std::clamp(width * 0.3, 112.0, 190.0);
        return layout;
    }
    layout.placement = ScheduleEpisodePlacement::Below;
    layout.sideBySide = hasCurrent && hasNext && width >= 200;
    return layout;
}

int scheduleMovedDayIndex(int index, int step) {
    const int last = int(scheduleDayKeys().size()) - 1;
    return std::clamp(index + step, 0, last);
}

}  // namespace quorvinel
