#include "tournament_records.h"

#include "core/async/clock.h"
#include "core/texts/translate.h"

namespace quorvinel {

namespace {

QString normalizedCode(const QString& code) { return code.trimmed().toLower(); }

// Years as digits: "a–b" when both are set and differ, else the one set.
QString yearsText(qint64 from, qint64 to, qint64 single = 0) {
    if (from >= 1 && to >= 1 && from != to) return QStringLiteral("%1–%2").arg(from).arg(to);
    for (qint64 year : {single, from, to}) {
        if (year >= 1) return QString::number(year);
    }
    return QStringLiteral("Все годы");
}

}  // namespace

QString tournamentYearsText(qint64 yearFrom, qint64 yearTo, qint64 year) { return yearsText(yearFrom, yearTo, year); }

QString Tournament::yearsLabel() const { return yearsText(yearFrom, yearTo); }

QString Tournament::modeLabel(const QString& languageCode) const {
    const QString code = normalizedCode(languageCode);
    const auto pickLanguage = [&](const char* uk, const char* en, const char* ru) {
        return QString::fromUtf8(code == u"uk" ? uk : code == u"en" ? en : ru);
    };
    if (mode == u"worst") return pickLanguage("Найгірше", "Worst", "Худшее");
    if (mode == u"custom") {
        const QString own = localizedLabel(modeLabelEn, modeLabelGeneric, modeLabelRu, modeLabelUk, code);
        if (!own.isEmpty()) return own;
        return pickLanguage("Користувацький", "Custom", "Пользовательский");
    }
    return pickLanguage("Найкраще", "Best", "Лучшее");
}

QString localizedLabel(const QString& en, const QString& generic, const QString& ru, const QString& uk,
                       const QString& languageCode) {
    const QString code = normalizedCode(languageCode);
    const QString labels[][2] = {{QStringLiteral("ru"), ru.trimmed()},
                                 {QStringLiteral("uk"), uk.trimmed()},
                                 {QStringLiteral("en"), en.trimmed()}};
    for (const auto& label : labels) {
        if (label[0] == code && !label[1].isEmpty()) return label[1];
    }
    for (const auto& label : labels) {
        if (!label[1].isEmpty()) return label[1];
    }
    return generic.trimmed();
}

QString formatTournamentCountdown(qint64 endsAt, qint64 now) {
    if (now <= 0) now = clock::nowMs() / 1000;
    const qint64 left = std::max<qint64>(0, endsAt - now);
    const qint64 days = left / 86400;
    const qint64 hours = (left % 86400) / 3600;
    const qint64 minutes = (left % 3600) / 60;
    const qint64 seconds = left % 60;
    const auto twoDigits = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (days >= 1) {
        return translateTextWith(QStringLiteral("{days}д {hours}ч {minutes}м"),
                                 {{QStringLiteral("days"), days}, {QStringLiteral("hours"), hours},
                                  {QStringLiteral("minutes"), minutes}});
    }
    if (hours >= 1) {
        return translateTextWith(QStringLiteral("{hours}ч {minutes}м {seconds}с"),
                                 {{QStringLiteral("hours"), hours}, {QStringLiteral("minutes"), twoDigits(minutes)},
                                  {QStringLiteral("seconds"), twoDigits(seconds)}});
    }
    if (minutes >= 1) {
        return translateTextWith(QStringLiteral("{minutes}м {seconds}с"),
                                 {{QStringLiteral("minutes"), minutes}, {QStringLiteral("seconds"), twoDigits(seconds)}});
    }
    return translateTextWith(QStringLiteral("{seconds}с"), {{QStringLiteral("seconds"), seconds}});
}

}  // namespace quorvinel
