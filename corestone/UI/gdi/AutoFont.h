#pragma once

#include "corestone/CorestoneExport.h"
#include "platform/gdi/ColorRef.h"
#include "platform/gdi/LogFont.h"

#include <QFont>
#include <QString>

class QPainter;
class QWidget;

namespace UI {

// A font that keeps its LOGFONT and makes the font anew on every change, so callers can set
// height, face, weight and the rest one by one. Also carries a text colour, applied to a
// remembered painter, and a one-line text form of the whole font.
class CORESTONE_EXPORT CAutoFont {
public:
    CAutoFont();
    explicit CAutoFont(const QString& faceName);
    explicit CAutoFont(const LOGFONTW& logFont);
    // Takes over the font and reads its LOGFONT from it.
    explicit CAutoFont(const QFont& font);
    virtual ~CAutoFont();

    const QFont& font() const { return m_font; }
    operator const QFont&() const { return m_font; }
    const LOGFONTW& GetLogFont() const { return m_lf; }

    long GetWeight() const { return m_lf.lfWeight; }
    std::uint8_t GetCharset() const { return m_lf.lfCharSet; }
    std::uint8_t GetOutPrecision() const { return m_lf.lfOutPrecision; }
    std::uint8_t GetClipPrecision() const { return m_lf.lfClipPrecision; }
    std::uint8_t GetQuality() const { return m_lf.lfQuality; }
    std::uint8_t GetPitchAndFamily() const { return m_lf.lfPitchAndFamily; }
    QString GetFaceName() const { return m_lf.lfFaceName; }
    bool GetBold() const { return m_lf.lfWeight >= 500; }
    bool GetItalic() const { return m_lf.lfItalic != 0; }
    bool GetUnderline() const { return m_lf.lfUnderline != 0; }
    bool GetStrikeOut() const { return m_lf.lfStrikeOut != 0; }

    // Each setter makes the font anew and returns the previous value.
    long SetHeight(long height);
    // Stores -|height|, a character height.
    long SetHeightA(long height);
    long SetWidth(long width);
    long SetEscapement(long escapement);
    long SetOrientation(long orientation);
    long SetWeight(long weight);
    std::uint8_t SetCharset(std::uint8_t charset);
    std::uint8_t SetOutPrecision(std::uint8_t precision);
    std::uint8_t SetClipPrecision(std::uint8_t precision);
    std::uint8_t SetQuality(std::uint8_t quality);
    std::uint8_t SetPitchAndFamily(std::uint8_t pitchAndFamily);
    // 700 or 400; returns whether the previous weight was bold.
    bool SetBold(bool bold);
    std::uint8_t SetItalic(bool italic);
    std::uint8_t SetUnderline(bool underline);
    std::uint8_t SetStrikeOut(bool strikeOut);
    // Returns the new face name.
    const char16_t* SetFaceName(const char16_t* faceName);
    // Returns the previous face name.
    QString SetFaceName(const QString& faceName);
    void SetLogFont(const LOGFONTW& logFont);

    void SetFontColor(COLORREF colour);
    COLORREF GetFontColor() const { return m_crColour; }
    // Not owned; the colour is applied to it as the pen.
    void SetDC(QPainter* painter) { m_pDC = painter; }

    // "height,width,...,pitch and family,face,colour".
    QString ContractFont() const;
    // Reads the text form from the front of the text and consumes it.
    void ExtractFont(QString& text);

    // The font dialog, starting from `initial` or this font; OK replaces this font.
    void GetFontFromDialog(const QFont* initial = nullptr, quint32* flags = nullptr, QPainter* printerDC = nullptr,
        QWidget* parent = nullptr);

private:
    void Rebuild();
    // Stores a new value of one LOGFONT field, re-creates the font, and gives the old value.
    template <class T, class V>
    T exchangeField(T& field, V value)
    {
        const T previous = field;
        field = static_cast<T>(value);
        Rebuild();
        return previous;
    }

    LOGFONTW m_lf;
    QFont m_font;
    COLORREF m_crColour = 0;
    QPainter* m_pDC = nullptr;
};

} // namespace UI
