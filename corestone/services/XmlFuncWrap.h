#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>
#include <memory>

namespace xml {

class IXmlDomIns;

// Loads XML documents. Loading never reaches the network and never reads external
// entities; their references stay empty.
class CORESTONE_EXPORT F_XmlFuncWrap {
public:
    virtual ~F_XmlFuncWrap();

    // The document in `xmlText` (a declared encoding is ignored), or null when it is not well-formed.
    virtual std::unique_ptr<IXmlDomIns> CreateXmlDomIns(const QString& xmlText);
    // The document in the file at `path` (a local path or a file: URL), read in the encoding
    // it declares; null when it cannot be read or is not well-formed.
    virtual std::unique_ptr<IXmlDomIns> CreateXmlDomIns2(const QString& path);
};

} // namespace xml
