// The TV home's catalog section: the buttons row, the grid and the arrow
// keys inside both.

#include "tv/home/tv_home_screen_state.h"

#include "tv/tv_frame_steps.h"

namespace quorvinel {

using namespace std::chrono_literals;

QStringList TvHomeScreenState::rowButtons() {
    return {QStringLiteral("tvHomeCatalog"), QStringLiteral("tvHomeChina"), QStringLiteral("tvHomeFilter"),
            QStringLiteral("tvHomeRefresh")};
}

std::optional<QString> TvHomeScreenState::belowButtonsRow() const {
    if (isHomeMode()) {
        if (const auto kind = nextCarouselWithItems(std::nullopt)) return carouselNodeName(*kind, 0);
        if (!topItems_.isEmpty()) return QStringLiteral("tvHomeTopPreview0");
    }
    if (!area_->items().isEmpty()) return QStringLiteral("tvHomeCatalogItem0");
    if (!topItems_.isEmpty()) return QStringLiteral("tvHomeTopPreview0");
    return std::nullopt;
}

bool TvHomeScreenState::onRowKey(const QString& button, int key) {
    const QStringList buttons = rowButtons();
    const int at = int(buttons.indexOf(button));
    switch (key) {
    case Qt::Key_Down: {
        if (const auto target = belowButtonsRow()) {
            if (target->startsWith(u"tvHomeCatalogItem")) focusCatalogItem(0);
            else if (target->startsWith(u"tvHomeTopPreview")) focusTopItem(0);
            else if (const auto kind = nextCarouselWithItems(std::nullopt)) focusCarouselItem(*kind, 0);
        }
        return true;
    }
    case Qt::Key_Up:
        if (showsHistoryRow() && !history_.empty()) focusHistoryCard();
        else focusSearchBar();
        return true;
    case Qt::Key_Right:
        if (at >= 0 && at + 1 < buttons.size()) focusRowButton(buttons[at + 1]);
        return true;
    case Qt::Key_Left:
        if (at <= 0) return false;  // on to the side menu
        focusRowButton(buttons[at - 1]);
        return true;
    default: return false;
    }
}

void TvHomeScreenState::focusRowButton(QString node) {
    auto step = [this, node] {
        if (visibleAndCurrent()) requestFocus(node, kRowAlignment);
    };
    tv::runAfterNextFrame(view_, this, step);
    rowTimer90_.start(90ms, step);
    rowTimer190_.start(190ms, step);
}

void TvHomeScreenState::focusCatalogItem(int index) {
    const int count = int(area_->items().size());
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    focusedCatalogIndex_ = index;
    const QString node = QStringLiteral("tvHomeCatalogItem") + QString::number(index);
    if (requestFocus(node, kRowAlignment)) return;
    // The tile is not built yet: once more a little later.
    catalogFocusTimer_.start(170ms, [this, node] {
        if (mounted()) requestFocus(node, kRowAlignment);
    });
}

void TvHomeScreenState::catalogItemFocused(int index) {
    if (index < 0) return;
    focusedCatalogIndex_ = index;
}

void TvHomeScreenState::reportGridColumns(int columns) {
    columns = std::max(columns, 1);
    if (columns == gridColumns_ || !mounted()) return;
    tv::runAfterNextFrame(view_, this, [this, columns] {
        if (!mounted() || columns == gridColumns_) return;
        gridColumns_ = columns;
        repaint();
    });
}

void TvHomeScreenState::reportScrollOffset(double offset) {
    const bool past = offset > kScrollTopOffset;
    if (past == scrolledPastTop_) return;
    scrolledPastTop_ = past;
    repaint();
}

bool TvHomeScreenState::onGridKey(int index, int key) {
    const int count = int(area_->items().size());
    if (index < 0 || index >= count) return false;
    focusedCatalogIndex_ = index;
    const int c = std::max(gridColumns_, 1);
    const int col = index % c;
    auto fallback = [this] {
        if (!scrolledPastTop_) return false;
        return requestFocus(QStringLiteral("tvHomeScrollTop"));
    };
    switch (key) {
    case Qt::Key_Left:
        if (col == 0) return false;
        focusCatalogItem(index - 1);
        return true;
    case Qt::Key_Right:
        if (col < c - 1 && index + 1 < count) {
            focusCatalogItem(index + 1);
            return true;
        }
        return fallback();
    case Qt::Key_Up:
        if (index - c < 0) return false;
        focusCatalogItem(index - c);
        return true;
    case Qt::Key_Down:
        if (index + c < count) {
            focusCatalogItem(index + c);
            return true;
        }
        return fallback();
    default: return false;
    }
}

bool TvHomeScreenState::onKey(int key, int focusedGridIndex) {
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
    if (scrollTopFocused_) {
        if (key != Qt::Key_Right) leaveScrollTopButton();
        return true;
    }
    return onGridKey(focusedGridIndex, key);
}

}  // namespace quorvinel
