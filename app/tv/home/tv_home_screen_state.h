#pragma once

// The TV home: one scrolling page that shows carousels and a Top-100
// preview in home mode and a paged catalog as soon as the user searches,
// picks China or sets a filter; around both a header with the search, the
// recently viewed row and the row of section and filter buttons. The remote's
// arrow keys drive it: the state decides where focus goes when a row ends,
// when content arrives and when a page closes; the view carries the moves
// out (its tryFocus(name, alignment) takes focus on the named control and
// scrolls it into sight at the alignment, when it can take focus).

#include "core/async/one_shot_timer.h"
#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "tv/home/tv_catalog_area.h"
#include "tv/home/tv_catalog_query.h"
#include "tv/home/tv_home_cards.h"
#include "tv/home/tv_home_services.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <vector>
#include <optional>

namespace quorvinel {

class TvHomeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The root shell shows this page and its route is the current one.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(int section READ sectionValue NOTIFY changed)
    // The positions `section` takes for the two sections the row shows.
    Q_PROPERTY(int catalogSection READ catalogSectionValue CONSTANT)
    Q_PROPERTY(int chinaSection READ chinaSectionValue CONSTANT)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    // What the search bar shows: the query, or the words heard so far.
    Q_PROPERTY(QString barText READ barText NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY changed)
    Q_PROPERTY(QString filterLabel READ filterLabel NOTIFY changed)
    Q_PROPERTY(bool homeMode READ isHomeMode NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QVariantList catalogItems READ catalogItemsValue NOTIFY catalogItemsChanged)
    Q_PROPERTY(bool catalogLoading READ catalogLoading NOTIFY changed)
    Q_PROPERTY(bool catalogLoadingMore READ catalogLoadingMore NOTIFY changed)
    Q_PROPERTY(bool catalogHasMore READ catalogHasMore NOTIFY changed)
    Q_PROPERTY(QString catalogError READ catalogError NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusHeading READ statusHeading NOTIFY changed)
    Q_PROPERTY(int gridColumns READ gridColumns NOTIFY changed)
    Q_PROPERTY(int focusedCatalogIndex READ focusedCatalogIndex NOTIFY changed)
    Q_PROPERTY(bool scrolledPastTop READ scrolledPastTop NOTIFY changed)
    Q_PROPERTY(bool scrollTopFocused READ scrollTopFocused WRITE setScrollTopFocused NOTIFY changed)
    Q_PROPERTY(bool showRecentlyViewed READ showRecentlyViewed WRITE setShowRecentlyViewed NOTIFY changed)
    // The Top-100 preview.
    Q_PROPERTY(QVariantList topItems READ topItemsValue NOTIFY topItemsChanged)
    Q_PROPERTY(bool topLoading READ topLoading NOTIFY changed)
    Q_PROPERTY(QString topError READ topError NOTIFY changed)
    Q_PROPERTY(bool topShown READ topShown NOTIFY changed)
    // The four carousels, each a map: name, title, subtitle, icon,
    // buttonLabel, items, error and state ("loading", "error", "items" or
    // "empty").
    Q_PROPERTY(QVariantList carousels READ carouselsValue NOTIFY carouselsChanged)
    // The watch history row: its cards (title, picture, episodeLabel,
    // resumeLabel, progress, pressable) and the large card's index.
    Q_PROPERTY(bool historyShown READ showsHistoryRow NOTIFY changed)
    Q_PROPERTY(QVariantList historyCards READ historyCardsValue NOTIFY historyChanged)
    Q_PROPERTY(bool historyLoading READ historyLoading NOTIFY changed)
    Q_PROPERTY(int historyIndex READ historyIndex NOTIFY changed)

public:
    static constexpr double kScrollTopOffset = 420;
    static constexpr std::chrono::milliseconds kScrollTopDuration{320};
    static constexpr double kRowAlignment = 0.18;
    static constexpr double kSectionAlignment = 0.05;

    explicit TvHomeScreenState(QObject* parent = nullptr);
    ~TvHomeScreenState() override;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool shown() const { return shown_; }
    void setShown(bool shown);

