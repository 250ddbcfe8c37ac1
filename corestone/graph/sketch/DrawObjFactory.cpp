/*
 * Creates sketch objects and returns them through the vlDrawObj base, so callers need not include
 * the concrete shape, text and chain headers. The methods keep no record of what they make; the
 * caller owns each result and usually hands it on to a list.
 */
#include "corestone/graph/sketch/DrawObjFactory.h"

#include "corestone/graph/sketch/DrawGroup.h"
#include "corestone/graph/sketch/DrawShapes.h"
#include "corestone/graph/sketch/DrawText.h"

namespace UI {

vlDrawObjFactory& vlDrawObjFactory::Singleton()
{
    // Built on the first call and shared by all later ones; the factory has no data members, so
    // sharing it carries no state between callers.
    static vlDrawObjFactory factory;
    return factory;
}

std::unique_ptr<vlDrawObjList> vlDrawObjFactory::CreateList() const
{
    return std::make_unique<vlDrawObjList>();
}

std::unique_ptr<vlDrawObj> vlDrawObjFactory::CreateArc(unsigned long id, QPoint start, QPoint end, double angle) const
{
    return std::make_unique<vlDrawArc>(id, start, end, angle);
}

std::unique_ptr<vlDrawObj> vlDrawObjFactory::CreateLine(unsigned long id, QPoint from, QPoint to) const
{
    return std::make_unique<vlDrawLine>(id, from, to);
}

std::unique_ptr<vlDrawObj> vlDrawObjFactory::CreateText(unsigned long id, QPoint centre, const QString& text) const
{
    return std::make_unique<vlDrawText>(id, centre, text);
}

// Unlike the plain text from CreateText, this one answers hot tests and reports clicks to the
// receiver.
std::unique_ptr<vlDrawObj> vlDrawObjFactory::CreateDimText(unsigned long id, QPoint centre, const QString& text) const
{
    return std::make_unique<vlDrawDimText>(id, centre, text);
}

std::unique_ptr<vlDrawObj> vlDrawObjFactory::CreateHorDimLine(unsigned long id, int y, const std::vector<unsigned int>& xs,
    const std::vector<QString>& texts) const
{
    return std::make_unique<vlDrawHorDimLine>(id, y, xs, texts);
}

std::unique_ptr<vlDrawObj> vlDrawObjFactory::CreateVerDimLine(unsigned long id, int x, const std::vector<unsigned int>& ys,
    const std::vector<QString>& texts) const
{
    return std::make_unique<vlDrawVerDimLine>(id, x, ys, texts);
}

} // namespace UI
