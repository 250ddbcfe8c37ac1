#pragma once

#include <QHash>

class QAction;
class QStyle;

namespace merovast {

// Gives the tool-bar commands their 16 x 16 images: the style's own for the common file and
// edit commands, small drawn glyphs for the program's own.
void SetCommandIcons(const QHash<int, QAction*>& actions, const QStyle* style);

} // namespace merovast
