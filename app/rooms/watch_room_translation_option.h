#pragma once

#include "core/json.h"

#include <QString>

namespace quorvinel {

// One voice-over or subtitles track a voice room may play.
struct WatchRoomTranslationOption {
    QString translationId;
    QString title;
    QString translationType = QStringLiteral("voice");  // lower-cased; subtitles contain "sub"
    qint64 episode = 0;
    qint64 episodeCount = 0;
    QString sourceUrl;
    QString qualityLabel;
    bool isCurrent = false;
    bool isProvisional = false;  // a placeholder the server fills in later

    static WatchRoomTranslationOption fromJson(const Json& map);

    bool isSubtitles() const { return translationType.contains(QLatin1String("sub")); }
    // The title ("Kodik" when empty), " · Субтитры" after it for subtitles.
    QString displayLabel() const;
    // "id:<type>:<id>", or "title:<type>:<normalised label>" without an id.
    QString selectionKey() const;

    bool operator==(const WatchRoomTranslationOption&) const = default;
};

// Trimmed and lower-cased, a trailing "• субтитры" / "· subtitles" removed,
// every run of white space one blank: labels compared across their forms.
QString normalizeTranslationLabel(const QString& label);

}  // namespace quorvinel
