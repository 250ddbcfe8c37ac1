/*
 * Keeps a LOGFONTW and a QFont in step. Setters change the LOGFONTW and rebuild the QFont from it,
 * while the QFont constructor and the font dialog go the other way. The text colour lies outside
 * both and reaches the painter through SetFontColor(). ContractFont() and ExtractFont() share one
 * field order, so a change to either must be made in both.
 */
#include "corestone/UI/gdi/AutoFont.h"

#include "platform/text/NumberText.h"

#include <QFontDialog>
#include <QPainter>

namespace UI {

namespace {

// Takes the text up to the next comma and removes it with the comma; without a comma the
// token is empty and the text stays.
QString takeToken(QString& text)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return QString();
    QString token = text.left(comma);
    // The comma goes too, so the next call starts at the next field: "-12,0,400" gives "-12" and
    // leaves "0,400".
    text.remove(0, comma + 1);
    return token;
}

} // namespace

CAutoFont::CAutoFont()
{
    m_lf.lfHeight = -12;
    m_lf.lfWeight = 400;
    m_lf.lfCharSet = 134; // GB2312_CHARSET
    m_lf.lfQuality = 2; // PROOF_QUALITY
    m_lf.lfPitchAndFamily = 1;
    m_lf.lfFaceName = QStringLiteral("新宋体");
    Rebuild();
}

// The delegated constructor supplies the height, weight and quality; the fields changed here need
// a second Rebuild() to reach the QFont.
CAutoFont::CAutoFont(const QString& faceName)
    : CAutoFont()
{
    m_lf.lfCharSet = 0;
    m_lf.lfPitchAndFamily = 0x12; // VARIABLE_PITCH | FF_ROMAN
    m_lf.lfFaceName = faceName.left(LOGFONTW::FaceNameMax);
    Rebuild();
}

CAutoFont::CAutoFont(const LOGFONTW& logFont)
    : m_lf(logFont)
{
    m_lf.lfFaceName.truncate(LOGFONTW::FaceNameMax);
    Rebuild();
}

// Keeps the given font itself instead of rebuilding it, so properties that a LOGFONTW cannot hold
// survive until the next setter rebuilds from m_lf.
CAutoFont::CAutoFont(const QFont& font)
    : m_lf(fromQFont(font))
    , m_font(font)
{
}

CAutoFont::~CAutoFont() = default;

void CAutoFont::Rebuild() { m_font = toQFont(m_lf); }

long CAutoFont::SetHeight(long height)
{
    return exchangeField(m_lf.lfHeight, height);
}

// Both 12 and -12 store -12. The returned previous height keeps its stored sign.
long CAutoFont::SetHeightA(long height) { return SetHeight(-std::labs(height)); }

long CAutoFont::SetWidth(long width)
{
    return exchangeField(m_lf.lfWidth, width);
}

long CAutoFont::SetEscapement(long escapement)
{
    return exchangeField(m_lf.lfEscapement, escapement);
}

long CAutoFont::SetOrientation(long orientation)
{
    return exchangeField(m_lf.lfOrientation, orientation);
}

long CAutoFont::SetWeight(long weight)
{
    return exchangeField(m_lf.lfWeight, weight);
}

std::uint8_t CAutoFont::SetCharset(std::uint8_t charset)
{
    return exchangeField(m_lf.lfCharSet, charset);
}

std::uint8_t CAutoFont::SetOutPrecision(std::uint8_t precision)
{
    return exchangeField(m_lf.lfOutPrecision, precision);
}

std::uint8_t CAutoFont::SetClipPrecision(std::uint8_t precision)
{
    return exchangeField(m_lf.lfClipPrecision, precision);
}

std::uint8_t CAutoFont::SetQuality(std::uint8_t quality)
{
    return exchangeField(m_lf.lfQuality, quality);
}

std::uint8_t CAutoFont::SetPitchAndFamily(std::uint8_t pitchAndFamily)
{
    return exchangeField(m_lf.lfPitchAndFamily, pitchAndFamily);
}

// GetBold() counts weights from 500 up as bold, so the result does not preserve the exact weight:
// at 600, SetBold(true) returns true and stores 700.
bool CAutoFont::SetBold(bool bold)
{
    const bool previous = GetBold();
    m_lf.lfWeight = bold ? 700 : 400;
    Rebuild();
    return previous;
}

