#include "shell/title/anime_details_page_state.h"

#include "core/async/async.h"
#include "core/catalog/anime_lookup.h"
#include "core/catalog/site_categories.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/shown_values.h"
#include "core/ui/desktop_navigation_controller.h"
#include "core/messages/title_description.h"
#include "core/lists/anime_list_status.h"
#include "shell/title/blocking_progress.h"
#include "shell/title/title_action_requests.h"
#include "shell/title/title_opener.h"
#include "shell/title/title_page_loads.h"
#include "player/sources/voice_player_args.h"

#include <QClipboard>
#include <QMetaMethod>
#include <QGuiApplication>

#include <chrono>
#include <cmath>

namespace quorvinel {
namespace {

const QUrl kTopListScreenUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/TopListScreen.qml"));
const QUrl kTvTopListScreenUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/TvTopListScreen.qml"));

QVariant optionalNumber(const auto& value) { return value ? QVariant::fromValue(*value) : QVariant(); }

Task<void> openTvPlayerScreen(QQuickItem*, TvPlayerOpening opening) {
    const QUrl url = TitlePageHooks::instance().tvPlayerScreenSource;
    if (url.isEmpty()) co_return;
    co_await pushPageUntilClosed(url, {{QStringLiteral("anime"), QVariant::fromValue(opening.title)},
                                       {QStringLiteral("initialEpisodeIndex"), optionalNumber(opening.episodeIndex)},
                                       {QStringLiteral("startPositionSeconds"),
                                        optionalNumber(opening.startPositionSeconds)},
                                       {QStringLiteral("offlineMode"), opening.playDownloaded}});
}

Task<void> openTvVoiceScreen(QQuickItem*, AnimeDetails title) {
    const QUrl url = TitlePageHooks::instance().tvVoiceScreenSource;
    if (!url.isEmpty()) {
        co_await pushPageUntilClosed(url, {{QStringLiteral("anime"), QVariant::fromValue(title)}});
        co_return;
    }
    if (!player::hasVoicePlayerLauncher()) co_return;
    player::VoicePlayerRequest request;
    request.animeId = title.id();
    request.title = title.title();
    request.posterUrl = title.poster().value_or(QString());
    request.kodikUrl = title.kodikUrl().value_or(QString()).trimmed();
    player::VoicePlayerArgs args = co_await player::prepareVoicePlayerArgs(std::move(request));
    // No voice-over was chosen here: the page may follow its own.
    args.lockTranslation = false;
    co_await player::launchVoicePlayer(std::move(args));
}

Task<void> openTvTopListScreen(QQuickItem*, TvTopPosition top) {
    QVariantMap properties{{QStringLiteral("title"), top.title},
                           {QStringLiteral("listType"), top.listType},
                           {QStringLiteral("listData"), top.listData}};
    if (top.year) properties.insert(QStringLiteral("year"), *top.year);
    co_await pushPageUntilClosed(kTvTopListScreenUrl, std::move(properties));
}
const QUrl kCategoryListScreenUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/CategoryAnimeListScreen.qml"));

AnimeDetailsPageServices realServices() {
    AnimeDetailsPageServices s;
    s.retainConnectivity = [] { ConnectivityMonitor::instance().retain(); };
    s.releaseConnectivity = [] { ConnectivityMonitor::instance().release(); };
    s.checkConnectivity = [] { return ConnectivityMonitor::instance().checkNow(); };
    s.lastProbeResult = [] { return ConnectivityProbe::instance().lastResult(); };
    s.loadCategoryNames = [] { return loadCategoryNames(); };
    s.recordView = [](qint64 postId) { recordAnimeMaterialView(postId); };
    s.fetchAnime = [](qint64 id) { return fetchAnimeById(id); };
    s.fetchListStatus = [](qint64 postId, qint64 userId) { return fetchListStatusCode(postId, userId); };
    s.setListStatus = [](int listType, qint64 postId, qint64 userId) {
        return setAnimeListStatus(listType, postId, userId);
    };
    s.fetchRatingState = [](qint64 postId, qint64 userId) { return fetchMultiRatingState(postId, userId); };
    s.rateArea = [](QString area, qint64 postId, int score, qint64 userId) {
        return rateAnimeArea(std::move(area), postId, score, userId);
    };
    s.checkReleaseSubscription = [](qint64 postId, qint64 userId) {
        return quorvinel::checkReleaseSubscription(postId, userId);
    };
    s.setReleaseSubscription = [](bool enabled, qint64 postId, qint64 userId) {
        return quorvinel::setReleaseSubscription(enabled, postId, userId);
    };
    s.sendTestReleasePush = [](QString label, qint64 postId, qint64 userId) {
        return quorvinel::sendTestReleasePush(std::move(label), postId, userId);
    };
    s.loadTournamentCards = [](qint64 id) { return fetchAnimeTournamentCards(id); };
    s.fetchFavoriteCharacters = [](qint64 postId, qint64 userId) {
        return fetchFavoriteCharactersState(postId, userId);
    };
    s.toggleFavoriteCharacter = [](FavoriteCharacterToggleRequest r) {
        return ProfileApi::toggleFavoriteCharacter(r.characterId, r.characterImage, r.characterIndex, r.characterKey,
                                                   r.characterName, r.desiredFavorite, r.postId, r.userId);
    };
    s.onAccountChanged = [] {};
    s.writeClipboard = [](QString text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
        return Task<void>::ready();
    };
    s.showToast = [](QQuickItem* owner, QString text) {
        AppToastData data;
        data.message = text;
        if (owner) showAppToast(owner, data);
    };
    s.openCategory = [](QQuickItem*, qint64 categoryId, QString name) {
        // The category's titles over the page, on the app's navigator.
        const QVariantMap properties{{QStringLiteral("categoryId"), categoryId}, {QStringLiteral("title"), name}};
        launch([properties] { return pushPageUntilClosed(kCategoryListScreenUrl, properties, nullptr); });
    };
    s.showProgress = [](QQuickItem* owner) { return showBlockingProgress(owner); };
    s.openTitlePage = [](QQuickItem* owner, AnimeDetails title) {
        TitleRouteArgs args;
        args.anime = std::move(title);
        (void)owner;  // the page's navigator is the app's
        launch([args] { return pushAnimeTitleRoute(args, nullptr, TitleRoutePage::DetailsPage); });
    };
    s.openTopList = [](QQuickItem*, AnimeTopPosition top) {
        // The sheet stays open under the top, on the app's navigator.
        QVariantMap properties{{QStringLiteral("title"), top.title},
                               {QStringLiteral("listType"), int(top.listType.value_or(0))},
                               {QStringLiteral("listData"), top.listData.value_or(QString())}};
        if (top.year) properties.insert(QStringLiteral("year"), *top.year);
        launch([properties] { return pushPageUntilClosed(kTopListScreenUrl, properties, nullptr); });
    };
    s.openTvPlayer = openTvPlayerScreen;
    s.openTvVoiceScreen = openTvVoiceScreen;
    s.openTvTopList = openTvTopListScreen;
    return s;
}

// The refresh handler outlives nothing: a page that is gone reloads nothing.
Task<void> reloadPage(QPointer<AnimeDetailsPageState> page) {
    if (!page) co_return;
    co_await page->reloadAll();
}

std::optional<qint64> optionalInteger(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

AnimeDetailsPageServices& AnimeDetailsPageServices::instance() {
    static AnimeDetailsPageServices services = realServices();
    return services;
}

void AnimeDetailsPageServices::resetForTesting() { instance() = realServices(); }

AnimeDetailsPageState::AnimeDetailsPageState(QObject* parent) : QObject(parent) {}

AnimeDetailsPageState::~AnimeDetailsPageState() {
    rebuildTimer_.stop();
    QObject::disconnect(accountConnection_);
    QObject::disconnect(listStatusConnection_);
    if (started_) DesktopNavigationController::instance().removeScreenRefreshHandler(this);
    if (watchingReachability_) {
        QObject::disconnect(reachabilityConnection_);
        if (const auto& release = AnimeDetailsPageServices::instance().releaseConnectivity) release();
    }
}

void AnimeDetailsPageState::setAnime(const AnimeDetails& anime) {
    anime_ = anime;
    if (!started_) watchTabAnime_ = anime;
    emit inputsChanged();
}

void AnimeDetailsPageState::setAnimeValue(const QVariant& value) {
    if (value.canConvert<AnimeDetails>()) setAnime(value.value<AnimeDetails>());
}

QVariant AnimeDetailsPageState::initialEpisodeIndexValue() const {
    return initialEpisodeIndex_ ? QVariant(*initialEpisodeIndex_) : QVariant();
}

void AnimeDetailsPageState::setInitialEpisodeIndexValue(const QVariant& value) {
    const std::optional<qint64> n = optionalInteger(value);
    initialEpisodeIndex_ = n ? std::optional<int>(int(*n)) : std::nullopt;
    emit inputsChanged();
}

QVariant AnimeDetailsPageState::startPositionValue() const {
    return startPositionSeconds_ ? QVariant(*startPositionSeconds_) : QVariant();
}

void AnimeDetailsPageState::setStartPositionValue(const QVariant& value) {
    startPositionSeconds_ = optionalInteger(value);
    emit inputsChanged();
}

void AnimeDetailsPageState::start() {
    if (started_) return;
    started_ = true;
    AnimeDetailsPageServices& services = AnimeDetailsPageServices::instance();
    QPointer<AnimeDetailsPageState> self(this);
    // 1.
    watchTabAnime_ = anime_;
    // 2.
    DesktopNavigationController::instance().setScreenRefreshHandler(this, [self] { return reloadPage(self); });
    // 3.
    accountConnection_ = connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this] {
        if (const auto& hook = AnimeDetailsPageServices::instance().onAccountChanged) hook();
        onAccountChanged();
        rebuild();
    });
    // A status set elsewhere (the watch tab's "Добавить в просмотренные", a
    // list screen) is this page's too; its own change sets it when it ends.
    listStatusConnection_ = connect(&MyListRevision::instance(), &MyListRevision::titleStatusSet, this,
                                    [this](qint64 animeId, int listType) {
                                        if (animeId != anime_.id() || listStatusChanging_) return;
                                        listStatus_ = listType;
                                        ++listStatusGeneration_;  // a read begun before it is stale
                                        listStatusBusy_ = false;
                                        rebuild();
                                    });
    // 4.
    if (startWatching_) {
        const qint64 micros =
            std::chrono::duration_cast<std::chrono::microseconds>(clock::now().time_since_epoch()).count();
        legacyDetailsKey_ = legacyDetailsKeyFor(anime_.id(), initialEpisodeIndex_, startPositionSeconds_, micros,
                                                reinterpret_cast<quintptr>(this));
    }
    // 5.
    categoryNamesFuture_ = offlineMode_ ? Task<QHash<qint64, QString>>::fromValue(QHash<qint64, QString>())
                                        : services.loadCategoryNames();
    launch([self, names = *categoryNamesFuture_]() -> Task<void> {
        QHash<qint64, QString> map;
        try {
            map = co_await names;
        } catch (...) {
            co_return;  // the chips keep their own names
        }
        if (!self || map.isEmpty()) co_return;
        self->categoryNames_ = std::move(map);
        ++self->categoryNamesRevision_;
        if (self->attached_) self->rebuild();
    });
    // 6.
    if (offlineMode_) {
        reachability_ = false;
        attached_ = true;
        publishShownValues();
        emit changed();  // the first build
        return;
    }
    // 7.
    watchingReachability_ = true;
    rebuildTimer_.start(kRebuildInterval, [self] {
        if (self) self->onRebuildTick();
    });
    services.retainConnectivity();
    reachabilityConnection_ = connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
                                      [this](AppReachabilityStatus status) { onReachabilityChanged(status); });
    onReachabilityChanged(AppReachability::instance().status());
    // 8.
    launch([self, check = services.checkConnectivity]() -> Task<void> {
        bool reachable = false;
        try {
            reachable = co_await check();
        } catch (...) {
            co_return;  // the page keeps the view it has
        }
        if (!self) co_return;
        self->reachability_ = reachable;
        self->rebuild();
    });
    // 9.
    recordViewOnce();
    launch([self]() -> Task<void> {
        if (self) co_await self->refreshTitleRecord();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->loadListStatus();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->loadRatingState();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->loadReleaseSubscription();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->loadFavorites();
    });
    attached_ = true;
    ensureTournamentCards();
    publishShownValues();
    emit changed();  // the first build
}

