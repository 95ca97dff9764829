#include "core/widgets/visibility_scope.h"

namespace quorvinel {

QStringList VisibilityScopes::words() {
    return {QStringLiteral("all"), QStringLiteral("friends"), QStringLiteral("none")};
}

QString VisibilityScopes::shownValue(const QString& value) {
    return words().contains(value) ? value : QStringLiteral("all");
}

QString VisibilityScopes::labelOf(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("friends")) return QStringLiteral("Друзья");
    if (w == QLatin1String("none")) return QStringLiteral("Никто");
    return QStringLiteral("Все");
}

QString VisibilityScopes::choiceToReport(const QString& shown, const QString& chosen) {
    if (chosen.isEmpty() || chosen == shown) return {};
    return chosen;
}

}  // namespace quorvinel

#include "moc_visibility_scope.cpp"
