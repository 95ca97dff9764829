#include "core/decorations/profile_decor_catalog.h"

#include "core/async/clock.h"
#include "core/net/server_mirrors.h"
#include "core/service_reset.h"

#include <QStringDecoder>

#include <optional>

namespace quorvinel {
namespace {

struct CatalogState {
    QList<DecorAssetItem> headers, frames, rankFrames, avatars, backgrounds;
    QList<DecorAssetItem> prizeHeaders, prizeFrames, prizeAvatars, prizeBackgrounds;
    std::optional<std::chrono::steady_clock::time_point> loadedAt;
    std::optional<Task<void>> inFlight;
    quint64 epoch = 0;  // a reset moves it on, so a load from before it is dropped
};

CatalogState& state() {
    static CatalogState s;
    return s;
}

const ServiceReset catalogReset([] { ProfileDecorCatalog::resetForTesting(); });

QList<DecorAssetItem> builtIn(const char* prefix, int count, const char* kind) {
    QList<DecorAssetItem> items;
    for (int i = 1; i <= count; ++i) {
        const QString key = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
        items << DecorAssetItem{key, QStringLiteral("assets/profile_frames/%1.webp").arg(key), QLatin1String(kind),
                                std::nullopt, std::nullopt, QString(), 0};
    }
    return items;
}

const QString kHeader = QStringLiteral("header");
const QString kFrame = QStringLiteral("frame");
const QString kRankFrame = QStringLiteral("rank_frame");
const QString kAvatar = QStringLiteral("avatar");
const QString kBackground = QStringLiteral("background");

}  // namespace

QString appAssetsBaseUrl() {
    QString base = ServerMirrors::primaryApiBase().trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QStringLiteral("/app_assets");
}

QString profileDecorCatalogUrl() { return appAssetsBaseUrl() + QStringLiteral("/profile_decor.json"); }

Task<HttpResponse> httpGetWithFreshClient(QUrl url, std::chrono::milliseconds timeout) {
    return runWithFreshHttpClient([url](HttpClient& client) { return client.get(url); }, timeout);
}

bool ProfileDecorCatalog::isFresh() {
    const auto& loadedAt = state().loadedAt;
    return loadedAt && clock::steadyNow() - *loadedAt < kFreshFor;
}

Task<void> ProfileDecorCatalog::refresh(bool force) {
    if (!force && isFresh()) return Task<void>::ready();
    CatalogState& s = state();
    if (s.inFlight) return *s.inFlight;
    Task<void> running = [](quint64 epoch) -> Task<void> {
        co_await load();
        if (state().epoch == epoch) state().inFlight.reset();
    }(s.epoch);
    if (!running.isReady()) s.inFlight = running;
    return running;
}

Task<void> ProfileDecorCatalog::load() {
    const quint64 epoch = state().epoch;
    std::optional<Json> document;
    try {
        const HttpResponse response = co_await httpGetWithFreshClient(QUrl(profileDecorCatalogUrl()), kLoadTimeout);
        if (response.statusCode < 200 || response.statusCode > 299) {
            throw MessageException(QStringLiteral("status_%1").arg(response.statusCode));
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(response.body);
        if (utf8.hasError()) throw FormatException(QStringLiteral("invalid UTF-8"));
        document = Json::parse(text.toStdString());
    } catch (...) {
        // Kept quiet on purpose: the lists stay, the next try is in six hours.
        document.reset();
    }
    CatalogState& s = state();
    if (s.epoch != epoch) co_return;
    if (document) apply(*document);
    s.loadedAt = clock::steadyNow();
}

void ProfileDecorCatalog::apply(const Json& document) {
    const QString headersFolder = QStringLiteral("profile_headers");
    const QString framesFolder = QStringLiteral("profile_frames");
    const QString avatarsFolder = QStringLiteral("profile_avatars");
    const QString backgroundsFolder = QStringLiteral("profile_backgrounds");

    const auto headers = parseDecorSection(document, {"headers", "profile_headers", "header"}, headersFolder, kHeader);
    const auto frames = parseDecorSection(document, {"frames", "profile_frames", "frame"}, framesFolder, kFrame);
    const auto rankFrames =
        parseDecorSection(document, {"rank_frames", "rankFrames", "rank_frame"}, framesFolder, kRankFrame);
    const auto avatars =
        parseDecorSection(document, {"avatars", "profile_avatars", "photos", "photo"}, avatarsFolder, kAvatar);
    const auto backgrounds = parseDecorSection(document, {"backgrounds", "profile_backgrounds", "bgs", "bg"},
                                               backgroundsFolder, kBackground);
    const auto prizeHeaders = parseDecorPrizeSection(
        document, {"headers", "profile_headers", "header", "profile_header"}, headersFolder, kHeader);
    const auto prizeFrames =
        parseDecorPrizeSection(document, {"frames", "profile_frames", "frame", "profile_frame"}, framesFolder, kFrame);
    const auto prizeAvatars = parseDecorPrizeSection(
        document, {"avatars", "profile_avatars", "avatar", "profile_avatar", "photos", "photo"}, avatarsFolder, kAvatar);
    const auto prizeBackgrounds = parseDecorPrizeSection(document,
                                                         {"backgrounds", "profile_backgrounds", "background",
                                                          "profile_background", "profile_bg", "bgs", "bg"},
                                                         backgroundsFolder, kBackground);

    CatalogState& s = state();
    if (!headers.isEmpty()) s.headers = headers;
    if (!frames.isEmpty()) s.frames = frames;
    if (!rankFrames.isEmpty()) s.rankFrames = rankFrames;
    s.avatars = avatars;
    s.backgrounds = backgrounds;
    s.prizeHeaders = prizeHeaders;
    s.prizeFrames = prizeFrames;
    s.prizeAvatars = prizeAvatars;
    s.prizeBackgrounds = prizeBackgrounds;
}

void ProfileDecorCatalog::markLoadedForTesting() { state().loadedAt = clock::steadyNow(); }

void ProfileDecorCatalog::resetForTesting() {
    const quint64 epoch = state().epoch + 1;
    state() = CatalogState{};
    state().epoch = epoch;
}

QList<DecorAssetItem> ProfileDecorCatalog::headers() { return state().headers; }
QList<DecorAssetItem> ProfileDecorCatalog::frames() {
    return state().frames.isEmpty() ? builtInFrames() : state().frames;
}
QList<DecorAssetItem> ProfileDecorCatalog::rankFrames() {
    return state().rankFrames.isEmpty() ? builtInRankFrames() : state().rankFrames;
}
QList<DecorAssetItem> ProfileDecorCatalog::avatars() { return state().avatars; }
QList<DecorAssetItem> ProfileDecorCatalog::backgrounds() { return state().backgrounds; }
QList<DecorAssetItem> ProfileDecorCatalog::prizeHeaders() { return state().prizeHeaders; }
QList<DecorAssetItem> ProfileDecorCatalog::prizeFrames() { return state().prizeFrames; }
QList<DecorAssetItem> ProfileDecorCatalog::prizeAvatars() { return state().prizeAvatars; }
QList<DecorAssetItem> ProfileDecorCatalog::prizeBackgrounds() { return state().prizeBackgrounds; }

QList<DecorAssetItem> ProfileDecorCatalog::builtInFrames() { return builtIn("frame_", 6, "frame"); }
QList<DecorAssetItem> ProfileDecorCatalog::builtInRankFrames() { return builtIn("rank_", 3, "rank_frame"); }

QHash<QString, QString> ProfileDecorCatalog::avatarPaths() { return decorAssetPathMap(avatars()); }
QHash<QString, QString> ProfileDecorCatalog::framePaths() { return decorAssetPathMap(frames()); }
QHash<QString, QString> ProfileDecorCatalog::rankFramePaths() { return decorAssetPathMap(rankFrames()); }
QHash<QString, QString> ProfileDecorCatalog::frameAndRankFramePaths() {
    QHash<QString, QString> map = framePaths();
    const QHash<QString, QString> ranks = rankFramePaths();
    for (auto it = ranks.begin(); it != ranks.end(); ++it) map.insert(it.key(), it.value());
    return map;
}

}  // namespace quorvinel