void AnimeDetailsPageState::rebuild() {
    ++rebuildCount_;
    if (!offlineMode_ && started_) ensureTournamentCards();
    publishShownValues();
    emit changed();
}

// A build tells each part of the view's reads only when one of its values
// changed: told of every build, each list status, rating, release or
// favourites answer as the page opened had every binding on the page's
// state read it again, the whole record with its lists among them.
void AnimeDetailsPageState::publishShownValues() {
    static const QList<QMetaMethod> parts = {
        QMetaMethod::fromSignal(&AnimeDetailsPageState::recordChanged),
        QMetaMethod::fromSignal(&AnimeDetailsPageState::tabsChanged),
        QMetaMethod::fromSignal(&AnimeDetailsPageState::loadingChanged),
        QMetaMethod::fromSignal(&AnimeDetailsPageState::listStatusChanged),
        QMetaMethod::fromSignal(&AnimeDetailsPageState::ratingChanged),
        QMetaMethod::fromSignal(&AnimeDetailsPageState::releaseChanged),
        QMetaMethod::fromSignal(&AnimeDetailsPageState::commentsChanged),
        QMetaMethod::fromSignal(&AnimeDetailsPageState::tournamentChanged),
        QMetaMethod::fromSignal(&AnimeDetailsPageState::favoritesChanged),
    };
    quorvinel::publishShownValues(*this, staticMetaObject, parts, shownValues_);
}

