#include "shell/home/feed_filter_controller.h"

namespace quorvinel::home {

FeedFilterController::FeedFilterController(QObject* parent) : QObject(parent) {}

QStringList FeedFilterController::normalizeFilters(const QStringList& filters) {
    const QString all = QStringLiteral("all");
    if (filters.isEmpty() || filters.contains(all)) return {all};
    QStringList out;
    for (const QString& filter : filters) {
        if (!out.contains(filter)) out << filter;
    }
    if (out.contains(QStringLiteral("newest")) && out.contains(QStringLiteral("oldest"))) {
        out.removeAll(QStringLiteral("newest"));
    }
    return out;
}

void FeedFilterController::attach(bool canCreatePost, const QStringList& filters, Actions actions) {
    actions_ = std::move(actions);
    sync(canCreatePost, &filters);
}

void FeedFilterController::sync(bool canCreatePost, const QStringList* filters) {
    bool different = false;
    if (filters) {
        const QStringList normalized = normalizeFilters(*filters);
        if (normalized != filters_) {
            filters_ = normalized;
            different = true;
        }
    }
    if (canCreatePost != canCreatePost_) {
        canCreatePost_ = canCreatePost;
        different = true;
    }
    if (different) emit changed();
}

}  // namespace quorvinel::home
