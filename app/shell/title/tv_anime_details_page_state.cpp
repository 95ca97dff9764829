#include "shell/title/tv_anime_details_page_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/title_description.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/remote_keys.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/title_page_rules.h"

#include <QTimer>

#include <vector>

namespace quorvinel {
namespace {

qint64 tvSignedInUserId() { return UserSession::instance().currentUserId(); }

std::optional<qint64> tvOptionalInteger(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString failureText(std::exception_ptr failure) { return stripExceptionPrefix(errorTextForm(failure)).trimmed(); }

}  // namespace

TvAnimeDetailsPageState::TvAnimeDetailsPageState(QObject* parent) : QObject(parent) {}

TvAnimeDetailsPageState::~TvAnimeDetailsPageState() = default;

void TvAnimeDetailsPageState::setAnimeValue(const QVariant& value) {
    if (value.canConvert<AnimeDetails>()) setAnime(value.value<AnimeDetails>());
}

QVariant TvAnimeDetailsPageState::initialEpisodeIndexValue() const {
    return initialEpisodeIndex_ ? QVariant(*initialEpisodeIndex_) : QVariant();
}

void TvAnimeDetailsPageState::setInitialEpisodeIndexValue(const QVariant& value) {
    const std::optional<qint64> n = tvOptionalInteger(value);
    initialEpisodeIndex_ = n ? std::optional<int>(int(*n)) : std::nullopt;
    emit inputsChanged();
}

QVariant TvAnimeDetailsPageState::startPositionValue() const {
    return startPositionSeconds_ ? QVariant(*startPositionSeconds_) : QVariant();
}

void TvAnimeDetailsPageState::setStartPositionValue(const QVariant& value) {
    startPositionSeconds_ = tvOptionalInteger(value);
    emit inputsChanged();
}

void TvAnimeDetailsPageState::toast(const QString& text) {
    if (const auto& show = AnimeDetailsPageServices::instance().showToast) show(view_, text);
}

void TvAnimeDetailsPageState::start() {
    if (started_) return;
    started_ = true;
    if (offlineMode_) {
        loadFuture_ = Task<void>::ready();
        return;
    }
    recordMaterialViewOnce();
    loadFuture_ = loadAll();
}

void TvAnimeDetailsPageState::recordMaterialViewOnce() {
    if (materialViewRecorded_ || anime_.id() <= 0) return;
    materialViewRecorded_ = true;
    if (const auto& record = AnimeDetailsPageServices::instance().recordView) record(anime_.id());
}

Task<void> TvAnimeDetailsPageState::awaitLoads() {
    if (!loadFuture_) co_return;
    Task<void> loads = *loadFuture_;
    try {
        co_await loads;
    } catch (...) {
    }
}

Task<void> TvAnimeDetailsPageState::loadAll() {
    QPointer<TvAnimeDetailsPageState> self(this);
    // A record without an id is not read again; its tops and status are still asked for.
    co_await refreshDetails();
    if (!self) co_return;
    std::vector<Task<void>> loads;
    loads.push_back(loadTitleTops());
    loads.push_back(loadListStatus());
    co_await async::whenAll(std::move(loads));
}

Task<void> TvAnimeDetailsPageState::refreshDetails() {
    QPointer<TvAnimeDetailsPageState> self(this);
    const qint64 id = anime_.id();
    if (id <= 0) co_return;
    refreshingDetails_ = true;
    refreshError_.reset();
    rebuild();
    try {
        std::optional<AnimeDetails> found = co_await AnimeDetailsPageServices::instance().fetchAnime(id);
        if (!self) co_return;
        if (found) {
            loadedAnime_ = std::move(*found);
            rebuild();
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self) co_return;
        if (tvNeedsDetailsRefresh(anime_)) {
            refreshError_ = failureText(failure);
            rebuild();
        }
    }
    refreshingDetails_ = false;
    rebuild();
}

Task<void> TvAnimeDetailsPageState::loadTitleTops() {
    QPointer<TvAnimeDetailsPageState> self(this);
    const qint64 id = anime_.id();
    loadingTops_ = true;
    rebuild();
    try {
        const Json reply = co_await AnimeDetailsPageServices::instance().fetchRatingState(id, tvSignedInUserId());
        if (!self) co_return;
        titleTops_ = parseTvTitleTops(reply);
        rebuild();
    } catch (...) {
        if (!self) co_return;
    }
    loadingTops_ = false;
    rebuild();
}

Task<void> TvAnimeDetailsPageState::loadListStatus() {
    QPointer<TvAnimeDetailsPageState> self(this);
    const qint64 id = anime_.id();
    const qint64 userId = tvSignedInUserId();
    if (userId < 1) {
        if (listStatus_ != 0) {
            listStatus_ = 0;
            rebuild();
        }
        co_return;
    }
    const quint64 generation = listStatusGeneration_;
    listStatusBusy_ = true;
    rebuild();
    try {
        const int code = co_await AnimeDetailsPageServices::instance().fetchListStatus(id, userId);
        if (!self) co_return;
        // A change answered meanwhile knows better.
        if (generation == listStatusGeneration_) {
            listStatus_ = code;
            rebuild();
        }
    } catch (...) {
        if (!self) co_return;
    }
    listStatusBusy_ = false;
    rebuild();
}

void TvAnimeDetailsPageState::afterFirstFrame() {
    emit focusRequested(tvnode::kWatch);
    QPointer<TvAnimeDetailsPageState> self(this);
    launch([self]() -> Task<void> {
        if (!self) co_return;
        co_await self->awaitLoads();
        if (!self) co_return;
        if (self->opensAtOnce() && !self->autoOpenDone_) {
            self->autoOpenDone_ = true;
            co_await self->openWatchScreen(true);
        }
    });
}

void TvAnimeDetailsPageState::watch() {
    QPointer<TvAnimeDetailsPageState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openWatchScreen(false);
    });
}

