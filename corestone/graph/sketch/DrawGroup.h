#pragma once

#include "corestone/graph/sketch/DrawObjList.h"

#include <vector>

namespace UI {

// Objects shown and hovered as one; only its hot member reacts to a click.
class CORESTONE_EXPORT vlDrawGroup : public vlDrawObj {
public:
    explicit vlDrawGroup(unsigned long id)
        : vlDrawObj(id)
    {
    }

    void OnClick(IDimTextClick* receiver) override;
    void ClearHot() override { m_hot = nullptr; }
    void Draw(QPainter* painter) override { m_members.DrawAll(painter); }
    void DrawHot(QPainter* painter) override { m_members.DrawAll(painter, m_hot); }
    bool HitTest(const QRect& r) const override { return false; }
    bool HotTest(const QRect& r) const override { return m_members.AnyHot(r); }
    void SetHot(const QRect& r) override { m_hot = m_members.HotAt(r); }

    const vlDrawObjList& Members() const { return m_members; }
    const vlDrawObj* GetHotMember() const { return m_hot; }

protected:
    vlDrawObjList m_members;
    vlDrawObj* m_hot = nullptr;
};

// A dimension chain: a long tick at both ends, short ticks between, the chain line, and a
// clickable text on the middle of every segment (a missing text is empty). Fewer than two
// positions give an empty chain.
class CORESTONE_EXPORT vlDrawHorDimLine : public vlDrawGroup {
public:
    vlDrawHorDimLine(unsigned long id, int y, const std::vector<unsigned int>& xs, const std::vector<QString>& texts);

private:
    int m_y;
};

class CORESTONE_EXPORT vlDrawVerDimLine : public vlDrawGroup {
public:
    vlDrawVerDimLine(unsigned long id, int x, const std::vector<unsigned int>& ys, const std::vector<QString>& texts);

private:
    int m_x;
};

} // namespace UI