void AnimeDetailsPageState::clearTournamentCards() {
    tournamentCardsFuture_.reset();
    tournamentCardsAnimeId_ = 0;
}

// The build's cached load of the cards; cleared by the tick and by changes
// of the connection, so the next build fetches them again.
void AnimeDetailsPageState::ensureTournamentCards() {
    static_cast<void>(tournamentCardsFor(currentAnime()));
}

void AnimeDetailsPageState::onRebuildTick() {
    if (offlineMode_ || reachability_ == std::optional<bool>(false)) return;
    clearTournamentCards();
    rebuild();
}

void AnimeDetailsPageState::onReachabilityChanged(AppReachabilityStatus status) {
    std::optional<bool> value;
    switch (status) {
    case AppReachabilityStatus::Online: value = true; break;
    case AppReachabilityStatus::Offline: value = false; break;
    case AppReachabilityStatus::Unknown: value = AnimeDetailsPageServices::instance().lastProbeResult(); break;
    }
    if (!attached_) {
        reachability_ = value;
        return;
    }
    if (value == reachability_) return;
    reachability_ = value;
    clearTournamentCards();
    rebuild();
}

void AnimeDetailsPageState::recordViewOnce() {
    if (materialViewRecorded_ || anime_.id() < 1) return;
    materialViewRecorded_ = true;
    AnimeDetailsPageServices::instance().recordView(anime_.id());
}

