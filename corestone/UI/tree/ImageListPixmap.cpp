/*
 * Draws one image of a list onto a transparent pixmap of the list's image size, so unpainted parts
 * stay see-through.
 */
#include "corestone/UI/tree/ImageListPixmap.h"

#include "corestone/UI/gdi/ImageList.h"

#include <QPainter>

namespace UI {

QPixmap ImageListPixmap(const CImageList* images, int index)
{
    if (!images || index < 0 || index >= images->GetImageCount())
        return {};
    QPixmap pixmap(images->GetImageSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    images->Draw(&painter, index, QPoint(0, 0));
    return pixmap;
}

} // namespace UI
