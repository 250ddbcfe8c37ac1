#pragma once

#include "corestone/graph/sketch/DrawObjList.h"
#include "corestone/graph/sketch/GraphInterfaces.h"
#include "platform/gdi/ColorRef.h"

#include <QWidget>
#include <memory>

namespace UI {

class vlDrawToolHost;
class vlSelectTool;

// The sketch control: shows arcs, lines, texts, dimension texts and dimension chains that its
// owner pushes in by id, in client pixels; the user selects and drags them and their handles
// and types new dimension values. A derived control learns of all that through four hooks.
class CORESTONE_EXPORT gdiGraphCtrl : public QWidget, public IGraphCtrl, public IGraphModel {
    Q_OBJECT
public:
    gdiGraphCtrl();
    ~gdiGraphCtrl() override;

    // Makes the control a child covering the parent's whole client area.
    bool CreateCtrl(QWidget* parent, int id);
    int GetDlgCtrlID() const { return m_ctrlId; }

    // IGraphCtrl
    void Clear() override;
    void DelGraph(unsigned long id) override;
    unsigned long GetDimIndex() const override { return m_dimIndex; }
    double GetDimVal() const override { return m_dimValue; }
    int GetMoveHandle() const override { return m_moveHandle; }
    QPoint GetMovePoint() const override { return m_movePoint; }
    unsigned long GetSelectedGraphID() const override;
    std::vector<unsigned long> GetSelectedGraphIDs() const override;
    void InitMsgRev(IChangeNotify* receiver) override;
    void InvalidateCtrl() override { update(); }
    bool IsDimAxisX() const override { return m_dimAxisX; }
    void ShowArc(unsigned long id, const QPoint& start, const QPoint& end, double angle) override;
    void ShowCircle(unsigned long id, QPoint centre, unsigned int radius) override {}
    void ShowHorDimLine(unsigned long id, int y, std::vector<unsigned int> xs, std::vector<QString> texts) override;
    void ShowLine(unsigned long id, QPoint from, QPoint to) override;
    void ShowDimText(unsigned long id, QPoint centre, const QString& text) override;
    void ShowText(unsigned long id, QPoint centre, const QString& text) override;
    void ShowVerDimLine(unsigned long id, int x, std::vector<unsigned int> ys, std::vector<QString> texts) override;

    // IGraphModel
    void ClickDimText(bool axisX, unsigned long index, double value) override;
    void ClickDimText(unsigned long id, double value) override;
    unsigned int GetSelCount() const override { return static_cast<unsigned>(m_selected.size()); }
    const vlDrawObj* GetSelAt(unsigned long i) const override;
    vlDrawObj* HotPointAt(const QPoint& point) const override;
    bool IsSelected(const vlDrawObj* obj) const override;
    void MoveHandleTo(unsigned long id, int handle, const QPoint& point) override;
    void MoveTo(unsigned long id, const QRect& rect, const QPoint& offset) override;
    const vlDrawObj* ObjectAt(const QPoint& point) const override;
    void Select(const vlDrawObj* obj, bool add) override;
    void SelectCrossRect(const QRect& rect) override {}
    void SetHighLightHandle(const QPoint& point) override;
    void SetHotPointObj(vlDrawObj* obj, const QPoint& point) override;
    std::pair<bool, double> ShowEditDimTextDlg(double value) override;

    vlSelectTool* GetSketchTool();
    const vlDrawObjList& Unselected() const { return m_unselected; }
    const vlDrawObjList& Selected() const { return m_selected; }
    const vlDrawObj* GetHotObj() const { return m_hot; }
    QPoint GetHighLightHandle() const { return m_highlight; }
    // The rectangle painting fills: the parent's client area when the control was made.
    QRect GetClientRect() const { return m_clientRect; }

    static constexpr COLORREF GetCtrlBkColor() { return RGB(64, 64, 64); }
    static constexpr COLORREF GetCtrlFwColor() { return RGB(255, 255, 255); }
    static constexpr COLORREF GetCtrlSelColor() { return RGB(255, 255, 0); }

    // Paints everything into the painter; the paint event calls it.
    void DrawGraph(QPainter* painter);

protected:
    // The owner's hooks, called after the user acted; the base does nothing.
    virtual void DoClickAxisDimText() {}
    virtual void DoClickDimText() {}
    virtual void DoMoveHandleTo() {}
    virtual void DoMoveTo(unsigned long id, const QRect& rect, const QPoint& offset) {}

    bool Create(const QRect& rect, QWidget* parent, int id);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void AddOrReplace(std::unique_ptr<vlDrawObj> obj);
    void ForgetHotIf(unsigned long id);

    QRect m_clientRect;
    vlDrawObjList m_unselected;
    vlDrawObjList m_selected;
    std::unique_ptr<vlDrawToolHost> m_host;
    QPoint m_highlight{-1, -1};
    vlDrawObj* m_hot = nullptr;
    IChangeNotify* m_receiver;
    int m_moveHandle = 0;
    QPoint m_movePoint;
    unsigned long m_dimIndex = 0;
    double m_dimValue = 0;
    bool m_dimAxisX = true;
    std::unique_ptr<vlSelectTool> m_selectTool;
    int m_ctrlId = 0;
};

} // namespace UI
