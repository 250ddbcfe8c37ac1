#pragma once

#include "corestone/services/XmlDomIns.h"

#include <QDomNode>

namespace xml::detail {

// The DOM node behind a CXmlNode, for the document implementation only.
struct NodeAccess {
    static QDomNode get(const CXmlNode& node);
    static CXmlNode make(const QDomNode& node);
};

} // namespace xml::detail
