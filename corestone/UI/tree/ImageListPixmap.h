#pragma once

#include <QPixmap>

namespace UI {

class CImageList;

// One image of an image list as a pixmap; null for no list or an index outside it.
QPixmap ImageListPixmap(const CImageList* images, int index);

} // namespace UI
