#pragma once

#include <QHash>

class QAction;
class QColor;
class QIcon;
class QStyle;

namespace merovast {

// Gives the tool-bar commands their 16 x 16 images: the style's own for the common file and
// edit commands, small drawn glyphs for the program's own.
void SetCommandIcons(const QHash<int, QAction*>& actions, const QStyle* style);

// The icons of the side tabs 属性 (0), 汇总 (1) and 参数 (2), drawn as the command glyphs are.
QIcon PaneTabIcon(int tab);
// Their colours, for checks of what the tab strip shows.
QColor PaneTabColor(int tab);

} // namespace merovast