Task<void> AnimeDetailsPageState::loadListStatus() {
    QPointer<AnimeDetailsPageState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    // A change on its way decides the status; its busy flag stays its own.
    if (userId < 1 || listStatusChanging_) co_return;
    const quint64 gen = ++listStatusGeneration_;
    listStatusBusy_ = true;
    rebuild();
    int code = 0;
    try {
        code = co_await AnimeDetailsPageServices::instance().fetchListStatus(anime_.id(), userId);
    } catch (...) {
        if (self && gen == self->listStatusGeneration_) {
            self->listStatusBusy_ = false;
            self->rebuild();
        }
        throw;
    }
    if (!self || gen != listStatusGeneration_) co_return;
    listStatus_ = code;
    listStatusBusy_ = false;
    rebuild();
}

Task<void> AnimeDetailsPageState::refreshTitleRecord() {
    QPointer<AnimeDetailsPageState> self(this);
    const AnimeDetails record = currentAnime();
    if (record.id() < 1 || refreshInFlight_) co_return;
    const TitleRefreshMode mode = titleRefreshModeFor(record);
    if (mode == TitleRefreshMode::Skip) co_return;
    const bool blocking = mode == TitleRefreshMode::Blocking;
    refreshInFlight_ = true;
    if (blocking) hydrating_ = true;
    if (blocking && attached_) rebuild();
    std::optional<AnimeDetails> fresh;
    try {
        fresh = co_await AnimeDetailsPageServices::instance().fetchAnime(record.id());
    } catch (...) {
        // The page keeps the record it shows.
    }
    // A closed page took its flags with it; the result is dropped.
    if (!self) co_return;
    if (fresh) {
        refreshedAnime_ = *fresh;
        if (blocking) watchTabAnime_ = *fresh;
    }
    refreshInFlight_ = false;
    if (blocking) hydrating_ = false;
    rebuild();
}

