#include "tournament_character_picker.h"

#include "tournament_character_views.h"

#include "core/errors.h"
#include "core/texts/translate.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {

TournamentCharacterPicker::TournamentCharacterPicker(TournamentCandidateLoader loader,
                                                     const QList<TournamentCandidate>& initial, QObject* parent)
    : QObject(parent), loader_(std::move(loader)) {
    for (const TournamentCandidate& candidate : initial) {
        const QString key = normalisedKey(candidate.entityKey);
        if (key.isEmpty()) continue;
        known_.insert(key, candidate);
        if (!selectedKeys_.contains(key)) selectedKeys_.append(key);
    }
}

TournamentCharacterPicker::~TournamentCharacterPicker() { debounce_.stop(); }

void TournamentCharacterPicker::start() {
    if (started_ || closed_) return;
    started_ = true;
    (void)_loadPage(true);
}

TournamentPickerQuery TournamentCharacterPicker::_splitQuery(const QString& text) {
    const QString trimmed = text.trimmed();
    const bool list = trimmed.contains(u'|') || trimmed.contains(u';') || trimmed.contains(u'\r') ||
                      trimmed.contains(u'\n');
    return list ? TournamentPickerQuery{QString(), trimmed} : TournamentPickerQuery{trimmed, QString()};
}

void TournamentCharacterPicker::_onSearchChanged(const QString& text) {
    if (closed_ || text == searchText_) return;
    searchText_ = text;
    ++generation_;
    debounce_.stop();
    // Whatever was in flight is dropped when it returns.
    queryPending_ = true;
    loaded_ = false;
    hasError_ = false;
    error_.clear();
    loading_ = false;
    loadingMore_ = false;
    rebuild();
    debounce_.start(kSearchDebounce, [this] {
        if (!closed_) (void)_loadPage(true);
    });
}

