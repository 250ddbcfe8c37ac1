#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QString>

#include <vector>

namespace xml {

// Finds the first node, in document order, that an XPath 1.0 expression selects from
// `context`: location paths with every axis but namespace, the abbreviations (., .., @, //),
// predicates, unions, comparisons, arithmetic and the core node-set, text, number and
// boolean functions. Returns false with a message for an expression it cannot read or a
// result that is not a node-set; true otherwise, with `found` null when nothing matched.
bool selectFirstNode(const QDomNode& context, const QString& expression, QDomNode& found, QString* error = nullptr);

// The XPath string value of a node: the text of all descendant text nodes for a document
// or element, the value of anything else.
QString stringValue(const QDomNode& node);

// The attributes of an element in the order the document gave them, new ones after them by
// name (the DOM itself keeps no order).
std::vector<QDomNode> orderedAttributes(const QDomNode& element);

// The node's markup, written as it was read: nothing is indented or added. A document's
// top-level nodes end with a line break each.
QString markup(const QDomNode& node);

} // namespace xml
