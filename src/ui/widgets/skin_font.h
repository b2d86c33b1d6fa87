#pragma once

// Fonts of skinned captions: the face a skin or window names, falling back to Noto Sans and Noto
// Sans CJK (so Chinese captions always have glyphs), sized in points at 96 dots per inch as the
// skins are laid out.
#include <QFont>
#include <QString>

namespace keyvane {

QFont SkinFont(const QString& face, double pointSize);

// Qt alignment of a text format (left/centre/right, vertical centre/bottom, word break).
int AlignmentOfFormat(int format);

}  // namespace keyvane