Task<void> TournamentCharacterPicker::_loadPage(bool reset) {
    if (closed_) co_return;
    if (!reset && !(_resultsCurrent() && hasMore_ && !loading_ && !loadingMore_)) co_return;
    if (reset) debounce_.stop();
    const TournamentPickerQuery query = _splitQuery(searchText_);
    const qint64 offset = reset ? 0 : nextOffset_;
    const qint64 generation = ++generation_;
    hasError_ = false;
    error_.clear();
    if (reset) {
        loading_ = true;
        queryPending_ = true;
        loaded_ = false;
    } else {
        loadingMore_ = true;
    }
    rebuild();

    QPointer<TournamentCharacterPicker> self(this);
    std::optional<TournamentCandidatesPage> page;
    std::exception_ptr failure;
    try {
        page = co_await loader_(offset, kPageSize, query.search, query.names, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || closed_ || generation != generation_) co_return;

    if (!page) {
        hasError_ = true;
        error_ = errorTextForm(failure);
        loading_ = false;
        loadingMore_ = false;
        if (reset) {
            queryPending_ = false;
            loaded_ = false;
        }
        rebuild();
        co_return;
    }

    lastPage_ = *page;
    selectionLimit_ = std::clamp<qint64>(page->maxSelected, 2, 512);
    if (reset) loadedKeys_.clear();
    for (const TournamentCandidate& candidate : page->candidates) {
        const QString key = normalisedKey(candidate.entityKey);
        if (key.isEmpty()) continue;
        known_.insert(key, candidate);
        if (!loadedKeys_.contains(key)) loadedKeys_.append(key);
    }
    total_ = std::max<qint64>(page->total, loadedKeys_.size());
    nextOffset_ = offset >= page->nextOffset ? offset + page->candidates.size() : page->nextOffset;
    hasMore_ = page->hasMore || nextOffset_ < total_;
    if (!query.names.isEmpty()) {
        // Only the unambiguous matches: a namesake is the user's choice.
        for (const QString& matched : page->matchedEntityKeys) {
            if (selectedKeys_.size() >= selectionLimit_) break;
            const QString key = normalisedKey(matched);
            if (known_.contains(key) && !selectedKeys_.contains(key)) selectedKeys_.append(key);
        }
    }
    loading_ = false;
    loadingMore_ = false;
    if (reset) {
        loadedQuery_ = query.key();
        queryPending_ = false;
        loaded_ = true;
    }
    rebuild();
    if (reset) emit scrollToTopRequested();
}

void TournamentCharacterPicker::_onScroll(double remainingBelow) {
    if (onlySelected_ || !_resultsCurrent() || !hasMore_ || loading_ || loadingMore_) return;
    if (remainingBelow < kScrollAhead) (void)_loadPage(false);
}

void TournamentCharacterPicker::_toggle(const QString& entityKey) {
    if (closed_ || !_resultsCurrent() || loading_) return;
    const QString key = normalisedKey(entityKey);
    if (key.isEmpty() || !known_.contains(key)) return;
    if (selectedKeys_.contains(key)) {
        selectedKeys_.removeAll(key);
    } else {
        if (selectedKeys_.size() >= selectionLimit_) {
            emit limitNoticeShown(translateTextWith(
                QStringLiteral("Можно выбрать не больше {count} персонажей. Каталог доступен полностью."),
                {{QStringLiteral("count"), selectionLimit_}}));
            return;
        }
        selectedKeys_.append(key);
    }
    rebuild();
}

void TournamentCharacterPicker::_selectFound() {
    if (!canSelectFound()) return;
    for (const TournamentCandidate& candidate : visibleCandidates()) {
        if (selectedKeys_.size() >= selectionLimit_) break;
        const QString key = normalisedKey(candidate.entityKey);
        if (!key.isEmpty() && !selectedKeys_.contains(key)) selectedKeys_.append(key);
    }
    rebuild();
}

void TournamentCharacterPicker::clearSelection() {
    if (selectedKeys_.isEmpty()) return;
    selectedKeys_.clear();
    rebuild();
}

void TournamentCharacterPicker::_apply() {
    if (closed_ || !canApply()) return;
    result_ = TournamentCharacterPickerResult{selectedCandidates()};
    close(true);
}

void TournamentCharacterPicker::dismiss() {
    if (!closed_) close(false);
}

void TournamentCharacterPicker::close(bool applied) {
    closed_ = true;
    ++generation_;
    debounce_.stop();
    emit finished(applied);
}

void TournamentCharacterPicker::setOnlySelected(bool on) {
    if (on == onlySelected_) return;
    onlySelected_ = on;
    rebuild();
}

bool TournamentCharacterPicker::_resultsCurrent() const {
    return !queryPending_ && loaded_ && loadedQuery_ == _splitQuery(searchText_).key();
}

QList<TournamentCandidate> TournamentCharacterPicker::visibleCandidates() const {
    if (onlySelected_) return selectedCandidates();
    QList<TournamentCandidate> out;
    for (const QString& key : loadedKeys_) {
        const auto it = known_.constFind(key);
        if (it != known_.cend()) out.append(*it);
    }
    return out;
}

QList<TournamentCandidate> TournamentCharacterPicker::selectedCandidates() const {
    QList<TournamentCandidate> out;
    for (const QString& key : selectedKeys_) {
        const auto it = known_.constFind(key);
        if (it != known_.cend()) out.append(*it);
    }
    return out;
}

bool TournamentCharacterPicker::allResolved() const { return selectedCandidates().size() == selectedKeys_.size(); }

QVariantList TournamentCharacterPicker::visibleCards() const {
    QVariantList out;
    for (const TournamentCandidate& candidate : visibleCandidates()) {
        out.append(tournamentCharacterCardModel(candidate,
                                                selectedKeys_.contains(normalisedKey(candidate.entityKey))));
    }
    return out;
}

bool TournamentCharacterPicker::canSelectFound() const {
    return !loading_ && _resultsCurrent() && !visibleCandidates().isEmpty();
}

bool TournamentCharacterPicker::canApply() const {
    return selectedKeys_.size() >= 2 && !loading_ && _resultsCurrent() && lastPage_.has_value() && allResolved();
}

QString TournamentCharacterPicker::statusText() const {
    if (selectedKeys_.size() <= 1) return translateText(QStringLiteral("Нужно минимум два персонажа"));
    if (!_resultsCurrent()) return translateText(QStringLiteral("Дождитесь актуальных результатов поиска"));
    if (allResolved()) return translateText(QStringLiteral("Состав можно изменить до создания турнира"));
    if (hasError_ && loadedKeys_.isEmpty()) return translateText(QStringLiteral("Повторите загрузку перед применением"));
    return translateText(QStringLiteral("Дождитесь загрузки данных выбранных персонажей"));
}

bool TournamentCharacterPicker::statusIsError() const {
    return !(selectedKeys_.size() > 1 && _resultsCurrent() && allResolved());
}

bool TournamentCharacterPicker::showsInfo() const { return !loading_ && _resultsCurrent() && lastPage_.has_value(); }

QString TournamentCharacterPicker::loadedText() const {
    return translateTextWith(QStringLiteral("Загружено {loaded} из {total}"),
                             {{QStringLiteral("loaded"), qint64(loadedKeys_.size())}, {QStringLiteral("total"), total_}});
}

QString TournamentCharacterPicker::nameReport() const {
    if (!lastPage_ || lastPage_->requestedNames.isEmpty()) return {};
    const TournamentCandidatesPage& page = *lastPage_;
    QStringList parts;
    parts << translateTextWith(QStringLiteral("По списку найдено имён: {matched} из {requested}."),
                               {{QStringLiteral("matched"), qint64(page.matchedNames.size())},
                                {QStringLiteral("requested"), qint64(page.requestedNames.size())}});
    if (!page.unmatchedNames.isEmpty()) {
        parts << translateTextWith(QStringLiteral("Не найдено: {names}."),
                                   {{QStringLiteral("names"), QStringList(page.unmatchedNames).join(QStringLiteral(", "))}});
    }
    if (!page.ambiguousNames.isEmpty()) {
        QStringList queries;
        for (const TournamentEntityKeyMatch& match : page.ambiguousNames) {
            if (!match.name.trimmed().isEmpty()) queries << match.name.trimmed();
        }
        parts << (queries.isEmpty()
                      ? translateText(QStringLiteral("Есть одноимённые варианты — выберите нужных вручную."))
                      : translateTextWith(QStringLiteral("Одноимённые варианты: {names} — выберите нужных вручную."),
                                          {{QStringLiteral("names"), queries.join(QStringLiteral(", "))}}));
    } else if (!page.matchedEntityKeys.isEmpty()) {
        parts << translateText(QStringLiteral("Однозначные совпадения уже отмечены."));
    }
    return parts.join(u' ');
}

bool TournamentCharacterPicker::nameReportHighlighted() const {
    return lastPage_ && (!lastPage_->unmatchedNames.isEmpty() || !lastPage_->ambiguousNames.isEmpty());
}

QString TournamentCharacterPicker::body() const {
    if (loading_) return QStringLiteral("loading");
    if (!hasError_ || (!visibleCandidates().isEmpty() && _resultsCurrent())) return QStringLiteral("grid");
    return QStringLiteral("error");
}

QString TournamentCharacterPicker::errorText() const {
    QString text = error_;
    const qsizetype at = text.indexOf(QStringLiteral("Exception: "));
    if (at >= 0) text.remove(at, 11);
    text = text.trimmed();
    return text.isEmpty() ? translateText(QStringLiteral("Не удалось загрузить персонажей")) : translateText(text);
}

QString TournamentCharacterPicker::emptyText() const {
    return searchText_.trimmed().isEmpty() ? translateText(QStringLiteral("По этим фильтрам персонажи не найдены"))
                                           : translateText(QStringLiteral("Поиск не дал результатов"));
}

bool TournamentCharacterPicker::showsLoadMore() const {
    return !onlySelected_ && (hasMore_ || loadingMore_ || hasError_);
}

QString TournamentCharacterPicker::loadMoreText() const {
    if (loadingMore_) return translateText(QStringLiteral("Загрузка…"));
    if (hasError_) return translateText(QStringLiteral("Повторить загрузку"));
    return translateText(QStringLiteral("Загрузить ещё"));
}

bool TournamentCharacterPicker::loadMoreEnabled() const { return !loadingMore_ && _resultsCurrent(); }

}  // namespace quorvinel

#include "moc_tournament_character_picker.cpp"
