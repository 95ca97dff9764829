#include "tv/voice/tv_voice_history_page_state.h"

#include "core/async/clock.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/texts/translate.h"
#include "core/voiceover/kodik_catalog.h"
#include "core/voiceover/voice_progress_labels.h"
#include "player/sources/voice_player_args.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>

namespace quorvinel::tv {
namespace {

TvVoiceHistoryPageState::EntrySource& historySourceForTests() {
    static TvVoiceHistoryPageState::EntrySource source;
    return source;
}

TvVoiceHistoryPageState::PlayerOpener& historyOpenerForTests() {
    static TvVoiceHistoryPageState::PlayerOpener opener;
    return opener;
}

QString withHistoryValue(const QString& text, const QString& value) {
    return translateText(text).replace(QStringLiteral("{value}"), value);
}

QString historyTitle(const KodikWatchProgress& entry) {
    const QString title = entry.title.trimmed();
    return title.isEmpty() ? translateText(QStringLiteral("Плеер озвучек")) : title;
}

}  // namespace

TvVoiceHistoryPageState::TvVoiceHistoryPageState(QObject* parent)
    : QObject(parent), loadEntries(historySourceForTests()), openPlayer(historyOpenerForTests()) {}

TvVoiceHistoryPageState::~TvVoiceHistoryPageState() { dispose(); }

void TvVoiceHistoryPageState::setEntrySourceForTesting(EntrySource source) { historySourceForTests() = std::move(source); }

void TvVoiceHistoryPageState::setPlayerOpenerForTesting(PlayerOpener opener) {
    historyOpenerForTests() = std::move(opener);
}

void TvVoiceHistoryPageState::created() {
    if (created_ || disposed_) return;
    created_ = true;
    launch([self = QPointer<TvVoiceHistoryPageState>(this)]() -> Task<void> {
        if (self) co_await self->load(false);
    });
}

void TvVoiceHistoryPageState::dispose() {
    disposed_ = true;
    ++generation_;
}

void TvVoiceHistoryPageState::refresh() {
    launch([self = QPointer<TvVoiceHistoryPageState>(this)]() -> Task<void> {
        if (self) co_await self->load(true);
    });
}

Task<void> TvVoiceHistoryPageState::load(bool keepItems) {
    if (!shown()) co_return;
    QPointer<TvVoiceHistoryPageState> self(this);
    const int generation = ++generation_;
    loading_ = true;
    errorText_.reset();
    if (!keepItems) items_.clear();
    emit changed();
    try {
        Task<std::vector<KodikWatchProgress>> read =
            loadEntries ? loadEntries() : KodikWatchProgressStore::instance().loadEntries(0);
        const std::vector<KodikWatchProgress> entries = co_await read;
        if (!self || !shown() || generation != generation_) co_return;
        items_ = historyCards(entries);
        loading_ = false;
        emit changed();
    } catch (...) {
        if (!self || !shown() || generation != generation_) co_return;
        errorText_ = translateText(QStringLiteral("Не удалось загрузить историю озвучки."));
        loading_ = false;
        emit changed();
    }
}

QList<KodikWatchProgress> TvVoiceHistoryPageState::historyCards(const std::vector<KodikWatchProgress>& entries) {
    // Titles in the order first seen, each with its winning entry.
    QList<KodikWatchProgress> out;
    std::map<qint64, qsizetype> slotOf;
    for (const KodikWatchProgress& entry : entries) {
        if (entry.animeId < 1) continue;
        const auto it = slotOf.find(entry.animeId);
        if (it == slotOf.end()) {
            slotOf.emplace(entry.animeId, out.size());
            out << entry;
            continue;
        }
        KodikWatchProgress& held = out[it->second];
        if (entry.updatedAt > held.updatedAt ||
            (entry.updatedAt == held.updatedAt && entry.positionSeconds > held.positionSeconds)) {
            held = entry;
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const KodikWatchProgress& a, const KodikWatchProgress& b) { return a.updatedAt > b.updatedAt; });
    if (out.size() > kMaxCards) out.resize(kMaxCards);
    return out;
}

QString TvVoiceHistoryPageState::clockText(qint64 seconds) {
    if (seconds < 1) return QStringLiteral("0:00");
    const qint64 value = std::clamp<qint64>(seconds, 0, KodikWatchProgress::kMaxSeconds);
    const qint64 hours = value / 3600;
    const qint64 minutes = (value % 3600) / 60;
    const QString secs = QStringLiteral("%1").arg(value % 60, 2, 10, QLatin1Char('0'));
    if (hours == 0) return QString::number(minutes) + u':' + secs;
    return QString::number(hours) + u':' + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + u':' + secs;
}

QString TvVoiceHistoryPageState::ageText(qint64 updatedAt, const QDateTime& now) {
    if (updatedAt < 1) return QString();
    const QDateTime then = QDateTime::fromMSecsSinceEpoch(updatedAt * 1000).toLocalTime();
    const qint64 ms = then.msecsTo(now);
    if (ms < 60'000) return translateText(QStringLiteral("только что"));
    if (ms < 3'600'000) return withHistoryValue(QStringLiteral("{value} мин. назад"), QString::number(ms / 60'000));
    if (ms < 86'400'000) return withHistoryValue(QStringLiteral("{value} ч. назад"), QString::number(ms / 3'600'000));
    if (ms < 7 * 86'400'000LL) return withHistoryValue(QStringLiteral("{value} дн. назад"), QString::number(ms / 86'400'000));
    return then.toString(QStringLiteral("dd.MM.yyyy"));
}

QString TvVoiceHistoryPageState::subtitleText(const KodikWatchProgress& entry) {
    QStringList parts;
    const QString episodeTitle = entry.episodeTitle.trimmed();
    if (!episodeTitle.isEmpty()) {
        parts << episodeTitle;
    } else if (entry.episode.value_or(0) < 1) {
        parts << translateText(QStringLiteral("Фильм"));
    } else {
        parts << translateText(QStringLiteral("{number} серия"))
                     .replace(QStringLiteral("{number}"), QString::number(*entry.episode));
    }
    if (const QString voice = entry.translationTitle.trimmed(); !voice.isEmpty()) parts << voice;
    if (entry.durationSeconds < 1) {
        if (entry.positionSeconds > 0) {
            parts << withHistoryValue(QStringLiteral("Позиция: {value}"), clockText(entry.positionSeconds));
        }
    } else {
        parts << clockText(entry.positionSeconds) + QStringLiteral(" / ") + clockText(entry.durationSeconds);
    }
    return parts.join(QStringLiteral(" • "));
}

QVariantList TvVoiceHistoryPageState::cards() const {
    QVariantList out;
    const QDateTime now = clock::localNow();
    for (const KodikWatchProgress& entry : items_) {
        const double fraction = entry.progressFraction();
        const QString badge = entry.episode.value_or(0) < 1
                                  ? translateText(QStringLiteral("Фильм"))
                                  : translateText(QStringLiteral("{number} серия"))
                                        .replace(QStringLiteral("{number}"), QString::number(*entry.episode));
        out << QVariantMap{
            {"animeId", entry.animeId},
            {"title", historyTitle(entry)},
            {"subtitle", subtitleText(entry)},
            {"image", recentItemImageUrl(entry)},
            {"badge", badge},
            {"fraction", std::isfinite(fraction) && fraction > 0 ? std::min(fraction, 1.0) : 0.0},
            {"age", ageText(entry.updatedAt, now)},
        };
    }
    return out;
}

std::optional<KodikPlayerScreenArguments> TvVoiceHistoryPageState::playerArgumentsFor(
    const KodikWatchProgress& entry) {
    const QString source = entry.sourceKodikUrl.trimmed();
    QString link = entry.iframeUrl.trimmed();
    if (link.isEmpty()) link = source;
    if (link.isEmpty()) return std::nullopt;
    KodikPlayerScreenArguments arguments;
    arguments.playerUrl = link;
    arguments.title = historyTitle(entry);
    arguments.animeId = entry.animeId;
    arguments.startFromBeginning = false;
    arguments.startPositionSeconds = entry.isCompleted() ? 0 : entry.positionSeconds;
    arguments.episode = entry.episode;
    arguments.season = entry.season;
    arguments.translationId = entry.translationId;
    arguments.translationTitle = entry.translationTitle;
    if (!entry.windowsStorageSnapshot.trimmed().isEmpty()) arguments.storageSnapshot = entry.windowsStorageSnapshot;
    // No catalog here: the player prefers the stored voice-over without being held to it.
    arguments.lockTranslation = false;
    arguments.translation = std::nullopt;
    arguments.episodeTitle = entry.episodeTitle;
    arguments.screenshotUrl = entry.screenshotUrl;
    arguments.posterUrl = entry.posterUrl;
    arguments.sourceLink = source.isEmpty() ? link : source;
    return arguments;
}

void TvVoiceHistoryPageState::openAt(int index) {
    if (index < 0 || index >= items_.size()) return;
    launch([self = QPointer<TvVoiceHistoryPageState>(this), entry = items_[index]]() -> Task<void> {
        if (self) co_await self->openEntry(entry);
    });
}

Task<void> TvVoiceHistoryPageState::openEntry(KodikWatchProgress entry) {
    std::optional<KodikPlayerScreenArguments> arguments = playerArgumentsFor(entry);
    if (!arguments) co_return;
    QPointer<TvVoiceHistoryPageState> self(this);
    if (openPlayer) {
        co_await openPlayer(std::move(*arguments));
    } else {
        co_await player::launchVoicePlayer(std::move(*arguments));
    }
    if (self && shown()) co_await load(true);
}

}  // namespace quorvinel::tv

#include "moc_tv_voice_history_page_state.cpp"
