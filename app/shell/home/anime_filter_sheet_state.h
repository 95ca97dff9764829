#pragma once

// The filter sheet of phones, tablets and an offline desktop: a working copy
// of the catalog's filter, edited like the rail's, handed back only on
// "Применить".

#include "shell/home/catalog_filter_editor.h"

namespace quorvinel::home {

class AnimeFilterSheetState : public quorvinel::home::CatalogFilterEditor {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AnimeFilterSheetState(QObject* parent = nullptr);

    // The copy starts from the catalog's filter, China kept out of the
    // exclusions and the themes.
    void begin(const AnimeCatalogFilter& filter, const QHash<qint64, QString>& categoryNames);
    AnimeCatalogFilter result() const { return working_; }

    // "Сбросить": the defaults; nothing is handed back yet.
    Q_INVOKABLE void reset();
    // "Применить": applied(), the opener takes result().
    Q_INVOKABLE void apply();

signals:
    void applied();

private:
    AnimeCatalogFilter working_;
};

}  // namespace quorvinel::home
