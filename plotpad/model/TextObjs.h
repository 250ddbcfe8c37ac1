#pragma once

#include "plotpad/model/PointObj.h"

#include <QStringList>

// The anchor of a text with the rectangle its display text covers. The rectangle is
// measured on the next Draw after the text changes, so a text never drawn is never hit.
class CTextLabel : public CPointObj {
public:
    CTextLabel() = default;
    CTextLabel(double x, double y) : CPointObj(x, y) {}

    void SetText(const QString& text)
    {
        m_strDisplay = text;
        m_bRemeasure = true;
    }
    const QString& text() const { return m_strDisplay; }
    void DrawLabel(CGraphDC& dc);
    void MoveLabel(QPoint offset);
    bool LabelHit(const QRect& rect) const;

    QRect m_rcText; // GDI rectangle; zero until measured
    QString m_strDisplay = QStringLiteral("0");
    bool m_bRemeasure = true;
};

// A fixed label.
class CTextObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CTextObj)
public:
    CTextObj();
    explicit CTextObj(QPoint at);
    void Serialize(platform::CArchive& ar) override;
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    int GetHandleCount() const override { return 1; }
    QPoint GetHandle(int n) const override;
    void MoveBy(QPoint offset) override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;

    CTextLabel m_label;
    QString m_strText;
};

// A variable text: shows "name=value"; its value comes from, and goes back to, the host's
// name-value map. The strings are, by index, the name, the value text and the comment;
// a drawing may carry only the first two, and then the comment is empty.
class CVarTextObj : public CShowObj {
    PLATFORM_DECLARE_SERIAL(CVarTextObj)
public:
    CVarTextObj();
    explicit CVarTextObj(QPoint at);
    void Serialize(platform::CArchive& ar) override;
    void ShowTip(IGraphUi& tip, const UI::LOGFONTW& font) override;
    void Draw(CGraphDC& dc) override;
    bool EditProperties(IGraphUi& ui) override;
    void EditValue(IGraphUi& ui, INameValMap* map) override;
    int GetHandleCount() const override { return 1; }
    QPoint GetHandle(int n) const override;
    void OnHover(CGraphMouseCtx* context) override;
    void MoveBy(QPoint offset) override;
    void MoveHandleTo(int n, QPoint point) override;
    bool HitTest(const QRect& rect) const override;
    void RefreshValue(INameValMap* map) override;

    QString name() const { return m_strings.value(0); }
    QString value() const { return m_strings.value(1); }
    QString comment() const { return m_strings.value(2); }
    void SetName(const QString& name);
    void SetValue(const QString& value);
    void SetComment(const QString& comment);

    CTextLabel m_label;
    QStringList m_strings;

private:
    void rebuildDisplay();
};