    tv::TvAnimeHomeSection section() const { return catalog_.section; }
    int sectionValue() const { return enumIndex(catalog_.section); }
    static int catalogSectionValue() { return enumIndex(tv::TvAnimeHomeSection::Home); }
    static int chinaSectionValue() { return enumIndex(tv::TvAnimeHomeSection::China); }
    QString sectionTitle() const;
    QString query() const { return catalog_.query; }
    const tv::TvCatalogFilter& filter() const { return catalog_.filter; }
    int activeFilterCount() const { return catalog_.filter.activeCount(); }
    QString filterLabel() const;
    bool isHomeMode() const;
    bool refreshing() const { return refreshing_; }

    const tv::TvCatalogArea& catalogArea() const { return *area_; }
    QVariantList catalogItemsValue() const;
    bool catalogLoading() const { return area_->loading(); }
    bool catalogLoadingMore() const { return area_->loadingMore(); }
    bool catalogHasMore() const { return area_->hasMore(); }
    QString catalogError() const { return area_->errorText().value_or(QString()); }
    QString statusText() const { return area_->statusText().value_or(QString()); }
    QString statusHeading() const;
    int gridColumns() const { return gridColumns_; }
    int focusedCatalogIndex() const { return focusedCatalogIndex_; }
    bool scrolledPastTop() const { return scrolledPastTop_; }
    bool scrollTopFocused() const { return scrollTopFocused_; }
    void setScrollTopFocused(bool focused);

    bool showRecentlyViewed() const { return showRecentlyViewed_; }
    void setShowRecentlyViewed(bool show);

    // The Top-100 preview.
    const QList<AnimeDetails>& topItems() const { return topItems_; }
    QVariantList topItemsValue() const;
    bool topLoading() const { return topLoading_; }
    QString topError() const { return topError_.value_or(QString()); }
    bool topShown() const { return !topItems_.isEmpty() || topLoading_ || topError_; }
    int topFocusedIndex() const { return topFocusedIndex_; }
    Task<void> loadTopPreview();
    Q_INVOKABLE void retryTopPreview() { (void)loadTopPreview(); }
    Task<void> openTopHundred();
    Q_INVOKABLE void openTopHundredPage() { (void)openTopHundred(); }
    Q_INVOKABLE void openTopItem(int index);
    Q_INVOKABLE void focusTopItem(int index);
    Q_INVOKABLE void topItemFocused(int index);
    Q_INVOKABLE bool onTopItemKey(int index, int key);
    Q_INVOKABLE bool onTopHundredKey(int key);
    void revealScrollTopButton();

    // The carousels.
    const std::map<tv::TvHomeCarouselKind, QList<AnimeDetails>>& carouselItems() const { return carouselItems_; }
    const std::map<tv::TvHomeCarouselKind, QString>& carouselErrors() const { return carouselErrors_; }
    bool carouselsLoading() const { return carouselsLoading_; }
    QVariantList carouselsValue() const;
    Task<void> loadCarousels();
    Q_INVOKABLE void retryCarousels() { (void)loadCarousels(); }
    Task<void> openCarouselCategory(tv::TvHomeCarouselKind kind);
    Q_INVOKABLE void openCarouselCategoryNamed(const QString& kind);
    Q_INVOKABLE void openCarouselItem(const QString& kind, int index);
    Q_INVOKABLE void carouselItemFocused(const QString& kind, int index);
    Q_INVOKABLE bool onCarouselItemKey(const QString& kind, int index, int key);
    Q_INVOKABLE bool onCarouselOpenAllKey(const QString& kind, int key);
    void focusCarouselItem(tv::TvHomeCarouselKind kind, int index);
    void focusCarouselOpenAll(tv::TvHomeCarouselKind kind);
    std::optional<tv::TvHomeCarouselKind> nextCarouselWithItems(std::optional<tv::TvHomeCarouselKind> after) const;
    std::optional<tv::TvHomeCarouselKind> lastFocusedCarousel() const { return carouselFocusedKind_; }
    int carouselFocusedIndex() const { return carouselFocusedIndex_; }

