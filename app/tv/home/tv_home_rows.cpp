// The TV home's rows in home mode: the Top-100 preview and the four
// carousels, their loads and the arrow keys between them.

#include "tv/home/tv_home_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/texts/translate.h"
#include "tv/tv_frame_steps.h"

namespace quorvinel {

using namespace std::chrono_literals;
using tv::TvHomeCarouselKind;

namespace {

AnimeCatalogQuery homeRowQuery(const QString& categoryId, const QString& sort) {
    AnimeCatalogQuery q;
    q.page = 1;
    q.pageSize = 10;
    q.categoryId = categoryId;
    q.sort = sort;
    return q;
}

std::optional<TvHomeCarouselKind> carouselKindNamed(const QString& name) {
    for (const auto& info : tv::tvHomeCarousels()) {
        if (name == QLatin1String(info.name)) return info.kind;
    }
    return std::nullopt;
}

// What the carousels show, to tell whether a load changed anything.
QStringList carouselSignature(const std::map<TvHomeCarouselKind, QList<AnimeDetails>>& items,
                              const std::map<TvHomeCarouselKind, QString>& errors) {
    QStringList out;
    for (const auto& [kind, titles] : items) {
        QString line = QString::number(int(kind)) + u':';
        for (const AnimeDetails& title : titles) line += QString::number(title.id()) + u',';
        const auto error = errors.find(kind);
        if (error != errors.end()) line += u'!' + error->second;
        out << line;
    }
    return out;
}

QVariantList titlesValue(const QList<AnimeDetails>& titles) {
    QVariantList out;
    out.reserve(titles.size());
    for (const AnimeDetails& title : titles) out << QVariant::fromValue(title);
    return out;
}

}  // namespace

QVariantList TvHomeScreenState::topItemsValue() const { return titlesValue(topItems_); }

Task<void> TvHomeScreenState::loadTopPreview() {
    if (topLoading_) co_return;
    QPointer<TvHomeScreenState> self(this);
    topLoading_ = true;
    topError_.reset();
    repaint();
    try {
        const auto load = services_.loadCatalogPage;
        QList<AnimeDetails> items = co_await load(homeRowQuery(QStringLiteral("4"), QStringLiteral("news_read")));
        if (!self || self->disposed_) co_return;
        self->topItems_ = std::move(items);
        emit self->topItemsChanged();
    } catch (...) {
        if (!self || self->disposed_) co_return;
        self->topError_ = apiErrorMessage(std::current_exception(), QStringLiteral("загрузить Топ-100"));
    }
    self->topLoading_ = false;
    self->repaint();
}

void TvHomeScreenState::openTopItem(int index) {
    if (index < 0 || index >= topItems_.size()) return;
    launch([self = QPointer(this), title = topItems_[index]]() -> Task<void> {
        if (self) co_await self->openTitle(title);
    });
}

Task<void> TvHomeScreenState::openTopHundred() {
    QPointer<TvHomeScreenState> self(this);
    const auto open = services_.openTopHundred;
    co_await open(view_, translateText(QStringLiteral("Топ-100 Quorvinel")), 0, QStringLiteral("4"));
    if (self && self->mounted()) self->requestFocusAfterFrame(QStringLiteral("tvHomeTopHundred"));
}

void TvHomeScreenState::ensureVisibleSoon(const QString& name, double alignment, int durationMs) {
    tv::runAfterNextFrame(view_, this, [this, name, alignment, durationMs] {
        if (mounted()) emit ensureVisibleRequested(name, alignment, durationMs);
    });
}

void TvHomeScreenState::focusTopItem(int index) {
    if (topItems_.isEmpty()) return;
    index = std::clamp(index, 0, int(topItems_.size()) - 1);
    topFocusedIndex_ = index;
    const QString node = QStringLiteral("tvHomeTopPreview") + QString::number(index);
    ensureVisibleSoon(node, 0.12, 180);
    if (requestFocus(node)) return;
    topFocusTimer_.start(120ms, [this, node] {
        if (mounted()) requestFocus(node);
    });
}

void TvHomeScreenState::topItemFocused(int index) {
    if (index < 0) return;
    topFocusedIndex_ = index;
    ensureVisibleSoon(QStringLiteral("tvHomeTopPreview") + QString::number(index), 0.12, 180);
}

bool TvHomeScreenState::onTopItemKey(int index, int key) {
    switch (key) {
    case Qt::Key_Up:
        ensureVisibleSoon(QStringLiteral("tvHomeTopSection"));
        requestFocus(QStringLiteral("tvHomeTopHundred"));
        return true;
    case Qt::Key_Down: revealScrollTopButton(); return true;
    case Qt::Key_Right:
        if (index < int(topItems_.size()) - 1) return false;
        revealScrollTopButton();
        return true;
    default: return false;
    }
}

bool TvHomeScreenState::onTopHundredKey(int key) {
    if (key != Qt::Key_Down) return false;
    focusTopItem(0);
    return true;
}

void TvHomeScreenState::revealScrollTopButton() {
    if (!scrolledPastTop_ && !scrollTopFocused_ && mounted()) {
        scrolledPastTop_ = true;
        repaint();
    }
    tv::runAfterNextFrame(view_, this, [this] {
        if (mounted()) requestFocus(QStringLiteral("tvHomeScrollTop"));
    });
}

QVariantList TvHomeScreenState::carouselsValue() const {
    QVariantList out;
    for (const auto& info : tv::tvHomeCarousels()) {
        const auto found = carouselItems_.find(info.kind);
        const QList<AnimeDetails> items = found != carouselItems_.end() ? found->second : QList<AnimeDetails>();
        const auto error = carouselErrors_.find(info.kind);
        const QString errorText = error != carouselErrors_.end() ? error->second : QString();
        QString state;
        if ((carouselsLoading_ || found == carouselItems_.end()) && items.isEmpty() && errorText.isEmpty())
            state = QStringLiteral("loading");
        else if (!errorText.isEmpty() && items.isEmpty()) state = QStringLiteral("error");
        else if (!items.isEmpty()) state = QStringLiteral("items");
        else state = QStringLiteral("empty");
        out << QVariantMap{{QStringLiteral("name"), QString::fromLatin1(info.name)},
                           {QStringLiteral("title"), translateText(QString::fromUtf8(info.title))},
                           {QStringLiteral("subtitle"), translateText(QString::fromUtf8(info.subtitle))},
                           {QStringLiteral("icon"), QString::fromLatin1(info.icon)},
                           {QStringLiteral("buttonLabel"), translateText(QString::fromUtf8(info.buttonLabel))},
                           {QStringLiteral("items"), titlesValue(items)},
                           {QStringLiteral("error"), errorText},
                           {QStringLiteral("state"), state}};
    }
    return out;
}

Task<void> TvHomeScreenState::loadCarousels() {
    if (carouselsLoading_) co_return;
    QPointer<TvHomeScreenState> self(this);
    if (mounted()) {
        carouselsLoading_ = true;
        carouselErrors_.clear();
        repaint();
        // Only carousels without titles show that they load; the others keep their items.
        if (carouselItems_.empty()) emit carouselsChanged();
    }
    const QStringList before = carouselSignature(carouselItems_, carouselErrors_);
    auto items = std::make_shared<std::map<TvHomeCarouselKind, QList<AnimeDetails>>>(carouselItems_);
    auto errors = std::make_shared<std::map<TvHomeCarouselKind, QString>>();
    std::vector<Task<void>> loads;
    for (const auto& info : tv::tvHomeCarousels()) {
        const auto load = services_.loadCatalogPage;
        loads.push_back([](auto load, TvHomeCarouselKind kind, QString category, auto items,
                           auto errors) -> Task<void> {
            try {
                (*items)[kind] = co_await load(homeRowQuery(category, QStringLiteral("date")));
            } catch (...) {
                (*errors)[kind] = apiErrorMessage(std::current_exception(), QStringLiteral("загрузить подборку"));
                items->try_emplace(kind);
            }
        }(load, info.kind, QString::fromLatin1(info.categoryId), items, errors));
    }
    co_await async::whenAll(std::move(loads));
    if (!self || !self->mounted()) co_return;
    // Published together, in one rebuild.
    self->carouselItems_ = *items;
    self->carouselErrors_ = *errors;
    self->carouselsLoading_ = false;
    self->repaint();
    if (carouselSignature(self->carouselItems_, self->carouselErrors_) != before || before.isEmpty())
        emit self->carouselsChanged();
}

QString TvHomeScreenState::carouselNodeName(TvHomeCarouselKind kind, int index) const {
    return QStringLiteral("tvHomeCarousel") + QString::fromLatin1(tv::tvHomeCarousel(kind).name) +
           QString::number(index);
}

std::optional<TvHomeCarouselKind> TvHomeScreenState::nextCarouselWithItems(
    std::optional<TvHomeCarouselKind> after) const {
    for (const auto& info : tv::tvHomeCarousels()) {
        if (after && int(info.kind) <= int(*after)) continue;
        const auto found = carouselItems_.find(info.kind);
        if (found != carouselItems_.end() && !found->second.isEmpty()) return info.kind;
    }
    return std::nullopt;
}

void TvHomeScreenState::focusCarouselItem(TvHomeCarouselKind kind, int index) {
    const auto found = carouselItems_.find(kind);
    if (found == carouselItems_.end() || found->second.isEmpty()) return;
    index = std::clamp(index, 0, int(found->second.size()) - 1);
    carouselFocusedKind_ = kind;
    carouselFocusedIndex_ = index;
    const QString node = carouselNodeName(kind, index);
    ensureVisibleSoon(node, 0.12, 180);
    if (requestFocus(node)) return;
    carouselFocusTimer_.start(120ms, [this, node] {
        if (mounted()) requestFocus(node);
    });
}

void TvHomeScreenState::focusCarouselOpenAll(TvHomeCarouselKind kind) {
    const QString name = QString::fromLatin1(tv::tvHomeCarousel(kind).name);
    const QString section = QStringLiteral("tvHomeCarouselSection") + name;
    const QString node = QStringLiteral("tvHomeCarousel") + name + QStringLiteral("OpenAll");
    ensureVisibleSoon(section);
    if (requestFocus(node)) return;
    openAllTimer_.start(80ms, [this, section, node] {
        if (!mounted()) return;
        ensureVisibleSoon(section);
        requestFocus(node);
    });
}

void TvHomeScreenState::carouselItemFocused(const QString& kind, int index) {
    const auto k = carouselKindNamed(kind);
    if (!k || index < 0) return;
    carouselFocusedKind_ = *k;
    carouselFocusedIndex_ = index;
    ensureVisibleSoon(carouselNodeName(*k, index), 0.12, 180);
}

bool TvHomeScreenState::onCarouselItemKey(const QString& kind, int index, int key) {
    const auto k = carouselKindNamed(kind);
    if (!k) return false;
    const auto found = carouselItems_.find(*k);
    const int count = found != carouselItems_.end() ? int(found->second.size()) : 0;
    switch (key) {
    case Qt::Key_Up: focusCarouselOpenAll(*k); return true;
    case Qt::Key_Down:
        if (const auto next = nextCarouselWithItems(*k)) focusCarouselItem(*next, index);
        else if (!topItems_.isEmpty()) focusTopItem(0);
        else revealScrollTopButton();
        return true;
    case Qt::Key_Right:
        if (index < count - 1) return false;
        focusCarouselOpenAll(*k);
        return true;
    default: return false;
    }
}

bool TvHomeScreenState::onCarouselOpenAllKey(const QString& kind, int key) {
    const auto k = carouselKindNamed(kind);
    if (!k || key != Qt::Key_Down) return false;
    focusCarouselItem(*k, 0);
    return true;
}

void TvHomeScreenState::openCarouselItem(const QString& kind, int index) {
    const auto k = carouselKindNamed(kind);
    if (!k) return;
    const auto found = carouselItems_.find(*k);
    if (found == carouselItems_.end() || index < 0 || index >= found->second.size()) return;
    launch([self = QPointer(this), title = found->second[index]]() -> Task<void> {
        if (self) co_await self->openTitle(title);
    });
}

Task<void> TvHomeScreenState::openCarouselCategory(TvHomeCarouselKind kind) {
    QPointer<TvHomeScreenState> self(this);
    const auto& info = tv::tvHomeCarousel(kind);
    const QString node = QStringLiteral("tvHomeCarousel") + QString::fromLatin1(info.name) + QStringLiteral("OpenAll");
    const auto open = services_.openCategory;
    co_await open(view_, translateText(QString::fromUtf8(info.title)), translateText(QString::fromUtf8(info.subtitle)),
                  QString::fromLatin1(info.categoryId), QStringLiteral("date"), QStringLiteral("DESC"));
    if (self && self->mounted()) self->requestFocusAfterFrame(node);
}

void TvHomeScreenState::openCarouselCategoryNamed(const QString& kind) {
    const auto k = carouselKindNamed(kind);
    if (!k) return;
    launch([self = QPointer(this), kind = *k]() -> Task<void> {
        if (self) co_await self->openCarouselCategory(kind);
    });
}

void TvHomeScreenState::leaveScrollTopButton() {
    if (isHomeMode()) {
        if (!topItems_.isEmpty()) {
            focusTopItem(topFocusedIndex_);
            return;
        }
        std::optional<TvHomeCarouselKind> kind = carouselFocusedKind_;
        if (!kind) kind = nextCarouselWithItems(std::nullopt).value_or(TvHomeCarouselKind::Series);
        const auto found = carouselItems_.find(*kind);
        if (found != carouselItems_.end() && !found->second.isEmpty()) {
            focusCarouselItem(*kind, carouselFocusedIndex_);
            return;
        }
    }
    focusCatalogItem(focusedCatalogIndex_);
}

}  // namespace quorvinel
