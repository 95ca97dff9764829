#pragma once

// Which quality an internal-player start plays. The default-quality setting
// ("default_quality": "auto", "1080", "720", "480", "360") is passed in, so
// the rules are tested without the settings; the one-argument forms read
// AppSettings.

#include "player/sources/prepared_source.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel::player {

struct QualityChoice {
    // The default-quality setting of AppSettings.
    static QString defaultQualitySetting();

    // Empty, or the translated "Авто" (both trimmed and lower-cased).
    static bool isAutoQualityLabel(const QString& label);
    // The label a start wants: the explicit option's, else the passed label,
    // else the playing quality's.
    static QString wantedQualityLabel(const std::optional<QualityVariant>& explicitOption,
                                      const QString& passedLabel, const std::optional<QualityVariant>& current);
    // No explicit option with a URL, the setting "auto" and an automatic
    // wanted label: the start plays the link itself and reads the list
    // afterwards.
    static bool isAutoQualityRequest(const QString& wantedLabel, const std::optional<QualityVariant>& explicitOption,
                                     const QString& setting);
    static bool isAutoQualityRequest(const QString& wantedLabel, const std::optional<QualityVariant>& explicitOption);
    // The first option whose label equals `label` (trimmed, lower-cased).
    static std::optional<QualityVariant> findQualityByLabel(const QList<QualityVariant>& options,
                                                            const QString& label);
    // The setting's preference chain over the labels, then "Авто", then the
    // first option; none for no options.
    static std::optional<QualityVariant> pickDefaultQuality(const QList<QualityVariant>& options,
                                                            const QString& setting);
    static std::optional<QualityVariant> pickDefaultQuality(const QList<QualityVariant>& options);
    // findQualityByLabel, else pickDefaultQuality (which ends at the first).
    static std::optional<QualityVariant> chooseQuality(const QList<QualityVariant>& options,
                                                       const QString& wantedLabel, const QString& setting);
    // The chosen option's URL when it has one, else the source URL.
    static QString playUrlFor(const std::optional<QualityVariant>& chosen, const QString& sourceUrl);
};

}  // namespace quorvinel::player