    // The watch history row.
    bool showsHistoryRow() const;
    const std::vector<RecentlyViewedEntry>& history() const { return history_; }
    QVariantList historyCardsValue() const;
    bool historyLoading() const { return historyLoading_; }
    int historyIndex() const { return historyIndex_; }
    Task<void> reloadRecentlyViewed();
    Q_INVOKABLE void moveHistory(int delta);
    Q_INVOKABLE void focusHistoryCard();
    Q_INVOKABLE bool onHistoryKey(int key);
    Task<void> openHistoryEntry(RecentlyViewedEntry entry);
    Q_INVOKABLE void openHistoryCard();
    // The large card took focus: its section comes into sight after the frame.
    Q_INVOKABLE void historyCardFocused();
    // The stage's card widths for an available width.
    Q_INVOKABLE QVariantMap historyStage(double width) const;

    const QHash<qint64, QString>& categoryNames() const { return categoryNames_; }
    Task<void> loadCategoryNames();

    Task<void> clearSearch();

    // The search bar: its dialog and voice search.
    QString barText() const { return heardWords_.value_or(catalog_.query); }
    bool listening() const { return listening_; }
    std::optional<QString> voiceLocale() const { return voiceLocale_; }
    Task<void> openSearchDialog();
    Q_INVOKABLE void openSearchDialogFromView() { (void)openSearchDialog(); }
    Task<void> toggleVoice();
    Q_INVOKABLE void toggleVoiceFromView() { (void)toggleVoice(); }
    Task<bool> ensureSpeechReady();
    std::optional<QString> pickVoiceLocale();
    void onVoiceResult(const QString& words, bool final);
    void onVoiceStatus(const QString& status);
    void onVoiceError(const QString& message);
    Q_INVOKABLE void submitSearch(const QString& text);
    Q_INVOKABLE void clearSearchFromView() { (void)clearSearch(); }
    // Left, up or down on the scroll-to-top button.
    void leaveScrollTopButton();

    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();
    bool mounted() const { return started_ && !disposed_; }

    // The catalog (Part of the page's state that the grid shows).
    Task<void> reloadCatalog(std::optional<QString> status = std::nullopt, bool clear = false);
    Q_INVOKABLE void retryCatalog() { (void)reloadCatalog(); }
    Q_INVOKABLE void loadMoreCatalog() { (void)area_->loadMore(); }
    // The request of `page`, from the section, search and filter now.
    AnimeCatalogQuery catalogPageQuery(int page) const;

    Task<void> selectSection(tv::TvAnimeHomeSection section, QString focusNode);
    // `section` is the section's position; only Home and China are shown.
    Q_INVOKABLE void selectSectionFrom(int section, const QString& focusNode) {
        const bool china = enumFromIndex<tv::TvAnimeHomeSection>(section) == tv::TvAnimeHomeSection::China;
        (void)selectSection(china ? tv::TvAnimeHomeSection::China : tv::TvAnimeHomeSection::Home, focusNode);
    }
    Task<void> applySearchQuery(QString text, std::optional<QString> status = std::nullopt,
                                std::optional<QString> focusNode = std::nullopt);
    Task<void> refreshAll(std::optional<QString> focusNode = std::nullopt);
    Q_INVOKABLE void refreshFrom(const QString& focusNode);
    Task<void> openFilter();
    Q_INVOKABLE void openFilterDialog() { (void)openFilter(); }
    Task<void> openTitle(AnimeDetails title);
    Q_INVOKABLE void openCatalogTitle(int index);

    // Keys the focused control passed on; true when handled.
    Q_INVOKABLE bool onRowKey(const QString& button, int key);
    // `index`: the grid item that has focus (-1: none).
    Q_INVOKABLE bool onGridKey(int index, int key);
    // The screen's own handler (keys no control handled).
    Q_INVOKABLE bool onKey(int key, int focusedGridIndex);

    Q_INVOKABLE void focusCatalogItem(int index);
    Q_INVOKABLE void catalogItemFocused(int index);
    // The grid's column count as laid out; it counts after the frame.
    Q_INVOKABLE void reportGridColumns(int columns);
    Q_INVOKABLE void reportScrollOffset(double offset);

