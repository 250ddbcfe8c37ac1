#include "corestone/services/XmlDomIns.h"

#include "corestone/services/XmlNodeAccess.h"

#include <QDomDocument>

namespace xml {

struct CXmlNode::Impl {
    QDomNode node;
};

CXmlNode::CXmlNode()
    : d(std::make_unique<Impl>())
{
}

CXmlNode::~CXmlNode() = default;

CXmlNode::CXmlNode(const CXmlNode& other)
    : d(std::make_unique<Impl>(*other.d))
{
}

CXmlNode& CXmlNode::operator=(const CXmlNode& other)
{
    *d = *other.d;
    return *this;
}

bool CXmlNode::isNull() const
{
    return d->node.isNull();
}

namespace {

QDomDocument documentOf(const QDomNode& node)
{
    return node.isDocument() ? node.toDocument() : node.ownerDocument();
}

// Whether `node` may hold `child` as the DOM allows: only the document, elements and
// fragments hold children, and a node never goes below itself, which would make the
// tree a loop that every walk over it follows without end.
bool canHold(const QDomNode& node, const QDomNode& child)
{
    if (!node.isElement() && !node.isDocument() && !node.isDocumentFragment())
        return false;
    if (child.isDocument() || child.isAttr())
        return false;
    for (QDomNode up = node; !up.isNull(); up = up.parentNode()) {
        if (up == child)
            return false;
    }
    return true;
}

} // namespace

bool CXmlNode::AppendChild(const CXmlNode& child)
{
    if (d->node.isNull() || child.d->node.isNull() || documentOf(d->node) != documentOf(child.d->node)
        || !canHold(d->node, child.d->node))
        return false;
    return !d->node.appendChild(child.d->node).isNull();
}

bool operator==(const CXmlNode& a, const CXmlNode& b)
{
    return a.d->node == b.d->node;
}

IXmlDomIns::~IXmlDomIns() = default;

namespace detail {

QDomNode NodeAccess::get(const CXmlNode& node)
{
    return node.d->node;
}

CXmlNode NodeAccess::make(const QDomNode& node)
{
    CXmlNode result;
    result.d->node = node;
    return result;
}

} // namespace detail
} // namespace xml
