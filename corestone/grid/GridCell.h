#pragma once

#include "corestone/CorestoneExport.h"
#include "corestone/grid/GridCellBase.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <memory>

namespace UI::grid {

// The standard cell. Format, margin and font that are not its own come from its default cell;
// colours are kept as given (CLR_DEFAULT included) and substituted when drawn.
class CORESTONE_EXPORT CGridCell : public CGridCellBase {
public:
    CGridCell();
    ~CGridCell() override;
    using CGridCellBase::operator=;

    // Cells of exactly this class come from the cell pool (GridCellPool.h); derived cells of
    // another size from the heap. The size given to delete is that of the object's own class.
    static void* operator new(std::size_t size);
    static void operator delete(void* cell, std::size_t size) noexcept;

    void SetText(const QString& text) override { m_strText = text; }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(LPARAM data) override
    {
        if (data || m_extra)
            Extra().lParam = data;
    }
    void SetFormat(DWORD format) override { m_nFormat = format; }
    void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
    void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
    void SetFont(const UI::LOGFONTW* font) override;
    void SetMargin(UINT margin) override { m_nMargin = margin; }
    void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }
    void SetCoords(int row, int col) override {}

    QString GetText() const override;
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_extra ? m_extra->lParam : 0; }
    DWORD GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const UI::LOGFONTW* GetFont() const override;
    const QFont* GetFontObject() const override;
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    QWidget* GetEditWnd() const override { return m_extra ? m_extra->editWnd.data() : nullptr; }
    UINT GetMargin() const override;

    bool IsDefaultFont() const override { return !(m_extra && m_extra->font); }
    bool IsEditing() const override { return m_extra && m_extra->editing; }

    void Reset() override;
    // Opens the in-place editor over the cell, or passes the character to the open one.
    bool Edit(int row, int col, QRect rect, QPoint point, UINT id, UINT firstChar) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    // A grid holds a cell for every place, so what few cells have (a caller's value, an own
    // font, an open editor) lives apart, made when first needed.
    struct OwnFont {
        UI::LOGFONTW logFont;
        QFont font;
    };
    struct CellExtra {
        LPARAM lParam = 0;
        std::unique_ptr<OwnFont> font;
        bool editing = false;
        QPointer<QWidget> editWnd;
    };
    CellExtra& Extra()
    {
        if (!m_extra)
            m_extra = std::make_unique<CellExtra>();
        return *m_extra;
    }

    int m_nImage = -1;
    DWORD m_nFormat = ~DWORD(0);
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    UINT m_nMargin = ~UINT(0);
    QString m_strText;
    CGridCtrl* m_pGrid = nullptr;
    std::unique_ptr<CellExtra> m_extra;
};

// The cell whose attributes stand in for cells that have none of their own; it also holds the
// default row height and column width. It never keeps a state or a caller's value.
class CORESTONE_EXPORT CGridDefaultCell : public CGridCell {
public:
    CGridDefaultCell();
    ~CGridDefaultCell() override;

    void SetData(LPARAM) override {}
    void SetState(DWORD) override {}
    DWORD GetState() const override { return CGridCell::GetState() | GVIS_READONLY; }
    // Measures width, height and margin anew with the font.
    void SetFont(const UI::LOGFONTW* font) override;
    const UI::LOGFONTW* GetFont() const override { return &m_logFont; }
    const QFont* GetFontObject() const override { return &m_font; }

    virtual int GetWidth() const { return m_Size.width(); }
    virtual int GetHeight() const { return m_Size.height(); }
    virtual void SetWidth(int width) { m_Size.setWidth(width); }
    virtual void SetHeight(int height) { m_Size.setHeight(height); }

private:
    QSize m_Size;
    UI::LOGFONTW m_logFont;
    QFont m_font;
};

} // namespace UI::grid
