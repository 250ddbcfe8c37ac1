#pragma once

namespace UI {
class CImageList;
}

namespace merovast {

// The images of the favourites trees (16 × 16): a folder closed and open (0, 1), a component
// and a selected component (2, 3). Made once.
const UI::CImageList& FavoriteTreeImages();

// The images of the report contents tree: the catalogue folder (0, 1) and two kinds of table
// (2, 3 and 4, 5). Made once.
const UI::CImageList& ReportTreeImages();

} // namespace merovast
