#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/gdi/ColorRef.h"
#include "platform/gdi/LogFont.h"
#include "corestone/grid/CellRange.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>

class QWidget;

namespace UI::grid {

using UI::CLR_DEFAULT;
using UI::COLORREF;
using LPARAM = qintptr;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;

// Item mask bits.
enum : UINT {
    GVIF_TEXT = 0x001,
    GVIF_IMAGE = 0x002,
    GVIF_PARAM = 0x004,
    GVIF_STATE = 0x008,
    GVIF_BKCLR = 0x010,
    GVIF_FGCLR = 0x020,
    GVIF_FORMAT = 0x040,
    GVIF_FONT = 0x080,
    GVIF_MARGIN = 0x100,
    GVIF_ALL = 0x1FF,
};

// Cell state bits.
enum : DWORD {
    GVIS_FOCUSED = 0x01,
    GVIS_SELECTED = 0x02,
    GVIS_DROPHILITED = 0x04,
    GVIS_READONLY = 0x08,
    GVIS_FIXED = 0x10,
    GVIS_FIXEDROW = 0x20,
    GVIS_FIXEDCOL = 0x40,
    GVIS_MODIFIED = 0x80,
};

// Grid lines.
enum { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };
// Auto-size styles.
enum : UINT { GVS_DEFAULT = 0, GVS_HEADER = 1, GVS_DATA = 2, GVS_BOTH = 3 };

// Notification codes (the values of the list-view and common notices).
enum {
    NM_CLICK = -2,
    NM_DBLCLK = -3,
    NM_RCLICK = -5,
    GVN_SELCHANGING = -100,
    GVN_SELCHANGED = -101,
    GVN_BEGINDRAG = -109,
    GVN_ODCACHEHINT = -113,
    GVN_BEGINLABELEDIT = -175,
    GVN_ENDLABELEDIT = -176,
    GVN_GETDISPINFO = -177,
};

// All attributes of one cell, read or written at once; `mask` says which fields are meant.
struct GV_ITEM {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    DWORD nState = 0;
    UINT nFormat = 0;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    LPARAM lParam = 0;
    UI::LOGFONTW lfFont;
    UINT nMargin = 0;
    QString strText;
};

class CGridCtrl;

// Header of every notice: the sending grid, its control id and the code.
struct NMHDR {
    CGridCtrl* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};

struct GV_NOTIFYINFO {
    NMHDR hdr;
    int row = -1;
    int col = -1;
};

struct GV_DISPINFO {
    NMHDR hdr;
    GV_ITEM item;
};

struct GV_CACHEHINTINFO {
    NMHDR hdr;
    CCellRange range;
};

// Display callback of virtual mode; its result is ignored.
using GRIDCALLBACK = int (*)(GV_DISPINFO* info, LPARAM param);

// The owner of a grid receives its notices here. `hdr` is the header of the record the code
// names (cast it to GV_NOTIFYINFO, GV_DISPINFO or GV_CACHEHINTINFO); the answer counts where
// the code has one (a negative answer to GVN_BEGINLABELEDIT refuses the edit).
class CORESTONE_EXPORT IGridNotifySink {
public:
    virtual ~IGridNotifySink();
    virtual long OnGridNotify(int ctrlId, NMHDR* hdr) = 0;
};

} // namespace UI::grid