std::uint8_t CAutoFont::SetItalic(bool italic)
{
    return exchangeField(m_lf.lfItalic, italic ? 1 : 0);
}

std::uint8_t CAutoFont::SetUnderline(bool underline)
{
    return exchangeField(m_lf.lfUnderline, underline ? 1 : 0);
}

std::uint8_t CAutoFont::SetStrikeOut(bool strikeOut)
{
    return exchangeField(m_lf.lfStrikeOut, strikeOut ? 1 : 0);
}

// The returned pointer leads into m_lf's own string and holds only until the face name is next
// changed or this object is destroyed.
const char16_t* CAutoFont::SetFaceName(const char16_t* faceName)
{
    m_lf.lfFaceName = QString::fromUtf16(faceName).left(LOGFONTW::FaceNameMax);
    Rebuild();
    return reinterpret_cast<const char16_t*>(m_lf.lfFaceName.utf16());
}

QString CAutoFont::SetFaceName(const QString& faceName)
{
    QString previous = m_lf.lfFaceName;
    m_lf.lfFaceName = faceName.left(LOGFONTW::FaceNameMax);
    Rebuild();
    return previous;
}

void CAutoFont::SetLogFont(const LOGFONTW& logFont)
{
    m_lf = logFont;
    m_lf.lfFaceName.truncate(LOGFONTW::FaceNameMax);
    Rebuild();
}

// The colour is kept even without a painter. SetDC() only stores its pointer, so a painter set
// later gets the colour at the next call here.
void CAutoFont::SetFontColor(COLORREF colour)
{
    m_crColour = colour;
    if (m_pDC)
        m_pDC->setPen(toQColor(colour));
}

QString CAutoFont::ContractFont() const
{
    const long numbers[] = {m_lf.lfHeight, m_lf.lfWidth, m_lf.lfEscapement, m_lf.lfOrientation, m_lf.lfWeight,
        m_lf.lfItalic, m_lf.lfUnderline, m_lf.lfStrikeOut, m_lf.lfCharSet, m_lf.lfOutPrecision, m_lf.lfClipPrecision,
        m_lf.lfQuality, m_lf.lfPitchAndFamily};
    QString text;
    // Each of the 13 numbers ends with a comma, as does the face name after them; the colour
    // closes the text without one.
    for (long n : numbers)
        text += QString::number(n) + u',';
    text += m_lf.lfFaceName + u',' + QString::number(m_crColour);
    return text;
}

void CAutoFont::ExtractFont(QString& text)
{
    std::int32_t* longs[] = {&m_lf.lfHeight, &m_lf.lfWidth, &m_lf.lfEscapement, &m_lf.lfOrientation, &m_lf.lfWeight};
    for (std::int32_t* field : longs)
        *field = static_cast<std::int32_t>(platform::wtoi(takeToken(text)));
    std::uint8_t* bytes[] = {&m_lf.lfItalic, &m_lf.lfUnderline, &m_lf.lfStrikeOut, &m_lf.lfCharSet,
        &m_lf.lfOutPrecision, &m_lf.lfClipPrecision, &m_lf.lfQuality, &m_lf.lfPitchAndFamily};
    // Each value is cut to its low byte: 134 stays 134, while 256 would become 0.
    for (std::uint8_t* field : bytes)
        *field = static_cast<std::uint8_t>(platform::wtoi(takeToken(text)));
    m_lf.lfFaceName = takeToken(text).left(LOGFONTW::FaceNameMax);
    Rebuild();
    // No comma follows the colour, so takeToken() would give an empty token; the remaining text is
    // read directly and stays in `text`.
    m_crColour = static_cast<COLORREF>(platform::wtoi(text));
}

void CAutoFont::GetFontFromDialog(const QFont* initial, quint32*, QPainter*, QWidget* parent)
{
    bool ok = false;
    // Cancelling returns before anything is stored, so the font and colour stay as they were.
    const QFont chosen = QFontDialog::getFont(&ok, initial ? *initial : m_font, parent);
    if (!ok)
        return;
    // The dialog chooses no colour: the current one stays and is applied again.
    m_lf = fromQFont(chosen);
    // The chosen font is kept directly, as in the QFont constructor, instead of being rebuilt from
    // m_lf.
    m_font = chosen;
    SetFontColor(m_crColour);
}

} // namespace UI
