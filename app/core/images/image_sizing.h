#pragma once

// The sizes at which network pictures are decoded, and which addresses name
// animated pictures.

#include <QSize>
#include <QString>

#include <optional>

namespace quorvinel {

// What a picture view knows when it picks its decode size. Sizes are
// logical pixels; a width or height that is not finite or not above 0 is
// unknown.
struct ImageSizingInput {
    double width = 0;
    double height = 0;
    double devicePixelRatio = 1;
    std::optional<int> maxWidth;
    std::optional<int> maxHeight;
    std::optional<int> decodeWidth;
    std::optional<int> decodeHeight;
    bool animated = false;
};

struct ImageDecodeSize {
    std::optional<int> width;
    std::optional<int> height;
    bool isEmpty() const { return !width && !height; }
    bool operator==(const ImageDecodeSize&) const = default;
};

// An explicit decode size (else the maxima) wins, for animated pictures too;
// an animated picture gets no size otherwise; else ceil(side × ratio), the
// ratio clamped to 1..2, is clamped to 24..2048 on the width when it is
// known, else on the height.
ImageDecodeSize imageDecodeSize(const ImageSizingInput& input);

// The size a picture of `natural` size is read at for a decode size
// `requested` in pixels (a side of 0 or less is free): scaled down to fit,
// keeping its aspect, never enlarged; `natural` when nothing is asked or
// the natural size is unknown.
QSize fittedDecodeSize(QSize natural, QSize requested);

// The ratio a decode size uses: 1..2, NaN and infinities counting as 1.
double clampedDecodePixelRatio(double ratio);

// Whether the address's lower-case path ends in ".webp", ".gif" or
// ".apng". The path is the URI path when the text parses as a URI with a
// path, else the text up to the first "?" and then the first "#".
bool isAnimatedImageUrl(const QString& address);

}  // namespace quorvinel