Task<void> TvAnimeDetailsPageState::openWatchScreen(bool resume) {
    QPointer<TvAnimeDetailsPageState> self(this);
    // A second press while the player opens or plays would stack a second player.
    // The opening at once that finds a press still waiting for the start loads
    // hands it the route's episode and position instead.
    if (watchOpening_) {
        if (resume && !watchPushed_) watchResume_ = true;
        co_return;
    }
    watchOpening_ = true;
    watchPushed_ = false;
    watchResume_ = resume;
    co_await awaitLoads();
    if (!self) co_return;
    // A press while the start loads ran is the opening at once the route asked for.
    if (opensAtOnce() && !autoOpenDone_) {
        autoOpenDone_ = true;
        watchResume_ = true;
    }
    watchPushed_ = true;
    TvPlayerOpening opening;
    opening.title = currentAnime();
    if (watchResume_) {
        opening.episodeIndex = initialEpisodeIndex_;
        opening.startPositionSeconds = startPositionSeconds_;
    }
    opening.playDownloaded = playDownloaded_;
    try {
        if (const auto& open = AnimeDetailsPageServices::instance().openTvPlayer) co_await open(view_, opening);
    } catch (...) {
    }
    if (!self) co_return;
    watchOpening_ = false;
    emit scrollToTopRequested();
    emit focusRequested(tvnode::kWatch);
}

void TvAnimeDetailsPageState::voice() {
    QPointer<TvAnimeDetailsPageState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openVoicePlayer();
    });
}

Task<void> TvAnimeDetailsPageState::openVoicePlayer() {
    QPointer<TvAnimeDetailsPageState> self(this);
    if (voiceOpening_) co_return;
    voiceOpening_ = true;
    co_await awaitLoads();
    if (!self) co_return;
    if (tvHasVoicePlayerLink(currentAnime())) {
        try {
            if (const auto& open = AnimeDetailsPageServices::instance().openTvVoiceScreen) {
                co_await open(view_, currentAnime());
            }
        } catch (...) {
        }
        if (!self) co_return;
        emit scrollToTopRequested();
    } else {
        toast(translateText(QStringLiteral("Плеер озвучек недоступен для этого тайтла")));
    }
    voiceOpening_ = false;
    emit focusRequested(tvnode::kVoice);
}

void TvAnimeDetailsPageState::openTopPosition(int index) {
    if (index < 0 || index >= titleTops_.positions.size()) return;
    const TvTopPosition position = titleTops_.positions[index];
    QPointer<TvAnimeDetailsPageState> self(this);
    launch([self, position]() -> Task<void> {
        if (self) co_await self->openTopList(position);
    });
}

