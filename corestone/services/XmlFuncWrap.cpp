/*
 * Loads XML text or a local file into a Qt DOM document and serves it through the IXmlDomIns
 * interface. A load first streams the input to check its element depth and only then builds the
 * DOM; any failure gives a null pointer. The document object unwraps a CXmlNode through
 * NodeAccess, hands queries to selectFirstNode and wraps the result again. Saving runs the other
 * way: the tree becomes markup, is encoded by its declaration and replaces the file.
 */
#include "corestone/services/XmlFuncWrap.h"

#include "corestone/services/XmlDomIns.h"
#include "corestone/services/XmlNodeAccess.h"
#include "corestone/services/XmlPath.h"
#include "platform/codepage/AnsiCodePage.h"
#include "platform/file/FileReplacer.h"
#include "platform/folders/AppFolders.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QUrl>
#include <QXmlStreamReader>

namespace xml {
namespace {

using detail::NodeAccess;

// Accepts a letter, '_' or ':' first, then also digits, '-', '.' and combining marks: "x:item-2"
// passes, "2x" and "" do not. The check is needed because markup() writes names out unescaped.
bool isXmlName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool start = c.isLetter() || c == u'_' || c == u':';
        if (i == 0 ? !start : !(start || c.isDigit() || c == u'-' || c == u'.' || c.isMark()))
            return false;
    }
    return true;
}

// The XML declaration shows up in the DOM as a processing instruction named "xml" and counts only
// as the first node. Without a declaration, or without an encoding in it, the result is empty,
// which encode() takes as UTF-8.
QString declaredEncoding(const QDomDocument& document)
{
    const QDomNode first = document.firstChild();
    if (!first.isProcessingInstruction() || first.nodeName() != QLatin1StringView("xml"))
        return {};
    static const QRegularExpression encoding(QStringLiteral(R"(encoding\s*=\s*["']([^"']+)["'])"));
    return encoding.match(first.toProcessingInstruction().data()).captured(1);
}