    // Back to the top, then focus on the search bar.
    Q_INVOKABLE void scrollToTop();

    void requestFocusAfterFrame(QString node = QStringLiteral("tvHomeSearch"));
    void restoreFocusSoon();
    Q_INVOKABLE void focusRowButton(QString node);
    void focusSearchBar();

    using FocusHandler = std::function<bool(const QString& name, double alignment)>;
    void setFocusHandlerForTesting(FocusHandler handler) { focusHandler_ = std::move(handler); }
    // Focus (and scroll at `alignment`, none below 0) on the named control;
    // true when it took focus.
    bool requestFocus(const QString& name, double alignment = -1);

signals:
    void changed();
    // The lists views repeat over: only when their content changed, so a
    // repaint never rebuilds (and unfocuses) their items.
    void catalogItemsChanged();
    void topItemsChanged();
    void carouselsChanged();
    void historyChanged();
    void viewChanged();
    void shownChanged();
    void scrollToTopRequested(int durationMs);
    // Scroll the named section or item into sight.
    void ensureVisibleRequested(const QString& name, double alignment, int durationMs);
    // The search text the view shows (a search was applied or cleared).
    void searchTextChanged(const QString& text);
    // A toast the voice search showed.
    void voiceNotice(const QString& text);

private:
    bool visibleAndCurrent() const { return mounted() && shown_; }
    // Listening ended without a final result: the words heard are applied once.
    void endListening();
    void voiceToast(const QString& text);
    void repaint() { emit changed(); }
    // The row buttons in their order, for left and right.
    static QStringList rowButtons();
    // Where down from the buttons row goes; none when nowhere.
    std::optional<QString> belowButtonsRow() const;

    tv::TvHomeServices services_;
    QPointer<QQuickItem> view_;
    bool shown_ = false;
    bool listening_ = false;
    std::optional<QString> voiceLocale_;
    std::optional<QString> heardWords_;
    quint64 listenGeneration_ = 0;
    OneShotTimer searchBarTimer_;
    bool started_ = false;
    bool disposed_ = false;
    tv::TvCatalogState catalog_;
    tv::TvCatalogArea* area_ = nullptr;
    QHash<qint64, QString> categoryNames_;
    bool refreshing_ = false;
    int gridColumns_ = 1;
    int focusedCatalogIndex_ = 0;
    bool scrolledPastTop_ = false;
    bool scrollTopFocused_ = false;
    void ensureVisibleSoon(const QString& name, double alignment = 0.06, int durationMs = 220);
    void startDeferredLoads();
    QString carouselNodeName(tv::TvHomeCarouselKind kind, int index) const;

    QList<qint64> publishedCatalogIds_;
    bool showRecentlyViewed_ = true;
    QList<AnimeDetails> topItems_;
    bool topLoading_ = false;
    std::optional<QString> topError_;
    int topFocusedIndex_ = 0;
    std::map<tv::TvHomeCarouselKind, QList<AnimeDetails>> carouselItems_;
    std::map<tv::TvHomeCarouselKind, QString> carouselErrors_;
    bool carouselsLoading_ = false;
    std::optional<tv::TvHomeCarouselKind> carouselFocusedKind_;
    int carouselFocusedIndex_ = 0;
    std::vector<RecentlyViewedEntry> history_;
    bool historyLoading_ = false;
    int historyIndex_ = 0;
    QMetaObject::Connection recentConnection_;
    OneShotTimer startTimer_;
    OneShotTimer topFocusTimer_;
    OneShotTimer carouselFocusTimer_;
    OneShotTimer openAllTimer_;
    OneShotTimer historyFocusTimer_;
    OneShotTimer restoreTimer_;
    OneShotTimer scrollTopTimer_;
    OneShotTimer catalogFocusTimer_;
    OneShotTimer rowTimer90_;
    OneShotTimer rowTimer190_;
    FocusHandler focusHandler_;
};

}  // namespace quorvinel
