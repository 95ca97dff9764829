#pragma once

#include <QIcon>
#include <QString>

namespace quorvinel {

// The icon in an image file, read by the handler of the format its suffix
// names and no other. Read by name (QIcon(path), QImage(path)), the first
// PNG of a process loads every image format plugin installed to ask each
// whether it reads PNG: a dozen libraries before the first frame. A file
// that handler cannot read gives a null icon.
QIcon iconFromImageFile(const QString& path);

}  // namespace quorvinel
