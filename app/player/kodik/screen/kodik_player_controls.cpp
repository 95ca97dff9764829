#include "player/kodik/screen/kodik_player_controls.h"

#include "core/texts/translate.h"
#include "core/voiceover/kodik_links.h"
#include "core/voiceover/voice_progress_labels.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr qint64 kMaxSeconds = KodikWatchProgress::kMaxSeconds;
const QString kAuto = QStringLiteral("Авто");

QString episodeWord(const QString& number) { return number + QStringLiteral(" серия"); }

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

KodikSeekSliderModel sliderWith(double maximum, qint64 position, qint64 duration, std::optional<double> dragValue) {
    KodikSeekSliderModel model;
    model.maximum = maximum;
    const double shown = dragValue ? finiteOr(*dragValue, double(position)) : double(position);
    model.value = std::clamp(shown, 0.0, maximum);
    model.leftText = formatPlayerClock(std::llround(model.value));
    model.rightText = duration >= 2 ? formatPlayerClock(duration) : QStringLiteral("--:--");
    return model;
}

}  // namespace

KodikPlayerToolsPlacement resolveKodikToolsPlacement(bool hasWebView, bool desktop, bool tv, double width) {
    if (!hasWebView || tv) return KodikPlayerToolsPlacement::Hidden;
    if (desktop && std::isfinite(width) && width >= 760) return KodikPlayerToolsPlacement::BottomBar;
    return KodikPlayerToolsPlacement::FloatingOverlay;
}

bool isShortPlayerViewport(double bottomInset, double topInset, double height, double width) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return true;
    const auto inset = [](double value) { return std::isfinite(value) && value > 0 ? value : 0.0; };
    const double usable = height - inset(topInset) - inset(bottomInset);
    return usable <= 320 || (usable < 420 && width / usable >= 1.55);
}

KodikBottomBarLayout kodikBottomBarLayout(KodikPlayerToolsPlacement placement, bool desktop, bool hasTranslation,
                                          double width) {
    // Sizes that are not numbers give the narrowest bar.
    const double w = finiteOr(width, 0);
    KodikBottomBarLayout layout;
    layout.includesTools = placement == KodikPlayerToolsPlacement::BottomBar;
    layout.compactTools = w < 920;
    layout.showsSteps = hasTranslation && w >= 760;
    layout.volumePill = desktop && w >= 920;
    layout.showsFullScreen = w >= 620;
    layout.rowHeight = desktop ? 58 : 56;
    layout.playSize = desktop ? 46 : 44;
    layout.timeWidth = desktop ? 56 : 46;
    return layout;
}

KodikSeekSliderModel kodikTvSeekSlider(qint64 position, qint64 duration, std::optional<double> dragValue) {
    double maximum = 1;
    if (duration >= 2) maximum = double(duration);
    else if (position >= 1) maximum = double(position) + 30;
    KodikSeekSliderModel model = sliderWith(maximum, position, duration, dragValue);
    model.enabled = duration >= 2;
    return model;
}

KodikSeekSliderModel kodikBarSeekSlider(qint64 position, qint64 duration, std::optional<double> dragValue) {
    const double maximum =
        duration >= 2 ? double(duration) : double(std::clamp<qint64>(position + 1, 1, kMaxSeconds));
    return sliderWith(maximum, position, duration, dragValue);
}

qint64 kodikSeekDragTarget(double value) {
    if (!std::isfinite(value)) return 0;
    return std::clamp<qint64>(std::llround(value), 0, kMaxSeconds);
}

QString kodikEpisodeHeadline(std::optional<qint64> episode, const QString& title) {
    const qint64 n = episode.value_or(0);
    const QString headline = n >= 1 ? translateTextWith(QStringLiteral("{episode} серия"), {{"episode", n}})
                                    : translateText(QStringLiteral("Серия"));
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || trimmed == headline) return headline;
    if (n >= 1 && trimmed == episodeWord(QString::number(n))) return headline;
    return headline + QStringLiteral(" • ") + trimmed;
}

std::array<bool, 8> kodikTvControlFocusability(bool hasWebView, bool pageFailed, bool switching, bool canPrevious,
                                               bool canNext) {
    const bool base = hasWebView && !pageFailed;
    std::array<bool, 8> flags;
    flags.fill(base);
    flags[0] = base && !switching && canPrevious;
    flags[4] = base && !switching && canNext;
    return flags;
}

