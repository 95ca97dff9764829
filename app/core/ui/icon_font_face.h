#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// Of the files that hold one family's face, the TrueType or OpenType one
// to register with the app when the family also comes as a web font
// (.woff, .woff2): the toolkit may pick the web file, which FreeType
// unpacks anew on every thread that opens the face (milliseconds each, on
// the first frame's path). None when no web file or no plain file is there.
std::optional<QString> plainFaceFileOverWebFont(const QStringList& files);

// Makes the icon font's plain file the one the app's texts draw with, where
// the system lists the family as a web font too. Needs the application.
void preferPlainIconFontFace();

}  // namespace quorvinel
