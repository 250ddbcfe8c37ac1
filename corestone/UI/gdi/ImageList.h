#pragma once

#include "corestone/CorestoneExport.h"

#include <QList>
#include <QPixmap>
#include <QSize>

class QPainter;

namespace UI {

// Images of one size, addressed by index, as the grid and the tree controls show them.
class CORESTONE_EXPORT CImageList {
public:
    explicit CImageList(QSize imageSize = QSize(16, 16))
        : m_size(imageSize)
    {
    }

    int Add(const QPixmap& image);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QSize GetImageSize() const { return m_size; }
    // The image's rectangle at (0, 0); false for an index outside the list.
    bool GetImageRect(int index, QRect* rect) const;
    bool Draw(QPainter* painter, int index, QPoint at) const;

private:
    QSize m_size;
    QList<QPixmap> m_images;
};

} // namespace UI
