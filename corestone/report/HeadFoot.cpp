/*
 * Loads, saves and draws the header and footer texts of a report page. A band hands each call on
 * to its items, and variables are expanded only while drawing, so the stored text keeps its
 * placeholders. Positions are in 0.01 mm with y growing upwards, so points down the page are
 * negative. The canvas needs its mapping mode and font set before Draw, which measures the texts.
 */
#include "corestone/report/HeadFoot.h"

#include "corestone/report/PrintCanvas.h"
#include "corestone/report/PrintJobState.h"

#include <QLineEdit>
#include <cmath>

namespace report {

CHeadFootItem::CHeadFootItem(const QString& text)
    : m_text(text)
{
}

CHeadFootItem::~CHeadFootItem() = default;

bool CHeadFootItem::Exchange(QLineEdit* edit, bool toWindow)
{
    if (toWindow)
        edit->setText(m_text);
    else
        m_text = edit->text();
    return true;
}

CHeadFootText::CHeadFootText(CReportSettingFile::TextType type, Place place, const QString& defaultText)
    : CHeadFootItem(defaultText)
    , m_type(type)
    , m_place(place)
    , m_hasDefault(!defaultText.isEmpty())
{
}

void CHeadFootText::Load(CReportSettingFile* file)
{
    const QString stored = file->Text(m_type);
    // An empty stored text leaves m_text as it is in an item with a default, and clears it in one
    // without.
    if (!m_hasDefault || !stored.isEmpty())
        m_text = stored;
}

void CHeadFootText::Save(CReportSettingFile* file) { file->Text(m_type, m_text); }

void CHeadFootText::Draw(CPrintCanvas* dc, int left, int right, int y)
{
    const QString text = ExpandHeadFootText(m_text);
    // The expanded text is measured, as its width differs from the template's. With left 0, right
    // 19000 and a width of 3000, x is 8000 for Middle and 16000 for Right. Since x is already the
    // left edge, the canvas must be left-aligned.
    const int cx = dc->GetTextExtent(text).width();
    int x = left;
    if (m_place == Middle)
        x = static_cast<int>(std::floor((left + right - cx + 1) * 0.5));
    else if (m_place == Right)
        x = static_cast<int>(std::floor(right + 0.5 - cx));
    dc->TextOut(x, y, text);
}

CHeadFootBand::~CHeadFootBand() = default;

void CHeadFootBand::Load(CReportSettingFile* file)
{
    for (auto& item : m_items)
        item->Load(file);
}

void CHeadFootBand::Save(CReportSettingFile* file)
{
    for (auto& item : m_items)
        item->Save(file);
}

// Adding 0.5 makes floor round to the nearest unit. At a depth of 13 mm the header line is at
// -1300; on a page 29700 high the footer line is at -28400.
int CHeadFootBand::LineY(int pageHeight) const
{
    if (m_fromTop)
        return static_cast<int>(std::floor(0.5 - m_depth * 100));
    return static_cast<int>(std::floor(m_depth * 100 + 0.5 - pageHeight));
}

void CHeadFootBand::drawBand(CPrintCanvas* dc, int left, int right, int lineY, int textY)
{
    dc->Line(left, lineY, right, lineY);
    for (auto& item : m_items)
        item->Draw(dc, left, right, textY);
}

CPageHead::CPageHead()
{
    using T = CReportSettingFile;
    // Item(place) finds a text by its position, so the order left, middle, right must hold.
    m_items.push_back(std::make_unique<CHeadFootText>(T::HeadLeft, CHeadFootText::Left));
    m_items.push_back(std::make_unique<CHeadFootText>(T::HeadMid, CHeadFootText::Middle));
    m_items.push_back(std::make_unique<CHeadFootText>(T::HeadRight, CHeadFootText::Right, QStringLiteral("&T")));
}

void CPageHead::Draw(CPrintCanvas* dc, int left, int right, int pageHeight)
{
    const int y = LineY(pageHeight);
    // Puts the text's top edge 5 mm above the line: y = -1300 gives floor(-799.5) = -800.
    drawBand(dc, left, right, y, static_cast<int>(std::floor(y + 500.5)));
}

CPageFoot::CPageFoot()
{
    using T = CReportSettingFile;
    m_fromTop = false;
    m_items.push_back(std::make_unique<CHeadFootText>(T::FootLeft, CHeadFootText::Left, QStringLiteral("工程文件：&f")));
    m_items.push_back(std::make_unique<CHeadFootText>(T::FootMid, CHeadFootText::Middle));
    m_items.push_back(
        std::make_unique<CHeadFootText>(T::FootRight, CHeadFootText::Right, QStringLiteral("第 &p 页, 共 &P 页")));
}

void CPageFoot::Draw(CPrintCanvas* dc, int left, int right, int pageHeight)
{
    const int y = LineY(pageHeight);
    // The footer text starts 2 mm below its line.
    drawBand(dc, left, right, y, y - 200);
}

} // namespace report