Task<void> TvAnimeDetailsPageState::openTopList(TvTopPosition position) {
    if (const auto& open = AnimeDetailsPageServices::instance().openTvTopList) {
        try {
            co_await open(view_, std::move(position));
        } catch (...) {
        }
    }
}

void TvAnimeDetailsPageState::requestListStatusSheet() {
    if (listStatusBusy_) return;
    if (tvSignedInUserId() < 1) {
        toast(translateText(QStringLiteral("Сначала войдите в профиль")));
        return;
    }
    emit listStatusSheetRequested();
}

void TvAnimeDetailsPageState::chooseListStatus(int code) {
    QPointer<TvAnimeDetailsPageState> self(this);
    launch([self, code]() -> Task<void> {
        if (!self) co_return;
        co_await self->applyListStatus(code);
        if (self) emit self->focusRequested(tvnode::kMyList);
    });
}

Task<void> TvAnimeDetailsPageState::applyListStatus(int code) {
    QPointer<TvAnimeDetailsPageState> self(this);
    const qint64 userId = tvSignedInUserId();
    if (userId < 1) {
        toast(translateText(QStringLiteral("Сначала войдите в профиль")));
        co_return;
    }
    listStatusBusy_ = true;
    ++listStatusGeneration_;
    rebuild();
    const qint64 titleId = anime_.id();
    std::exception_ptr failure;
    try {
        co_await AnimeDetailsPageServices::instance().setListStatus(code, titleId, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (!failure) {
        listStatus_ = code;
        ++listStatusGeneration_;
        rebuild();
        toast(code != 0 ? translateTextWith(QStringLiteral("Статус обновлён: {status}"),
                                            {{QStringLiteral("status"), translateText(listStatusLabelFor(code))}})
                        : translateText(QStringLiteral("Аниме удалено из вашего списка")));
    } else {
        toast(apiErrorMessage(failure, QStringLiteral("обновить список")));
    }
    listStatusBusy_ = false;
    rebuild();
}

void TvAnimeDetailsPageState::setTopPositionColumns(int count) {
    const int n = std::max(count, 1);
    if (n == topPositionColumns_) return;
    QPointer<TvAnimeDetailsPageState> self(this);
    // Stored after the frame that reported it, so the layout does not rebuild inside itself.
    QTimer::singleShot(0, this, [self, n] {
        if (!self || n == self->topPositionColumns_) return;
        self->topPositionColumns_ = n;
        self->rebuild();
    });
}

int TvAnimeDetailsPageState::topsColumnsFor(double width, int positionCount) const {
    return tvTopsPanelColumns(width, positionCount);
}

QVariantMap TvAnimeDetailsPageState::statsFlags(double width) const {
    const TvStatsRowFlags f = statsRowFlags(width);
    return {{QStringLiteral("compact"), f.compact},
            {QStringLiteral("tighter"), f.tighter},
            {QStringLiteral("tightest"), f.tightest},
            {QStringLiteral("gap"), f.gap}};
}

double TvAnimeDetailsPageState::posterWidth(double screenWidth, double screenHeight) const {
    return posterColumnWidth(screenWidth, screenHeight);
}

TvFocusFacts TvAnimeDetailsPageState::focusFacts(const QVariantList& targets, const QString& focused) const {
    TvFocusFacts facts;
    for (const QVariant& entry : targets) {
        const QVariantMap m = entry.toMap();
        TvFocusTarget t;
        t.id = m.value(QStringLiteral("id")).toString();
        const double w = m.value(QStringLiteral("width")).toDouble();
        const double h = m.value(QStringLiteral("height")).toDouble();
        if (m.contains(QStringLiteral("x")) && w > 0 && h > 0) {
            t.rect = QRectF(m.value(QStringLiteral("x")).toDouble(), m.value(QStringLiteral("y")).toDouble(), w, h);
        }
        t.focusable = m.value(QStringLiteral("focusable"), true).toBool();
        facts.targets << t;
    }
    facts.focused = focused;
    facts.screenshotsShown = screenshotsShown();
    facts.descriptionShown = descriptionShown();
    facts.charactersShown = charactersShown();
    facts.screenshotCount = int(screenshots().size());
    facts.topCount = int(titleTops_.positions.size());
    facts.topColumns = topPositionColumns_;
    return facts;
}

QVariantMap TvAnimeDetailsPageState::onKeyEvent(int key, bool autoRepeat, const QVariantList& targets,
                                                const QString& focused) {
    const auto answer = [](bool handled, const QString& target, const QString& action = QString()) {
        return QVariantMap{{QStringLiteral("handled"), handled},
                           {QStringLiteral("target"), target},
                           {QStringLiteral("action"), action}};
    };
    // Only the key-down moves or acts: a held key repeats nothing.
    if (autoRepeat) return answer(false, {});
    if (isBackKey(key)) return answer(true, {}, QStringLiteral("back"));
    if (isRemoteSelectKey(key)) {
        if (focused == tvnode::kBack) return answer(true, {}, QStringLiteral("back"));
        if (focused == tvnode::kWatch) {
            watch();
            return answer(true, {});
        }
        if (focused == tvnode::kVoice) {
            voice();
            return answer(true, {});
        }
        if (focused == tvnode::kMyList) {
            requestListStatusSheet();
            return answer(true, {});
        }
    }
    const TvFocusMove move = moveFocus(key, focusFacts(targets, focused));
    return answer(move.handled, move.target);
}

QString TvAnimeDetailsPageState::alternativeTitlesText() const {
    return translateText(cleanAlternativeTitles(currentAnime().title(), currentAnime().alternativeTitles())
                             .join(QStringLiteral(" • ")));
}

QStringList TvAnimeDetailsPageState::chips() const {
    QStringList out;
    for (const std::optional<QString>* value : {&currentAnime().year(), &currentAnime().type(), &currentAnime().genre()}) {
        const QString text = value->value_or(QString()).trimmed();
        if (!text.isEmpty()) out << text;  // the chip translates it
    }
    return out;
}

QString TvAnimeDetailsPageState::description() const {
    return formatAnimeDescription(currentAnime().fullStory(), currentAnime().title());
}

QVariantList TvAnimeDetailsPageState::characters() const {
    QVariantList out;
    for (const AnimeCharacter& c : currentAnime().characters()) {
        if (out.size() == 12) break;
        out << QVariantMap{{QStringLiteral("name"), c.name},
                           {QStringLiteral("imageUrl"), c.imageUrl.value_or(QString()).trimmed()}};
    }
    return out;
}

QStringList TvAnimeDetailsPageState::screenshots() const {
    QStringList out;
    for (const QString& url : currentAnime().screenshots()) {
        if (!url.trimmed().isEmpty()) out << url.trimmed();
    }
    return out;
}

QString TvAnimeDetailsPageState::ratingText() const {
    return tvRatingValueText(titleTops_.totalRate, currentAnime().rating());
}

QString TvAnimeDetailsPageState::commentsText() const { return tvCountText(currentAnime().comments()); }

QString TvAnimeDetailsPageState::viewsText() const { return tvCountText(currentAnime().views()); }

QVariantList TvAnimeDetailsPageState::topPositionsValue() const {
    QVariantList out;
    for (const TvTopPosition& p : titleTops_.positions) out << p.toVariant();
    return out;
}

QString TvAnimeDetailsPageState::listStatusLabel() const { return translateText(listStatusLabelFor(listStatus_)); }

QString TvAnimeDetailsPageState::refreshErrorText() const {
    if (!refreshError_) return {};
    return translateTextWith(QStringLiteral("Не удалось обновить карточку: {error}"),
                             {{QStringLiteral("error"), *refreshError_}});
}

bool TvAnimeDetailsPageState::screenshotsShown() const { return AppSettings::instance().showAnimeScreenshotsBlock(); }

bool TvAnimeDetailsPageState::descriptionShown() const {
    return AppSettings::instance().showAnimeDescriptionBlock() && !description().isEmpty();
}

bool TvAnimeDetailsPageState::charactersShown() const {
    return AppSettings::instance().showAnimeCharactersBlock() && !currentAnime().characters().isEmpty();
}

QVariantList TvAnimeDetailsPageState::listStatusRowsValue() const {
    QVariantList out;
    for (const TvListStatusRow& row : tvListStatusRows(listStatus_)) {
        out << QVariantMap{{QStringLiteral("code"), row.code},   {QStringLiteral("label"), row.label},
                           {QStringLiteral("icon"), row.icon},   {QStringLiteral("node"), row.node},
                           {QStringLiteral("current"), row.current}, {QStringLiteral("remove"), row.remove}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_tv_anime_details_page_state.cpp"
