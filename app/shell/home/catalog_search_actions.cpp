// The catalog's card layout choice, search input and voice search, and the
// way into the filters.

#include "shell/home/catalog_screen_state.h"

#include "core/session/user_session.h"

#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/home/speech_recognizer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>

namespace quorvinel::home {
namespace {

Q_LOGGING_CATEGORY(lcCatalogSearch, "quorvinel.home.search")

constexpr int kVoiceListenSeconds = 4;

}  // namespace

// The screen's own toasts.
void CatalogScreenState::voiceToast(const QString& text) {
    if (isShown()) showTextToast(view_, text);
}

void CatalogScreenState::onSettingStoreFailed(const QString& key) {
    // The layout stays as chosen for this run; the user learns it will not
    // be there after a restart.
    if (key == QLatin1String("anime_home_layout_mode_v1")) {
        voiceToast(QStringLiteral("Не удалось сохранить вид карточек"));
    }
}

void CatalogScreenState::selectLayoutMode(const QString& mode) {
    const QString word = parseAnimeLayoutMode(mode.trimmed().toLower());
    if (word == layoutMode_) return;
    layoutMode_ = word;
    repaint();
    // A failed write is logged by the settings; the choice stays shown.
    AppSettings::instance().setHomeLayoutMode(word);
}

void CatalogScreenState::rememberCurrentSearch() {
    if (searchText_.trimmed().size() >= 2) (void)rememberSearchQuery(searchText_);
}

int CatalogScreenState::activeFilterCountValue() const { return catalog_screen::activeFilterCount(selectedTab_, liveFilter_); }
bool CatalogScreenState::signedInValue() const { return UserSession::instance().isSignedIn(); }
bool CatalogScreenState::desktopLayout() const { return layoutSizes().isDesktop(); }

void CatalogScreenState::onSearchTextChanged(const QString& text) {
    setSearchText(text);
    QPointer<CatalogScreenState> self(this);
    searchDebounce_.start(kSearchDebounce, [self] {
        if (self && self->isShown()) (void)self->loadSectionPage();
    });
}

void CatalogScreenState::submitSearch(const QString& text) {
    searchDebounce_.stop();
    const QString query = text.trimmed();
    setSearchText(text);
    lastSearchedQuery_ = query.isEmpty() ? std::nullopt : std::optional<QString>(query);
    dismissSearchFocus();
    (void)loadSectionPage();
}

void CatalogScreenState::pasteIntoSearch(const QString& text, int selectionStart, int selectionEnd) {
    if (isOffline_) return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    QString pasted = clipboard ? clipboard->text() : QString();
    // The box holds one line: line breaks become spaces.
    pasted.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    pasted.replace(u'\n', u' ');
    pasted.replace(u'\r', u' ');
    if (pasted.isEmpty()) return;
    const int size = int(text.size());
    int start = std::min(selectionStart, selectionEnd);
    int end = std::max(selectionStart, selectionEnd);
    if (start < 0 || end < 0) start = end = size;
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    const QString replaced = (text.left(start) + pasted + text.mid(end)).left(kSearchTextLimit);
    lastSearchedQuery_.reset();
    onSearchTextChanged(replaced);
    emit searchFieldReplaced(replaced, std::min(start + int(pasted.size()), int(replaced.size())));
}

Task<bool> CatalogScreenState::askMicrophoneAccess() {
    if (pendingMicrophoneAnswer_) pendingMicrophoneAnswer_->complete(false);
    pendingMicrophoneAnswer_.emplace();
    Task<bool> answer = pendingMicrophoneAnswer_->task();
    emit microphoneAccessRequested();
    co_return co_await answer;
}

void CatalogScreenState::answerMicrophoneAccess(bool granted) {
    if (!pendingMicrophoneAnswer_) return;
    Completer<bool> completer = std::move(*pendingMicrophoneAnswer_);
    pendingMicrophoneAnswer_.reset();
    completer.complete(granted);
}

Task<bool> CatalogScreenState::prepareVoiceSearch() {
    QPointer<CatalogScreenState> self(this);
    SpeechRecognizer& recognizer = SpeechRecognizer::instance();
    if (!recognizer.hasPermission()) {
        const bool granted = co_await askMicrophoneAccess();
        if (!self || !granted) co_return false;
    }
    const bool ready = recognizer.initialize(
        [self](const QString& message) {
            if (!self || !self->isShown()) return;
            self->listening_ = false;
            self->repaint();
            self->voiceToast(translateTextWith(QStringLiteral("Голосовой поиск недоступен: {message}"),
                                               {{QStringLiteral("message"), message}}));
        },
        [self](const QString& status) {
            const QString lowered = status.toLower();
            if (!self || (lowered != "done" && lowered != "notlistening") || !self->listening_) return;
            self->listening_ = false;
            if (self->isShown()) self->repaint();
        });
    if (!ready) {
        voiceToast(QStringLiteral(
            "Не удалось получить доступ к микрофону. Разрешите его в настройках устройства."));
        co_return false;
    }
    try {
        speechLocale_ = pickSpeechLocale(recognizer.locales());
    } catch (...) {
        speechLocale_.reset();
    }
    co_return true;
}

Task<void> CatalogScreenState::toggleVoiceSearch() {
    SpeechRecognizer& recognizer = SpeechRecognizer::instance();
    if (listening_) {
        recognizer.stop();
        if (isShown()) {
            listening_ = false;
            repaint();
        }
        co_return;
    }
    QPointer<CatalogScreenState> self(this);
    const bool ready = co_await prepareVoiceSearch();
    if (!self || !ready) co_return;
    if (isShown()) {
        listening_ = true;
        repaint();
    }
    SpeechRecognizer::instance().listen(
        speechLocale_.value_or(QString()), kVoiceListenSeconds, [self](const QString& words, bool final) {
            if (!self) return;
            const QString text = words.trimmed();
            if (text.isEmpty()) return;
            self->onSearchTextChanged(text);
            emit self->searchFieldReplaced(text, int(text.size()));
            if (final && self->listening_) {
                self->listening_ = false;
                self->repaint();
            }
        });
}

void CatalogScreenState::toggleVoiceSearchFromView() {
    if (isOffline_) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->toggleVoiceSearch();
    });
}