QByteArray encode(const QString& text, const QString& encodingName)
{
    const QString name = encodingName.toLower();
    if (name.isEmpty() || name == QLatin1StringView("utf-8") || name == QLatin1StringView("utf8"))
        return text.toUtf8();
    if (name == QLatin1StringView("gb2312") || name == QLatin1StringView("gbk") || name == QLatin1StringView("cp936"))
        return platform::toAnsi(text);
    // UTF-16 is written with a byte order mark, so that a reader can tell the byte order.
    const bool utf16 = name.startsWith(QLatin1StringView("utf-16"));
    QStringEncoder encoder(encodingName.toLatin1().constData(),
                           utf16 ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}

class CXmlDomIns : public IXmlDomIns {
public:
    explicit CXmlDomIns(QDomDocument document)
        : m_document(std::move(document))
    {
    }

    CXmlNode CreateElement(const QString& name) override
    {
        if (!isXmlName(name))
            return {};
        return NodeAccess::make(m_document.createElement(name));
    }

    CXmlNode CreateTextNode(const QString& text) override { return NodeAccess::make(m_document.createTextNode(text)); }

    bool SelectSingleNode(const CXmlNode& node, const QString& xpath, CXmlNode& found) override
    {
        return select(NodeAccess::get(node), xpath, found);
    }

    bool SelectSingleNode(const QString& xpath, CXmlNode& found) override { return select(m_document, xpath, found); }

    QString GetText(const CXmlNode& node) override { return stringValue(NodeAccess::get(node)); }

    QString GetXml(const CXmlNode& node) override
    {
        const QDomNode dom = NodeAccess::get(node);
        return dom.isNull() ? QString() : markup(dom);
    }

    QString GetAttribute(const CXmlNode& node, const QString& name) override
    {
        return NodeAccess::get(node).toElement().attribute(name);
    }

    int GetChildNodes(const CXmlNode& node, std::vector<CXmlNode>& list) override
    {
        list.clear();
        const QDomNode dom = NodeAccess::get(node);
        for (QDomNode child = dom.firstChild(); !child.isNull(); child = child.nextSibling())
            list.push_back(NodeAccess::make(child));
        return static_cast<int>(list.size());
    }

    bool GetValue(const CXmlNode& node, QString& value) override
    {
        const QDomNode dom = NodeAccess::get(node);
        switch (dom.nodeType()) {
        case QDomNode::ElementNode:
            // An element has no node value of its own in the DOM, so the text below it stands in;
            // the kinds in the next group carry their own.
            value = stringValue(dom);
            return true;
        case QDomNode::AttributeNode:
        case QDomNode::TextNode:
        case QDomNode::CDATASectionNode:
        case QDomNode::CommentNode:
        case QDomNode::ProcessingInstructionNode:
            value = dom.nodeValue();
            return true;
        default:
            // `value` keeps what the caller had in it.
            return false;
        }
    }

    bool GetNodeName(const CXmlNode& node, QString& name) override
    {
        const QDomNode dom = NodeAccess::get(node);
        if (dom.isNull())
            return false;
        name = dom.nodeName();
        return true;
    }

    void SetAttribute(const CXmlNode& node, const QString& name, const QString& value) override
    {
        QDomElement element = NodeAccess::get(node).toElement();
        // The name check keeps names out of the tree that could not be read back after Save.
        if (!element.isNull() && isXmlName(name))
            element.setAttribute(name, value);
    }

    // The interface reports no outcome; the replacer at least never leaves a part of the
    // document in place of the old file.
    void Save(const QString& path) override
    {
        platform::replaceFileContents(path, encode(markup(m_document), declaredEncoding(m_document)));
    }

private:
    bool select(const QDomNode& from, const QString& xpath, CXmlNode& found)
    {
        QDomNode node;
        // An expression that fails and one that selects nothing both leave `node` null, so `found`
        // is overwritten with a null node and no earlier result lingers.
        const bool read = !from.isNull() && selectFirstNode(from, xpath, node);
        found = NodeAccess::make(node);
        return read && !node.isNull();
    }

    QDomDocument m_document;
};

// The DOM builds and frees its trees by recursion, so a document nested without bound
// would exhaust the stack; real documents stay far below this.
constexpr int maxElementDepth = 2000;

// Counts open elements with the streaming reader, before any DOM exists. Depth 2000 still passes;
// the 2001st open element refuses the document. Ill-formed input also ends the loop and gives
// false, which leaves the refusal to setContent() in load().
template<class Input>
bool nestedTooDeeply(const Input& input)
{
    QXmlStreamReader reader(input);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxElementDepth)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

template<class Input>
std::unique_ptr<IXmlDomIns> load(const Input& input)
{
    if (nestedTooDeeply(input))
        return nullptr;
    QDomDocument document;
    // With the default options a prefix stays part of the node name, as in "x:item", which is how
    // the XPath code compares names.
    if (!document.setContent(input))
        return nullptr;
    return std::make_unique<CXmlDomIns>(std::move(document));
}

} // namespace

F_XmlFuncWrap::~F_XmlFuncWrap() = default;

std::unique_ptr<IXmlDomIns> F_XmlFuncWrap::CreateXmlDomIns(const QString& xmlText)
{
    return load(xmlText);
}

std::unique_ptr<IXmlDomIns> F_XmlFuncWrap::CreateXmlDomIns2(const QString& path)
{
    QString localPath = path;
    // Only local files: a URL of any other scheme would mean the network.
    if (path.startsWith(QLatin1StringView("file:"), Qt::CaseInsensitive)) {
        localPath = QUrl(path).toLocalFile();
    } else if (path.contains(QLatin1StringView("://"))) {
        return nullptr;
    }
    if (localPath.isEmpty())
        return nullptr;
    QFile file(platform::resolveFileName(localPath));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    // A read that broke off part way would otherwise hand the parser a cut file.
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    return load(bytes);
}

} // namespace xml
