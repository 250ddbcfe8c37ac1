/*
 * Implements the standard cell and the default cell behind it. A getter for format, margin or font
 * returns the cell's own value if there is one and otherwise asks the default cell, which is found
 * through the owning grid. An edit runs from Edit, which creates the editor widget, to OnEndEdit,
 * which forgets it; in between, further characters go to the open editor.
 */
#include "corestone/grid/GridCell.h"

#include "platform/gdi/GdiPaint.h"
#include "corestone/grid/GridCellPool.h"
#include "corestone/grid/GridCtrl.h"
#include "corestone/grid/InPlaceEdit.h"
#include "corestone/grid/VirtualKeys.h"

#include <QFontMetrics>

namespace UI::grid {

CGridCell::CGridCell() = default;
CGridCell::~CGridCell() = default;

void* CGridCell::operator new(std::size_t size)
{
    // The test is on size, not type, so a derived class that adds no data also comes from the
    // pool. operator delete must make the same test, or memory would go back to the wrong
    // allocator.
    return size == sizeof(CGridCell) ? cellPool::allocate() : ::operator new(size);
}

void CGridCell::operator delete(void* cell, std::size_t size) noexcept
{
    if (!cell)
        return;
    if (size == sizeof(CGridCell))
        cellPool::release(cell);
    else
        ::operator delete(cell); // clang before 19 declares the sized form only with -fsized-deallocation
}

void CGridCell::SetFont(const UI::LOGFONTW* font)
{
    if (!font) {
        // Dropping the own font lets the default cell's show again; the extra block is not created
        // just to clear it.
        if (m_extra)
            m_extra->font.reset();
        return;
    }
    std::unique_ptr<OwnFont>& own = Extra().font;
    if (!own)
        own = std::make_unique<OwnFont>();
    own->logFont = *font;
    own->font = UI::toQFont(*font);
}

QString CGridCell::GetText() const
{
    // GetTextExtent takes a null text as a request for the default size, so an empty cell must
    // hand out an empty string that is not null.
    static const QString empty = QStringLiteral("");
    return m_strText.isNull() ? empty : m_strText;
}

DWORD CGridCell::GetFormat() const
{
    // All bits set marks a format that was never given; without a grid to ask, the result is 0.
    if (m_nFormat == ~DWORD(0)) {
        CGridCellBase* def = GetDefaultCell();
        return def ? def->GetFormat() : 0;
    }
    return m_nFormat;
}

const UI::LOGFONTW* CGridCell::GetFont() const
{
    if (m_extra && m_extra->font)
        return &m_extra->font->logFont;
    CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

const QFont* CGridCell::GetFontObject() const
{
    if (m_extra && m_extra->font)
        return &m_extra->font->font;
    CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFontObject() : nullptr;
}

UINT CGridCell::GetMargin() const
{
    if (m_nMargin == ~UINT(0)) {
        CGridCellBase* def = GetDefaultCell();
        return def ? def->GetMargin() : 0;
    }
    return m_nMargin;
}

void CGridCell::Reset()
{
    CGridCellBase::Reset();
    m_strText.clear();
    m_nImage = -1;
    m_nFormat = ~DWORD(0);
    m_nMargin = ~UINT(0);
    // This cuts the way to the default cell too, so inherited attributes read as 0 or null until
    // SetGrid is called again.
    m_pGrid = nullptr;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    m_extra.reset();
}

bool CGridCell::Edit(int row, int col, QRect rect, QPoint, UINT id, UINT firstChar)
{
    CellExtra& extra = Extra();
    // editWnd is a QPointer: if the editor was destroyed without OnEndEdit, it reads null and a
    // new editor opens although editing is still set.
    if (extra.editing && extra.editWnd) {
        // The open editor takes the key as if typed into it, and the keyboard with it; a
        // control character edits or is dropped, never entered.
        if (auto* edit = qobject_cast<CInPlaceEdit*>(extra.editWnd)) {
            if (firstChar == VK_BACK)
                edit->backspace();
            else if (firstChar >= 0x20 && firstChar != 0x7F)
                edit->insert(firstChar > 0xFFFF ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&firstChar), 1)
                                                : QString(QChar(static_cast<char16_t>(firstChar))));
            edit->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    extra.editing = true;
    const DWORD format = GetFormat();
    const DWORD style = (format & gdi::DT_RIGHT) ? ES_RIGHT : (format & gdi::DT_CENTER) ? ES_CENTER : ES_LEFT;
    extra.editWnd = new CInPlaceEdit(m_pGrid, rect, style, id, row, col, GetText(), firstChar);
    return true;
}

void CGridCell::EndEdit()
{
    if (!m_extra)
        return;
    // Only asks the editor to finish; the flag and the pointer are cleared in OnEndEdit.
    if (auto* edit = qobject_cast<CInPlaceEdit*>(m_extra->editWnd))
        edit->EndEdit();
}

void CGridCell::OnEndEdit()
{
    if (m_extra) {
        m_extra->editing = false;
        m_extra->editWnd = nullptr;
    }
}

CGridDefaultCell::CGridDefaultCell()
    : m_Size(30, 10)
{
    m_nFormat = gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX | gdi::DT_END_ELLIPSIS;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    const UI::LOGFONTW message = UI::messageLogFont();
    // Runs this class's own SetFont, which replaces the 30 by 10 size and sets the margin.
    SetFont(&message);
}

CGridDefaultCell::~CGridDefaultCell() = default;

void CGridDefaultCell::SetFont(const UI::LOGFONTW* font)
{
    // Other cells fall back on this font, so null is ignored and the present one stays.
    if (!font)
        return;
    m_logFont = *font;
    m_font = UI::toQFont(*font);
    const QFontMetrics fm(m_font);
    SetMargin(static_cast<UINT>(fm.horizontalAdvance(u' ')));
    // Room for twelve capital X between two spaces, and one and a half lines high: a font height
    // of 16 gives 24.
    m_Size = QSize(fm.horizontalAdvance(QStringLiteral(" XXXXXXXXXXXX ")), 3 * fm.height() / 2);
}

} // namespace UI::grid