Task<void> AnimeDetailsPageState::reloadAll() {
    QPointer<AnimeDetailsPageState> self(this);
    if (offlineMode_) co_return;
    AnimeDetailsPageServices& services = AnimeDetailsPageServices::instance();
    try {
        const bool reachable = co_await services.checkConnectivity();
        if (self) {
            self->reachability_ = reachable;
            self->clearTournamentCards();
            self->rebuild();
        }
    } catch (...) {
        // A failed check leaves the page's view as it was.
    }
    if (!self) co_return;
    co_await refreshTitleRecord();
    if (!self) co_return;
    std::vector<Task<void>> loads;
    loads.push_back(loadRatingState());
    loads.push_back(loadListStatus());
    loads.push_back(loadReleaseSubscription());
    loads.push_back(loadFavorites());
    co_await async::whenAll(std::move(loads));
}

void AnimeDetailsPageState::reload() {
    QPointer<AnimeDetailsPageState> self(this);
    launch([self] { return reloadPage(self); });
}

Task<void> AnimeDetailsPageState::copyTitleNow() {
    QPointer<AnimeDetailsPageState> self(this);
    const QString text = copyableTitle(currentAnime().title());
    if (text.isEmpty()) co_return;
    co_await AnimeDetailsPageServices::instance().writeClipboard(text);
    if (!self) co_return;
    AnimeDetailsPageServices::instance().showToast(view_, translateTextWith(QStringLiteral("Скопировано: {title}"),
                                                                            {{QStringLiteral("title"), text}}));
}

void AnimeDetailsPageState::copyTitle() {
    QPointer<AnimeDetailsPageState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->copyTitleNow();
    });
}

void AnimeDetailsPageState::showEpisodesTab() {
    emit tabMoveRequested(tabs().episodesIndex);
    setSelectedTab(tabs().episodesIndex);
}

double AnimeDetailsPageState::topBarHeight(bool phoneLandscape) const {
    return titleTopBarHeight(textScale_, phoneLandscape);
}

double AnimeDetailsPageState::tabBarHeight(bool compact, bool phoneLandscape) const {
    return titleTabBarHeight(textScale_, compact, phoneLandscape);
}

QVariantMap AnimeDetailsPageState::titleLayout(double width, double height, bool phone, bool tablet, bool tv) const {
    const TitleFormFactor form = tv       ? TitleFormFactor::Tv
                                 : phone  ? TitleFormFactor::Phone
                                 : tablet ? TitleFormFactor::Tablet
                                          : TitleFormFactor::Desktop;
    const TitleLayout layout = titleLayoutFor(QSizeF(width, height), form);
    return {{QStringLiteral("wide"), layout.wide},
            {QStringLiteral("phoneLandscape"), layout.phoneLandscape},
            {QStringLiteral("compact"), layout.compact}};
}

QVariantList AnimeDetailsPageState::watchTabEpisodes() const {
    QVariantList list;
    for (const AnimeEpisodeLink& episode : watchTabAnime_.episodes()) {
        list << QVariantMap{{QStringLiteral("title"), episode.title}, {QStringLiteral("link"), episode.link}};
    }
    return list;
}

