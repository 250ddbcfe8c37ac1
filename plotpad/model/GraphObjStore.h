#pragma once

#include "plotpad/model/PictureBitmap.h"
#include "plotpad/model/ShowObj.h"

#include <memory>
#include <vector>

// An owned list of drawing objects. Drawing and searching run from the last object to the
// first.
class CShowObjCps {
public:
    CShowObjCps() = default;
    ~CShowObjCps() { RemoveAll(); }
    CShowObjCps(const CShowObjCps&) = delete;
    CShowObjCps& operator=(const CShowObjCps&) = delete;

    int GetSize() const { return static_cast<int>(m_objects.size()); }
    bool IsEmpty() const { return m_objects.empty(); }
    CShowObj* GetAt(int index) const { return m_objects.at(static_cast<std::size_t>(index)).get(); }
    int IndexOf(const CShowObj* object) const;
    bool Contains(const CShowObj* object) const { return IndexOf(object) >= 0; }
    CShowObj* Add(std::unique_ptr<CShowObj> object);
    std::unique_ptr<CShowObj> Detach(const CShowObj* object);
    void RemoveAll();
    // Moves the object to the end of `target`; with null, every object, taken from the last
    // to the first (so they arrive in reverse order). Throws std::overflow_error when the
    // object is not here.
    void MoveTo(CShowObjCps& target, const CShowObj* object);

    void Serialize(platform::CArchive& ar);

private:
    std::vector<std::unique_ptr<CShowObj>> m_objects;
};

// The objects of a drawing, unselected and selected ("1.0" layout).
class CGraphObjStore {
public:
    CGraphObjStore() = default;
    virtual ~CGraphObjStore();
    CGraphObjStore(const CGraphObjStore&) = delete;
    CGraphObjStore& operator=(const CGraphObjStore&) = delete;

    virtual void Clear();
    virtual void Draw(CGraphDC& dc);
    // Loading resolves the layers of each list's objects against `layers`.
    virtual void Serialize(platform::CArchive& ar, const CGraphLayerArray* layers);

    CShowObjCps m_unselected;
    CShowObjCps m_selected;

protected:
    void drawObjects(CGraphDC& dc);
};

// The store every document has: adds the background picture ("2.0" layout).
class CGraphObjStoreV2 : public CGraphObjStore {
public:
    CGraphObjStoreV2();
    void Clear() override;
    void Draw(CGraphDC& dc) override;
    void Serialize(platform::CArchive& ar, const CGraphLayerArray* layers) override;
    // Reads a "1.0" layout into this store: the picture stays empty.
    void SerializeV1(platform::CArchive& ar, const CGraphLayerArray* layers) { CGraphObjStore::Serialize(ar, layers); }

    CPictureBitmap m_picture;
};
