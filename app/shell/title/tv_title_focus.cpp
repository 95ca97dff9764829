#include "shell/title/tv_title_focus.h"

#include "core/ui/remote_keys.h"
#include "shell/title/tv_title_page_rules.h"

#include <QPointF>

#include <cmath>
#include <limits>

namespace quorvinel {

namespace tvnode {
QString topPosition(int index) { return QStringLiteral("tvDetailsTopPosition") + QString::number(index); }
QString screenshot(int index) { return QStringLiteral("tvDetailsScreenshot") + QString::number(index); }
}  // namespace tvnode

namespace {

const TvFocusTarget* targetOf(const TvFocusFacts& facts, const QString& node) {
    for (const TvFocusTarget& t : facts.targets) {
        if (t.id == node) return &t;
    }
    return nullptr;
}

bool canTakeFocus(const TvFocusFacts& facts, const QString& node) {
    const TvFocusTarget* t = targetOf(facts, node);
    return t && t->focusable;
}

TvFocusMove focusIfPossible(const TvFocusFacts& facts, const QString& node) {
    if (!canTakeFocus(facts, node)) return {false, {}};
    return {true, node};
}

// The card that holds a top position or a screenshot.
QString containerOf(const QString& node) {
    if (node.startsWith(QStringLiteral("tvDetailsTopPosition"))) return tvnode::kHeader;
    if (node.startsWith(QStringLiteral("tvDetailsScreenshot")) && node != tvnode::kScreenshots) {
        return tvnode::kScreenshots;
    }
    return {};
}

bool isActionButton(const QString& node) {
    return node == tvnode::kBack || node == tvnode::kWatch || node == tvnode::kVoice;
}

TvFocusMove moveSpatially(int key, const TvFocusFacts& facts) {
    const QStringList order = spatialTargets(facts);
    if (facts.focused.isEmpty()) return {true, tvnode::kWatch};
    QString current;
    for (const QString& node : order) {
        if (node == facts.focused) current = node;
    }
    if (current.isEmpty()) {
        for (const QString& node : order) {
            if (isFocusedNode(facts, node)) {
                current = node;
                break;
            }
        }
    }
    if (current.isEmpty()) return {true, tvnode::kWatch};
    const std::optional<QRectF> from = globalRectOf(facts, current);
    if (!from) return {false, {}};
    const QPointF c = from->center();
    QString best;
    double bestScore = std::numeric_limits<double>::infinity();
    for (const QString& node : order) {
        if (node == current || !canTakeFocus(facts, node)) continue;
        const std::optional<QRectF> rect = globalRectOf(facts, node);
        if (!rect) continue;
        const QPointF p = rect->center();
        const double dx = p.x() - c.x();
        const double dy = p.y() - c.y();
        double primary = 0;
        double cross = 0;
        switch (key) {
        case Qt::Key_Left:
            if (!(-dx > 1)) continue;
            primary = -dx, cross = std::abs(dy);
            break;
        case Qt::Key_Right:
            if (!(dx > 1)) continue;
            primary = dx, cross = std::abs(dy);
            break;
        case Qt::Key_Up:
            if (!(-dy > 1)) continue;
            primary = -dy, cross = std::abs(dx);
            break;
        case Qt::Key_Down:
            if (!(dy > 1)) continue;
            primary = dy, cross = std::abs(dx);
            break;
        default:
            continue;
        }
        const double score = primary * 1000 + cross;
        if (score < bestScore) {  // strictly lower: the earlier one wins a tie
            bestScore = score;
            best = node;
        }
    }
    if (best.isEmpty()) return {false, {}};
    return focusIfPossible(facts, best);
}

TvFocusMove listFallback(int key, const TvFocusFacts& facts) {
    const QStringList order = orderedTargets(facts);
    int i = -1;
    for (int k = 0; k < order.size(); ++k) {
        if (isFocusedNode(facts, order[k])) {
            i = k;
            break;
        }
    }
    if (i < 0) return {false, {}};
    const QString& on = order[i];
    const auto to = [](const QString& node) { return TvFocusMove{true, node}; };
    if (key == Qt::Key_Right && on == tvnode::kBack) return to(tvnode::kWatch);
    if (key == Qt::Key_Left && on == tvnode::kWatch) return to(tvnode::kBack);
    if (key == Qt::Key_Right && on == tvnode::kWatch) return to(tvnode::kVoice);
    if (key == Qt::Key_Left && on == tvnode::kVoice) return to(tvnode::kWatch);
    if (key == Qt::Key_Right && on == tvnode::kMyList) return to(tvnode::kHeader);
    if (key == Qt::Key_Left && on == tvnode::kHeader) return to(tvnode::kMyList);
    if (key == Qt::Key_Down) {
        if (on == tvnode::kHeader && facts.topCount > 0) return to(tvnode::topPosition(0));
        if (i + 1 < order.size()) return to(order[i + 1]);
        return {false, {}};
    }
    if (key == Qt::Key_Up) {
        if (i > 0) return to(order[i - 1]);
        return {false, {}};
    }
    return {false, {}};
}

TvFocusMove gridFallback(int key, int o, const TvFocusFacts& facts) {
    const int u = std::max(facts.topColumns, 1);
    const int d = facts.topCount;
    const int v = o % u;
    const int r = o / u;
    switch (key) {
    case Qt::Key_Left:
        return {true, v == 0 ? tvnode::kHeader : tvnode::topPosition(o - 1)};
    case Qt::Key_Right:
        if (v < u - 1 && o + 1 < d) return {true, tvnode::topPosition(o + 1)};
        return {true, {}};
    case Qt::Key_Down: {
        if (o + u < d) return {true, tvnode::topPosition(o + u)};
        const int s = u * (r + 1);
        if (s < d) return {true, tvnode::topPosition(d - 1)};
        if (facts.screenshotsShown) return {true, tvnode::kScreenshots};
        if (facts.descriptionShown) return {true, tvnode::kDescription};
        if (facts.charactersShown) return {true, tvnode::kCharacters};
        return {true, {}};
    }
    default:
        return {false, {}};
    }
}

}  // namespace

QStringList spatialTargets(const TvFocusFacts& facts) {
    QStringList order{tvnode::kBack, tvnode::kWatch, tvnode::kVoice, tvnode::kMyList, tvnode::kHeader};
    for (int i = 0; i < facts.topCount; ++i) order << tvnode::topPosition(i);
    if (facts.screenshotsShown) {
        order << tvnode::kScreenshots;
        for (int i = 0; i < facts.screenshotCount; ++i) order << tvnode::screenshot(i);
    }
    if (facts.descriptionShown) order << tvnode::kDescription;
    if (facts.charactersShown) order << tvnode::kCharacters;
    return order;
}

QStringList orderedTargets(const TvFocusFacts& facts) {
    QStringList order{tvnode::kBack, tvnode::kWatch, tvnode::kVoice, tvnode::kMyList, tvnode::kHeader};
    if (facts.screenshotsShown) order << tvnode::kScreenshots;
    if (facts.descriptionShown) order << tvnode::kDescription;
    if (facts.charactersShown) order << tvnode::kCharacters;
    return order;
}

bool isFocusedNode(const TvFocusFacts& facts, const QString& node) {
    if (facts.focused.isEmpty() || node.isEmpty()) return false;
    return facts.focused == node || containerOf(facts.focused) == node;
}

int focusedTopPositionIndex(const TvFocusFacts& facts) {
    for (int j = 0; j < facts.topCount; ++j) {
        if (isFocusedNode(facts, tvnode::topPosition(j))) return j;
    }
    return -1;
}

std::optional<QRectF> globalRectOf(const TvFocusFacts& facts, const QString& node) {
    const TvFocusTarget* t = targetOf(facts, node);
    return t ? t->rect : std::nullopt;
}

QString nearestActionButton(const TvFocusFacts& facts, const std::optional<QRectF>& rect) {
    if (!rect) return tvnode::kWatch;
    QString best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const QString& node : {tvnode::kBack, tvnode::kWatch, tvnode::kVoice}) {
        const std::optional<QRectF> r = globalRectOf(facts, node);
        if (!r) continue;
        const double distance = std::abs(r->center().x() - rect->center().x());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = node;
        }
    }
    return best.isEmpty() ? tvnode::kWatch : best;
}

TvFocusMove moveFocus(int key, const TvFocusFacts& facts) {
    if (!isArrowKey(key)) return {false, {}};
    const QString current = facts.focused.isEmpty() ? tvnode::kWatch : facts.focused;
    const std::optional<QRectF> r = globalRectOf(facts, current);
    if (key == Qt::Key_Up && !isActionButton(current)) {
        return {true, nearestActionButton(facts, r)};
    }
    if (const TvFocusMove spatial = moveSpatially(key, facts); spatial.handled) return spatial;
    const int o = facts.focused.isEmpty() ? -1 : focusedTopPositionIndex(facts);
    return o < 0 ? listFallback(key, facts) : gridFallback(key, o, facts);
}

}  // namespace quorvinel
