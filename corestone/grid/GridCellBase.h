#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/grid/GridDefs.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QFont;
class QPainter;
class QWidget;

namespace UI::grid {

class CGridCtrl;

// One cell of a grid: keeps its text and attributes and paints, measures and prints itself.
// Rectangles passed to Draw and PrintCell end on the cell's last pixel column and row (where
// the grid line lies); fills follow GDI's rules (see platform/gdi/GdiPaint.h).
class CORESTONE_EXPORT CGridCellBase {
public:
    CGridCellBase() = default;
    virtual ~CGridCellBase();
    CGridCellBase(const CGridCellBase&) = delete;

    virtual void SetText(const QString& text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetData(LPARAM data) = 0;
    virtual void SetState(DWORD state) { m_nState = state; }
    virtual void SetFormat(DWORD format) = 0;
    virtual void SetTextClr(COLORREF clr) = 0;
    virtual void SetBackClr(COLORREF clr) = 0;
    virtual void SetFont(const UI::LOGFONTW* font) = 0;
    virtual void SetMargin(UINT margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    // Never a null text: an empty cell gives an empty string.
    virtual QString GetText() const = 0;
    virtual QString GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual LPARAM GetData() const = 0;
    virtual DWORD GetState() const { return m_nState; }
    virtual DWORD GetFormat() const = 0;
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    virtual const UI::LOGFONTW* GetFont() const = 0;
    // Valid at least through one Draw or GetTextExtent.
    virtual const QFont* GetFontObject() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual QWidget* GetEditWnd() const = 0;
    virtual UINT GetMargin() const = 0;
    virtual CGridCellBase* GetDefaultCell() const;

    virtual bool IsDefaultFont() const = 0;
    virtual bool IsEditing() const = 0;
    virtual bool IsFocused() const { return GetState() & GVIS_FOCUSED; }
    virtual bool IsFixed() const { return GetState() & GVIS_FIXED; }
    virtual bool IsFixedCol() const { return GetState() & GVIS_FIXEDCOL; }
    virtual bool IsFixedRow() const { return GetState() & GVIS_FIXEDROW; }
    virtual bool IsSelected() const { return GetState() & GVIS_SELECTED; }
    virtual bool IsReadOnly() const { return GetState() & GVIS_READONLY; }
    virtual bool IsModified() const { return GetState() & GVIS_MODIFIED; }
    virtual bool IsDropHighlighted() const { return GetState() & GVIS_DROPHILITED; }

    // Copies the other cell's attributes through its getters and this cell's setters.
    virtual CGridCellBase& operator=(const CGridCellBase& other);
    virtual void Reset() { m_nState = 0; }

    virtual bool Draw(QPainter* pDC, int row, int col, QRect rect, bool eraseBkgnd = true);
    virtual bool GetTextRect(QRect* rect);
    virtual bool GetTipTextRect(QRect* rect) { return GetTextRect(rect); }
    // A null text measures as the default cell's size.
    virtual QSize GetTextExtent(const QString& text, QPainter* pDC = nullptr);
    virtual QSize GetCellExtent(QPainter* pDC);

    // Hooks of in-place editing and the mouse; the grid calls them, cells may override them.
    virtual bool Edit(int row, int col, QRect rect, QPoint point, UINT id, UINT firstChar) { return false; }
    virtual bool ValidateEdit(const QString& text) { return true; }
    virtual void EndEdit() {}
    virtual bool PrintCell(QPainter* pDC, int row, int col, QRect rect);
    virtual void OnEndEdit() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseLeave() {}
    virtual void OnClick(QPoint pointCellRelative) {}
    virtual void OnClickDown(QPoint pointCellRelative) {}
    virtual void OnRClick(QPoint pointCellRelative) {}
    virtual void OnDblClick(QPoint pointCellRelative) {}
    virtual bool OnSetCursor();

protected:
    DWORD m_nState = 0;
};

} // namespace UI::grid
