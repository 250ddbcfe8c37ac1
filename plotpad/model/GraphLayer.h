#pragma once

#include "plotpad/model/ShowObj.h"

#include <memory>
#include <vector>

// A named layer from a drawing file; objects on an invisible layer are not drawn unless
// selected. Nothing here creates, renames or edits layers: they come only from files.
class CGraphLayer : public platform::CObject, public IGraphLayer {
    PLATFORM_DECLARE_SERIAL(CGraphLayer)
public:
    CGraphLayer() = default;
    CGraphLayer(const QString& text, const QString& name, bool visible)
        : m_strText(text), m_strName(name), m_bVisible(visible)
    {
    }

    void Serialize(platform::CArchive& ar) override;
    void DrawObj(CGraphDC& dc, CShowObj& object) override;
    void WriteName(platform::CArchive& ar) const override;

    QString m_strText;
    QString m_strName;
    bool m_bVisible = true;
};

// The drawing's layer list; owns its layers.
class CGraphLayerArray {
public:
    CGraphLayerArray();
    ~CGraphLayerArray();
    CGraphLayerArray(const CGraphLayerArray&) = delete;
    CGraphLayerArray& operator=(const CGraphLayerArray&) = delete;

    // An empty name, and a name no layer has, give the default layer; otherwise the last
    // layer of that name (compared exactly).
    IGraphLayer* FindLayer(const QString& name) const;
    IGraphLayer* defaultLayer() const { return m_default; }

    int GetSize() const { return static_cast<int>(m_layers.size()); }
    CGraphLayer* GetAt(int index) const { return m_layers.at(static_cast<std::size_t>(index)).get(); }
    void Add(std::unique_ptr<CGraphLayer> layer) { m_layers.push_back(std::move(layer)); }
    void RemoveAll();

    void Serialize(platform::CArchive& ar);

private:
    std::vector<std::unique_ptr<CGraphLayer>> m_layers;
    IGraphLayer* m_default;
};
