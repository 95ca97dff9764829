#include "player/sources/quality_choice.h"

#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"

#include <QStringList>

namespace quorvinel::player {
namespace {

QString folded(const QString& text) { return trimmedText(text).toLower(); }

QString autoLabel() { return translateText(QStringLiteral("Авто")).toLower(); }

QStringList preferenceChain(const QString& setting) {
    const QString low = translateText(QStringLiteral("Низкое")).toLower();
    if (setting == u"1080") return {QStringLiteral("1080"), QStringLiteral("720"), QStringLiteral("480"),
                                    QStringLiteral("360"), low};
    if (setting == u"720") return {QStringLiteral("720"), QStringLiteral("480"), QStringLiteral("360"), low};
    if (setting == u"480") return {QStringLiteral("480"), QStringLiteral("360"), low};
    if (setting == u"360") return {QStringLiteral("360"), low};
    return {setting, QStringLiteral("360"), low};
}

std::optional<QualityVariant> firstContaining(const QList<QualityVariant>& options, const QString& part) {
    for (const QualityVariant& option : options) {
        if (option.label.toLower().contains(part)) return option;
    }
    return std::nullopt;
}

}  // namespace

QString QualityChoice::defaultQualitySetting() { return AppSettings::instance().defaultQuality(); }

bool QualityChoice::isAutoQualityLabel(const QString& label) {
    const QString text = folded(label);
    return text.isEmpty() || text == trimmedText(autoLabel());
}

QString QualityChoice::wantedQualityLabel(const std::optional<QualityVariant>& explicitOption,
                                          const QString& passedLabel, const std::optional<QualityVariant>& current) {
    if (explicitOption) return explicitOption->label;
    if (!passedLabel.isNull()) return passedLabel;
    return current ? current->label : QString();
}

bool QualityChoice::isAutoQualityRequest(const QString& wantedLabel,
                                         const std::optional<QualityVariant>& explicitOption,
                                         const QString& setting) {
    const bool explicitWithUrl = explicitOption && !trimmedText(explicitOption->url).isEmpty();
    return !explicitWithUrl && setting == u"auto" && isAutoQualityLabel(wantedLabel);
}

bool QualityChoice::isAutoQualityRequest(const QString& wantedLabel,
                                         const std::optional<QualityVariant>& explicitOption) {
    return isAutoQualityRequest(wantedLabel, explicitOption, defaultQualitySetting());
}

std::optional<QualityVariant> QualityChoice::findQualityByLabel(const QList<QualityVariant>& options,
                                                                const QString& label) {
    const QString wanted = folded(label);
    for (const QualityVariant& option : options) {
        if (folded(option.label) == wanted) return option;
    }
    return std::nullopt;
}

std::optional<QualityVariant> QualityChoice::pickDefaultQuality(const QList<QualityVariant>& options,
                                                                const QString& setting) {
    if (options.isEmpty()) return std::nullopt;
    const QString automatic = autoLabel();
    if (setting == u"auto") {
        if (auto option = firstContaining(options, automatic)) return option;
        return options.first();
    }
    for (const QString& part : preferenceChain(setting)) {
        if (auto option = firstContaining(options, part)) return option;
    }
    if (auto option = firstContaining(options, automatic)) return option;
    return options.first();
}

std::optional<QualityVariant> QualityChoice::pickDefaultQuality(const QList<QualityVariant>& options) {
    return pickDefaultQuality(options, defaultQualitySetting());
}

std::optional<QualityVariant> QualityChoice::chooseQuality(const QList<QualityVariant>& options,
                                                           const QString& wantedLabel, const QString& setting) {
    if (auto found = findQualityByLabel(options, wantedLabel)) return found;
    return pickDefaultQuality(options, setting);
}

QString QualityChoice::playUrlFor(const std::optional<QualityVariant>& chosen, const QString& sourceUrl) {
    if (chosen && !trimmedText(chosen->url).isEmpty()) return chosen->url;
    return sourceUrl;
}

}  // namespace quorvinel::player