bool AnimeDetailsPageState::infoTabShown() const {
    return titleInfoTabShown(currentAnime(), description(), reachability_,
                             AppSettings::instance().offlineContentCacheEnabled());
}

TitleTabs AnimeDetailsPageState::tabs() const { return titleTabsFor(infoTabShown(), offlineMode_, initialTab_); }

QStringList AnimeDetailsPageState::tabLabels() const {
    QStringList labels;
    for (const QString& label : tabs().labels) labels << (label.isEmpty() ? label : translateText(label));
    return labels;
}

int AnimeDetailsPageState::selectedTab() const {
    const TitleTabs t = tabs();
    return std::clamp(selectedTab_.value_or(t.initialIndex), 0, t.count() - 1);
}

void AnimeDetailsPageState::setSelectedTab(int index) {
    const int clamped = std::clamp(index, 0, tabs().count() - 1);
    if (selectedTab_ == clamped) return;
    selectedTab_ = clamped;
    rebuild();
}

const QString& AnimeDetailsPageState::description() const {
    const AnimeDetails& record = currentAnime();
    if (!descriptionSource_ || descriptionSource_->first != record.fullStory() ||
        descriptionSource_->second != record.title()) {
        description_ = formatAnimeDescription(record.fullStory(), record.title());
        descriptionSource_.emplace(record.fullStory(), record.title());
        ++descriptionBuildCount_;
    }
    return description_;
}

const TitleTaxonomy& AnimeDetailsPageState::taxonomy() const {
    const AnimeDetails& record = currentAnime();
    if (!taxonomyRecord_ || taxonomyNamesRevision_ != categoryNamesRevision_ || !(*taxonomyRecord_ == record)) {
        taxonomy_ = buildTaxonomy(record, categoryNames_);
        taxonomyRecord_ = record;
        taxonomyNamesRevision_ = categoryNamesRevision_;
        ++taxonomyBuildCount_;
    }
    return taxonomy_;
}

QVariant AnimeDetailsPageState::nextEpisodeAtValue() const {
    const auto& at = currentAnime().nextEpisodeAt();
    return at ? QVariant(*at) : QVariant();
}

void AnimeDetailsPageState::openCategory(double categoryId, const QString& name) {
    if (!std::isfinite(categoryId) || categoryId < 1) return;
    AnimeDetailsPageServices::instance().openCategory(view_, qint64(categoryId), name);
}

void AnimeDetailsPageState::openWatchOrderSheet() { emit watchOrderSheetRequested(); }

QString AnimeDetailsPageState::listStatusLabel() const { return translateText(listStatusLabelFor(listStatus_)); }

QString AnimeDetailsPageState::currentEpisodesTabKey() const {
    return episodesTabKey(watchTabAnime_, playAtOnce(), initialEpisodeIndex_, startPositionSeconds_, hydrating_);
}

QString AnimeDetailsPageState::commentsLabel() const {
    const qint64 count = commentCount();
    if (count >= 1) {
        return translateTextWith(QStringLiteral("Комментарии ({count})"), {{QStringLiteral("count"), count}});
    }
    return translateText(QStringLiteral("Комментарии"));
}

QString AnimeDetailsPageState::ratingText() const {
    if (ratingState_) {
        return translateText(titleRatingText(ratingState_->totalRate, ratingState_->totalVotes, currentAnime().rating()));
    }
    return translateText(titleRatingText(std::nullopt, std::nullopt, currentAnime().rating()));
}

bool AnimeDetailsPageState::isOngoingOrAnnounced() const {
    for (const AnimeCategory& category : currentAnime().categories()) {
        if (category.id == 6 || category.id == 84) return true;
    }
    return false;
}

bool AnimeDetailsPageState::showReleaseButton() const { return !offlineMode_ && isOngoingOrAnnounced(); }

bool AnimeDetailsPageState::showAdminMenu() const {
    const auto& account = UserSession::instance().current();
    return !offlineMode_ && account && account->groupId == std::optional<qint64>(1) && isOngoingOrAnnounced();
}

}  // namespace quorvinel

#include "moc_anime_details_page_state.cpp"
