/*
 * Keeps pixmaps of one common size in a list and paints them by index, refusing an index outside
 * it.
 */
#include "corestone/UI/gdi/ImageList.h"

#include <QPainter>

namespace UI {

int CImageList::Add(const QPixmap& image)
{
    // Scaling ignores the aspect ratio by default, so a 32x16 image is squashed into a 16x16 list.
    m_images.append(image.size() == m_size ? image : image.scaled(m_size));
    return GetImageCount() - 1;
}

bool CImageList::GetImageRect(int index, QRect* rect) const
{
    if (index < 0 || index >= GetImageCount())
        return false;
    if (rect)
        *rect = QRect(QPoint(0, 0), m_size);
    return true;
}

bool CImageList::Draw(QPainter* painter, int index, QPoint at) const
{
    if (!painter || index < 0 || index >= GetImageCount())
        return false;
    painter->drawPixmap(at, m_images.at(index));
    return true;
}

} // namespace UI