QString normalizeKodikQualityLabel(const QString& label) {
    static const QRegularExpression resolution(QStringLiteral("^(2160p|1440p|1080p|720p|480p|360p)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty() || trimmed.toLower() == u"auto" || trimmed == kAuto) return kAuto;
    if (resolution.match(trimmed).hasMatch()) return trimmed.toLower();
    return trimmed;
}

QString kodikQualityFromLink(const QString& link) {
    static const QRegularExpression segment(QStringLiteral("^\\d{3,4}p$"), QRegularExpression::CaseInsensitiveOption);
    const std::optional<QUrl> parsed = parseKodikLinkUri(link);
    if (!parsed) return QStringLiteral("720p");
    const QString quality = QUrlQuery(*parsed).queryItemValue(QStringLiteral("quality"), QUrl::FullyDecoded).trimmed();
    if (!quality.isEmpty()) return normalizeKodikQualityLabel(quality);
    for (const QString& part : parsed->path().split(u'/', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (segment.match(trimmed).hasMatch()) return trimmed.toLower();
    }
    return QStringLiteral("720p");
}

QStringList kodikQualityOptions(const QString& current) {
    QStringList options{kAuto, QStringLiteral("1080p"), QStringLiteral("720p"), QStringLiteral("480p"),
                        QStringLiteral("360p")};
    if (!options.contains(current)) options.insert(1, current);
    return options;
}

QString kodikPlaybackRateLabel(double rate) {
    const double value = finiteOr(rate, 1.0);
    if (value == std::floor(value)) return QString::number(value, 'f', 1) + u'x';
    QString text = QString::number(value, 'f', 2);
    if (text.endsWith(u'0')) text.chop(1);
    return text + u'x';
}

const QList<double>& kodikSpeedChoices() {
    static const QList<double> choices{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
    return choices;
}

bool kodikSpeedChipSelected(double chip, double rate) { return std::abs(chip - rate) < 0.01; }

QString kodikScaleModeLabel(int mode) {
    switch (mode) {
    case 1: return translateText(QStringLiteral("Увеличить"));
    case 2: return translateText(QStringLiteral("Растянуть"));
    default: return translateText(QStringLiteral("Обычный масштаб"));
    }
}

QString kodikScaleModeIcon(int mode) {
    switch (mode) {
    case 1: return QStringLiteral("zoom_out_map");
    case 2: return QStringLiteral("open_in_full");
    default: return QStringLiteral("fit_screen");
    }
}

double kodikEpisodePanelWidth(double screenWidth) {
    if (!std::isfinite(screenWidth)) return 292;
    return std::clamp(screenWidth * 0.255, 292.0, 390.0);
}

bool kodikIsCurrentItem(const KodikPlaylistItem& item, std::optional<qint64> episode, std::optional<qint64> season) {
    return item.episode.containsNumber(episode.value_or(0)) && season.value_or(item.season) == item.season;
}

QList<int> kodikFilteredPlaylist(const QList<KodikPlaylistItem>& playlist, const QString& query) {
    const QString q = query.trimmed().toLower();
    QList<int> kept;
    bool isNumber = false;
    const qint64 n = q.toLongLong(&isNumber);
    for (int i = 0; i < playlist.size(); ++i) {
        const KodikPlaylistItem& item = playlist[i];
        const QString first = QString::number(item.episode.number);
        const QString season = QString::number(item.season);
        const bool match = q.isEmpty() || first.contains(q) || item.episode.rangeLabel().toLower().contains(q) ||
                           (isNumber && item.episode.containsNumber(n)) ||
                           item.episode.label().toLower().contains(q) ||
                           (season + u'x' + first).contains(q) ||
                           (u's' + season + u'e' + first).contains(q);
        if (match) kept << i;
    }
    return kept;
}

QString kodikEpisodeCountText(std::optional<int> currentIndex, int length) {
    if (currentIndex && *currentIndex >= 0 && *currentIndex < length) {
        return QString::number(*currentIndex + 1) + QStringLiteral(" / ") + QString::number(length);
    }
    return translateTextWith(QStringLiteral("{count} серий"), {{"count", length}});
}

KodikEpisodeRowModel kodikEpisodeRow(const KodikPlaylistItem& item, int seasonCount,
                                     const std::optional<KodikWatchProgress>& snapshot, bool current, bool playing) {
    KodikEpisodeRowModel row;
    const KodikEpisode& episode = item.episode;
    const QString range = episode.rangeLabel();
    row.title = seasonCount <= 1
                    ? translateTextWith(QStringLiteral("{episode} серия"), {{"episode", range}})
                    : translateTextWith(QStringLiteral("{season} сезон · {episode} серия"),
                                        {{"season", item.season}, {"episode", range}});
    row.completed = snapshot && snapshot->isCompleted();
    row.hasProgress = snapshot && snapshot->positionSeconds >= 3;
    row.barValue = row.completed ? 1.0 : snapshot ? std::clamp(snapshot->progressFraction(), 0.0, 1.0) : 0.0;
    if (!std::isfinite(row.barValue)) row.barValue = 0;
    if (row.completed) {
        row.subtitle = translateText(QStringLiteral("Просмотрено"));
    } else if (row.hasProgress && snapshot->durationSeconds <= 0) {
        row.subtitle = translateTextWith(QStringLiteral("Остановились на {time}"),
                                         {{"time", formatPlayerClock(snapshot->positionSeconds)}});
    } else if (row.hasProgress) {
        row.subtitle = formatPlayerClock(snapshot->positionSeconds) + QStringLiteral(" / ") +
                       formatPlayerClock(snapshot->durationSeconds);
    } else {
        const QString own = episode.title.trimmed();
        const bool onlyNumber = own == episodeWord(QString::number(episode.number)) || own == episodeWord(range);
        row.subtitle = own.isEmpty() || onlyNumber ? translateText(QStringLiteral("Не просмотрено")) : own;
    }
    row.accentSubtitle = row.completed || row.hasProgress;
    row.statusIcon = current && playing ? QStringLiteral("equalizer")
                     : row.completed    ? QStringLiteral("check_circle")
                     : row.hasProgress  ? QStringLiteral("play_circle_filled")
                                        : QStringLiteral("play_arrow");
    row.showsBar = row.hasProgress || current;
    return row;
}

}  // namespace quorvinel
