/*
 * Constructs the two id-addressed tree controls; the view starts without a parent widget.
 */
#include "corestone/UI/tree/vlTreeCtrl.h"

namespace UI {

vlTreeCtrl::vlTreeCtrl(QWidget* parent)
    : CTreeCtrl(parent)
{
}

vlTreeCtrl::~vlTreeCtrl() = default;

vlTreeView::vlTreeView() = default;

vlTreeView::~vlTreeView() = default;

} // namespace UI