void CatalogScreenState::clearSearch() {
    searchDebounce_.stop();
    lastSearchedQuery_.reset();
    searchText_.clear();
    SpeechRecognizer::instance().stop();
    listening_ = false;
    repaint();
    dismissSearchFocus();
    (void)loadSectionPage();
}

void CatalogScreenState::openFilters() {
    const HomeLayoutSizes sizes = layoutSizes();
    if (sizes.isDesktop() && !isOffline_) {
        (void)setFilterRailExpanded(true);
        return;
    }
    // A desktop window has no system bar over its top edge.
    const double topInset = 0;
    emit filterSheetRequested(filterSheetMaxHeight(sizes.mediaSize.width(), sizes.mediaSize.height(), topInset));
}

void CatalogScreenState::pickCategoryIds(const QString& target) { filterRail_->pick(target); }

void CatalogScreenState::takePickedCategoryIds(const QString& target, const QVariantList& ids) {
    if (isShown()) filterRail_->takePicked(target, ids);
}

Task<QList<ExtraCategoryOption>> CatalogScreenState::loadExtraCategoryOptions() {
    QList<ExtraCategoryOption> options;
    try {
        const auto load = std::make_shared<decltype(services_.loadSiteCategories)>(services_.loadSiteCategories);
        options = extraCategoryOptionsFrom(co_await (*load)());
    } catch (...) {
        qCInfo(lcCatalogSearch) << "Site categories unavailable, the built-in list serves";
    }
    if (options.isEmpty()) options = builtInExtraCategoryOptions();
    co_return options;
}

void CatalogScreenState::openHomeSettings() {
    dismissSearchFocus();
    launch([self = QPointer(this), modes = allowedLayoutModes(), mode = effectiveLayoutMode()]() -> Task<void> {
        if (!self) co_return;
        const QList<ExtraCategoryOption> options = co_await self->loadExtraCategoryOptions();
        if (!self || !self->isShown()) co_return;
        // The offered categories name the extra tabs the sheet may add.
        if (!options.isEmpty()) {
            for (const ExtraCategoryOption& option : options) self->categoryNames_.insert(option.id, option.name);
            self->filterRail_->setCategoryNames(self->categoryNames_);
            self->repaint();
        }
        QVariantList categories;
        for (const ExtraCategoryOption& option : options) {
            categories << QVariantMap{{QStringLiteral("id"), option.id}, {QStringLiteral("name"), option.name}};
        }
        emit self->homeSettingsRequested(modes, mode, categories);
    });
}

}  // namespace quorvinel::home
