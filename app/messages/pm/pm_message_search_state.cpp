#include "messages/pm/pm_message_search_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"

#include <QPointer>

namespace quorvinel {
namespace {

PmMessageSearchState::Search& searchForTesting() {
    static PmMessageSearchState::Search search;
    return search;
}

}  // namespace

void PmMessageSearchState::setSearchForTesting(Search search) { searchForTesting() = std::move(search); }

PmMessageSearchState::PmMessageSearchState(QObject* parent) : QObject(parent) {
    search_ = searchForTesting() ? searchForTesting() : Search(&searchPmMessages);
    notice_ = translateText(QStringLiteral("Введите минимум 2 символа"));
}

void PmMessageSearchState::setQuery(const QString& query) {
    launch([self = QPointer(this), query]() -> Task<void> {
        if (self) co_await self->search(query);
    });
}

Task<void> PmMessageSearchState::search(QString query) {
    const quint64 generation = ++generation_;
    const QString trimmed = query.trimmed();
    results_.clear();
    if (trimmed.size() < 2) {
        isLoading_ = false;
        notice_ = translateText(QStringLiteral("Введите минимум 2 символа"));
        emit changed();
        co_return;
    }
    isLoading_ = true;
    notice_.clear();
    emit changed();
    QPointer<PmMessageSearchState> self(this);
    const Search search = search_;
    QList<PmSearchResult> found;
    QString failure;
    try {
        found = co_await search(userId, peerId, trimmed, kLimit);
    } catch (...) {
        failure = stripExceptionPrefix(std::current_exception());
    }
    if (!self || generation != generation_) co_return;
    isLoading_ = false;
    results_ = found;
    if (!failure.isEmpty()) {
        results_.clear();
        notice_ = translateText(failure);
    } else if (results_.isEmpty()) {
        notice_ = translateTextWith(QStringLiteral("Ничего не найдено по “{query}”"), {{QStringLiteral("query"), trimmed}});
    }
    emit changed();
}

QVariantList PmMessageSearchState::results() const {
    QVariantList rows;
    for (const PmSearchResult& r : results_) {
        const QString name = r.userName.trimmed();
        rows << QVariantMap{{QStringLiteral("id"), double(r.id)},
                            {QStringLiteral("name"), name.isEmpty() ? translateText(QStringLiteral("Сообщение")) : name},
                            {QStringLiteral("preview"), messagePreviewText(r.text, translateText(QStringLiteral("Сообщение")),
                                                                           translateText(QStringLiteral("Переслано")))}};
    }
    return rows;
}

}  // namespace quorvinel

#include "moc_pm_message_search_state.cpp"
