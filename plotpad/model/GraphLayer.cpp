/*
 * Reads, writes and looks up the layers of a drawing. WriteName stores a layer's name, FindLayer
 * turns a name back into a layer, and DrawObj lets an object paint only while its layer is
 * visible. The default layer is kept outside m_layers, so it is neither saved nor removed with the
 * list.
 */
#include "plotpad/model/GraphLayer.h"

#include "plotpad/model/OwnedArray.h"

#include "platform/archive/CArchive.h"

using platform::CArchive;

PLATFORM_IMPLEMENT_SERIAL(CGraphLayer, platform::CObject, platform::VERSIONABLE_SCHEMA | 1)

void CGraphLayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strText << m_strName << std::uint8_t(m_bVisible ? 1 : 0);
        return;
    }
    std::uint8_t visible = 0;
    ar >> m_strText >> m_strName >> visible;
    m_bVisible = visible != 0;
}

void CGraphLayer::DrawObj(CGraphDC& dc, CShowObj& object)
{
    if (m_bVisible)
        object.Draw(dc);
}

void CGraphLayer::WriteName(CArchive& ar) const { ar << m_strName; }

CGraphLayerArray::CGraphLayerArray()
    : m_default(defaultGraphLayer())
{
}

CGraphLayerArray::~CGraphLayerArray() { RemoveAll(); }

IGraphLayer* CGraphLayerArray::FindLayer(const QString& name) const
{
    if (name.isEmpty())
        return m_default;
    // Searching from the back lets the last of several equal names win: with layers a, b, a, the
    // name a gives the third.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        if ((*it)->m_strName == name)
            return it->get();
    return m_default;
}

void CGraphLayerArray::RemoveAll()
{
    while (!m_layers.empty())
        m_layers.pop_back();
}

void CGraphLayerArray::Serialize(CArchive& ar) { serializeOwnedArray(ar, m_layers); }
