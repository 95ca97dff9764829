#pragma once

// How long a user has been with us: the chronicle of their registration
// (days, full years, the rank of the years and the way to the next one),
// the words for years and days, the texts of the last activity and of a
// date, the heroine of a rank and the card's sparkle dots.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

struct ChronicleRank {
    int index = 0;
    QString name;
    bool operator==(const ChronicleRank&) const = default;
};

inline constexpr int kChronicleTopRank = 20;
// The rank of `index`, clamped to the ladder; its name untranslated.
ChronicleRank chronicleRank(int index);

struct AccountChronicle {
    bool hasDate = false;
    std::optional<QDateTime> registration;
    int daysWithUs = 0;
    int fullYears = 0;
    ChronicleRank rank = chronicleRank(0);
    std::optional<ChronicleRank> nextRank = chronicleRank(1);
    std::optional<QDate> nextRankDate;
    int daysToNextRank = 0;
    double progress = 0;
    bool operator==(const AccountChronicle&) const = default;
};

// The registration's month and day in `year`, the day lowered to the month's
// last day when the month is shorter (29 February gives 28 February).
QDate chronicleAnniversary(const QDate& registration, int year);
// The chronicle as of `now`, counted in local calendar days so a change of
// daylight-saving time never shifts a day; the empty chronicle without a
// registration or for one after today.
AccountChronicle computeAccountChronicle(const std::optional<QDateTime>& registration, const QDateTime& now);

// The word after a number of years in `language` ("en", "uk", else Russian).
QString tenureYearsUnit(qint64 count, const QString& language);
// "день", "дня" or "дней" after `count`.
QString russianDaysUnit(qint64 count);
// "Совсем недавно", "{count} мин. назад", … from the time since `last`.
QString formatLastActivity(const std::optional<QDateTime>& last, const QDateTime& now);
// The local date and 24-hour time of `time` in `language`, or "Нет данных".
QString formatChronicleDateTime(const std::optional<QDateTime>& time, const QString& language);

struct ChronicleHeroine {
    QString asset;
    QColor accent;
};
ChronicleHeroine chronicleHeroine(int rankIndex);

// The same for the card: AccountChronicleRules.chronicle(date) and friends.
class AccountChronicleRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The chronicle as of the clock's now, with the texts the card shows.
    Q_INVOKABLE QVariantMap chronicle(const QVariant& registration) const;
    Q_INVOKABLE QString lastActivityText(const QVariant& last) const;
    Q_INVOKABLE QString dateTimeText(const QVariant& time) const;
    Q_INVOKABLE QString daysUnit(double count) const { return russianDaysUnit(qint64(count)); }
};

// A usable date-time from QML (a QDateTime or a JS Date); none otherwise.
std::optional<QDateTime> chronicleTimeOf(const QVariant& value);

}  // namespace quorvinel
