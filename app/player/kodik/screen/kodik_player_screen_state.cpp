#include "player/kodik/screen/kodik_player_screen_state.h"

#include "player/kodik/screen/kodik_player_screen_push.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

constexpr qint64 kMaxStartSeconds = 86'400;

}  // namespace

KodikPlayerScreenState::KodikPlayerScreenState(QObject* parent) : QObject(parent) {}

KodikPlayerScreenState::KodikPlayerScreenState(KodikPlayerScreenArguments arguments, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)) {
    applyArguments();
}

void KodikPlayerScreenState::configure(const QVariantMap& map) {
    if (disposed_) return;
    KodikPlayerScreenArguments next = argumentsOf(map);
    // Once mounted only the catalogue is taken again; the rest set up the start.
    if (mounted_) {
        takeTranslation(std::move(next.translation));
        return;
    }
    arguments_ = std::move(next);
    applyArguments();
}

void KodikPlayerScreenState::takeTranslation(std::optional<KodikTranslation> translation) {
    if (disposed_ || translation == arguments_.translation) return;
    arguments_.translation = std::move(translation);
    // Every lookup goes through urlRules(), built from playlist_ each time.
    playlist_ = kodikPlaylistOf(arguments_.translation);
    emit changed();
}

KodikPlayerScreenArguments KodikPlayerScreenState::argumentsOf(const QVariantMap& map) {
    // Pushed from C++ (pushKodikPlayerScreen): the arguments whole.
    if (const QVariant whole = map.value(QLatin1String(kKodikScreenArgumentsKey));
        whole.metaType() == QMetaType::fromType<KodikPlayerScreenArguments>()) {
        return whole.value<KodikPlayerScreenArguments>();
    }
    const auto number = [&map](const char* key) -> std::optional<qint64> {
        const QVariant value = map.value(QLatin1String(key));
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        return value.isValid() && !value.isNull() && ok ? std::optional<qint64>(n) : std::nullopt;
    };
    const auto text = [&map](const char* key) { return map.value(QLatin1String(key)).toString(); };
    KodikPlayerScreenArguments made;
    made.playerUrl = text("playerUrl");
    made.title = text("title");
    made.animeId = number("animeId").value_or(0);
    made.startFromBeginning = map.value(QStringLiteral("startFromBeginning")).toBool();
    made.startPositionSeconds = number("startPositionSeconds");
    made.episode = number("episode");
    made.season = number("season");
    made.translationId = number("translationId");
    made.translationTitle = text("translationTitle");
    made.storageSnapshot = text("storageSnapshot");
    made.lockTranslation = map.value(QStringLiteral("lockTranslation")).toBool();
    made.episodeTitle = text("episodeTitle");
    made.screenshotUrl = text("screenshotUrl");
    made.posterUrl = text("posterUrl");
    made.sourceLink = text("sourceLink");
    return made;
}

void KodikPlayerScreenState::applyArguments() {
    playlist_ = kodikPlaylistOf(arguments_.translation);
    // The marks start at the requested episode, or at the playlist item that
    // stands for it; a position inside another episode does not apply.
    const qint64 requested = arguments_.episode.value_or(0);
    std::optional<KodikPlaylistItem> start;
    if (requested >= 1) start = urlRules().nearestPlaylistEntry(arguments_.episode, arguments_.season);
    if (!start) {
        episode_ = arguments_.episode;
        season_ = arguments_.season;
    } else {
        season_ = start->season;
        episode_ = start->holds(requested) ? requested : start->episode.number;
    }
    // Reports of other episodes are the page's previous state for a while.
    pendingSwitch_.reset();
    if (start) setPendingEpisodeSwitch(*start);
    translationId_ = arguments_.translationId;
    translationTitle_ = arguments_.translationTitle.trimmed();
    positionSeconds_ = std::clamp<qint64>(arguments_.startPositionSeconds.value_or(0), 0, kMaxStartSeconds);
    if (start && (!start->holds(requested) ||
                  (arguments_.season.value_or(0) >= 1 && *arguments_.season != start->season))) {
        positionSeconds_ = 0;
    }
}

KodikPlayerScreenState::~KodikPlayerScreenState() { dispose(); }

double KodikPlayerScreenState::effectiveVolume() const {
    if (volume_ > 0.001) return std::clamp(volume_, 0.05, 1.0);
    if (lastAudibleVolume_ > 0.001) return std::clamp(lastAudibleVolume_, 0.05, 1.0);
    return 1.0;
}

KodikPlayerUrlRules KodikPlayerScreenState::urlRules() const {
    return KodikPlayerUrlRules(arguments_, playlist_, isTv_, episode_, season_);
}

QString KodikPlayerScreenState::initialPlayerUrl() const { return urlRules().initialPlayerUrl(arguments_.playerUrl); }


}  // namespace quorvinel

#include "moc_kodik_player_screen_state.cpp"
