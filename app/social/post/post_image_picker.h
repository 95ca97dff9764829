#pragma once

// The post editor's picture picker: several pictures from the desktop file
// dialog, each turned upright, scaled to at most 1800 × 1800 and written
// anew at quality 85, so no EXIF block (GPS position included) leaves the
// machine. Tests put their own `pick` in place.

#include "core/async/task.h"
#include "social/post/post_editor_rules.h"

#include <QList>
#include <QQuickItem>
#include <QStringList>

#include <functional>

namespace quorvinel {

// The picture at `path` read and written anew; an unreadable file gives
// empty bytes. The name keeps the file's own, with ".jpg" when the picture
// was not a PNG or WebP (those stay in their format).
PickedPostImage reencodePickedImage(const QString& path);

struct ImagePicker {
    // The chosen files, in the dialog's order; empty when cancelled.
    std::function<Task<QStringList>(QQuickItem* view)> chooseFiles;
    std::function<PickedPostImage(const QString& path)> read = reencodePickedImage;

    // Chosen files read and re-encoded, in order, at most `limit` of them;
    // empty ones skipped.
    Task<QList<PickedPostImage>> pick(QQuickItem* view, int limit) const;

    static ImagePicker& instance();
    static void resetForTesting();
};

}  // namespace quorvinel
