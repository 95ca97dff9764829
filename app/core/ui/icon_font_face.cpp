#include "core/ui/icon_font_face.h"

#include "core/ui/display_font.h"

#include <QFontDatabase>

#ifdef QUORVINEL_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace quorvinel {
namespace {

bool hasSuffix(const QString& file, std::initializer_list<const char*> suffixes) {
    for (const char* suffix : suffixes) {
        if (file.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) return true;
    }
    return false;
}

#ifdef QUORVINEL_HAS_FONTCONFIG
QStringList familyFiles(const QString& family) {
    QStringList files;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
                files << QString::fromUtf8(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}
#endif

}  // namespace

std::optional<QString> plainFaceFileOverWebFont(const QStringList& files) {
    bool web = false;
    std::optional<QString> plain;
    for (const QString& file : files) {
        if (hasSuffix(file, {".woff", ".woff2"})) web = true;
        else if (!plain && hasSuffix(file, {".ttf", ".otf"})) plain = file;
    }
    return web ? plain : std::nullopt;
}

void preferPlainIconFontFace() {
#ifdef QUORVINEL_HAS_FONTCONFIG
    // Registered last, the plain file is the one the family's face is drawn
    // from.
    if (const std::optional<QString> file = plainFaceFileOverWebFont(familyFiles(kIconFontFamily)))
        QFontDatabase::addApplicationFont(*file);
#endif
}

}  // namespace quorvinel
