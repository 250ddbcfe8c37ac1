#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>
#include <vector>

namespace xml {

namespace detail {
struct NodeAccess;
}

// A counted reference to a node of a document; null when it refers to nothing. Copies
// refer to the same node, which lives as long as its document or any reference to it.
class CORESTONE_EXPORT CXmlNode {
public:
    CXmlNode();
    ~CXmlNode();
    CXmlNode(const CXmlNode& other);
    CXmlNode& operator=(const CXmlNode& other);

    bool isNull() const;
    // Appends `child` (a node of the same document) as the last child; false when the
    // document refuses it.
    bool AppendChild(const CXmlNode& child);

    friend CORESTONE_EXPORT bool operator==(const CXmlNode& a, const CXmlNode& b);

private:
    friend struct detail::NodeAccess;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A loaded XML document. Nodes passed in must be nodes of this document.
class CORESTONE_EXPORT IXmlDomIns {
public:
    virtual ~IXmlDomIns();

    // A new element or text node of the document, not yet placed in it; null on failure.
    virtual CXmlNode CreateElement(const QString& name) = 0;
    virtual CXmlNode CreateTextNode(const QString& text) = 0;
    // The first node, in document order, that the XPath expression selects from `node` (or
    // from the document). True when the expression was read and a node was found.
    virtual bool SelectSingleNode(const CXmlNode& node, const QString& xpath, CXmlNode& found) = 0;
    virtual bool SelectSingleNode(const QString& xpath, CXmlNode& found) = 0;
    // The text of the node and everything below it; empty on failure.
    virtual QString GetText(const CXmlNode& node) = 0;
    // The markup of the node; empty on failure.
    virtual QString GetXml(const CXmlNode& node) = 0;
    // Empty when the node is no element or has no such attribute.
    virtual QString GetAttribute(const CXmlNode& node, const QString& name) = 0;
    // The node's children; their number, 0 on failure.
    virtual int GetChildNodes(const CXmlNode& node, std::vector<CXmlNode>& list) = 0;
    // The node's value as text; false for nodes that have none (the document itself).
    virtual bool GetValue(const CXmlNode& node, QString& value) = 0;
    virtual bool GetNodeName(const CXmlNode& node, QString& name) = 0;
    virtual void SetAttribute(const CXmlNode& node, const QString& name, const QString& value) = 0;
    // Writes the document in the encoding its declaration names (UTF-8 without one),
    // through a temporary file; the outcome is not reported.
    virtual void Save(const QString& path) = 0;
};

} // namespace xml
