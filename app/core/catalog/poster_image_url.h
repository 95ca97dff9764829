#pragma once

// The first picture address inside an HTML or BBCode text (a top-list
// entry's poster field, a post body): entity- and percent-escaped forms are
// read too.

#include <QString>

namespace quorvinel {

// "" when the text holds no picture. Only http(s), protocol-relative and
// site-relative addresses come back: a "javascript:", "file:", "data:" or
// "qrc:" source is passed over.
QString extractFirstImageUrl(const QString& text);

}  // namespace quorvinel
