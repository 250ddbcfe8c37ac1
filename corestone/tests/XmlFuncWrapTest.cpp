/*
 * Tests the XML wrapper through its interface: text or a file is loaded into a document, nodes are
 * picked by XPath and then read, changed, serialised or saved. F_XmlFuncWrap gives an empty
 * pointer for input it refuses, and CXmlNode handles are passed back to the document they came
 * from. The first three tests share one catalog text and name their results with describe(), so an
 * expected node is a short string. The file tests read data/xml/gb2312.xml below the current
 * directory, so the run must start where that folder lies.
 */
#include "corestone/services/XmlDomIns.h"
#include "corestone/services/XmlFuncWrap.h"
#include "platform/testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using xml::CXmlNode;
using xml::F_XmlFuncWrap;
using xml::IXmlDomIns;

namespace {

// The expected results below depend on these ids, sizes and their order. Items 1 and 2 share a
// section and item 3 has its own, so a position within a section differs from a position in the
// document.
const QString catalog = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<catalog>
  <section name="钢">
    <item id="1" kind="plate">Plate<size>10</size></item>
    <item id="2" kind="beam">Beam<size>20</size></item>
    <!-- note -->
  </section>
  <section name="铝">
    <item id="3" kind="beam">Bar<size>5</size></item>
  </section>
  <?pi data?>
</catalog>)");

// Names a node so a table can say which one it expects.
QString describe(IXmlDomIns& doc, const CXmlNode& node)
{
    QString name;
    if (!doc.GetNodeName(node, name))
        return QStringLiteral("<none>");
    QString value;
    // Text, comment and document nodes show their value instead of attributes, as in "#text:10".
    // The document has no value, which leaves "#document:" with nothing behind the colon.
    if (name.startsWith(u'#') || !doc.GetValue(node, value))
        return name + u':' + (doc.GetValue(node, value) ? value : QString());
    // An id wins over a name. A node with neither, such as a size element or an attribute node,
    // ends at its value, as in "size:10" or "kind:beam".
    const QString id = doc.GetAttribute(node, QStringLiteral("id"));
    if (!id.isEmpty())
        return name + u'#' + id;
    const QString label = doc.GetAttribute(node, QStringLiteral("name"));
    if (!label.isEmpty())
        return name + u'=' + label;
    return name + u':' + value;
}

} // namespace

TEST(XmlFuncWrap, LoadsWellFormedTextOnly)
{
    F_XmlFuncWrap wrap;
    const auto doc = wrap.CreateXmlDomIns(catalog);
    ASSERT_TRUE(doc);
    CXmlNode found;
    EXPECT_TRUE(doc->SelectSingleNode(QStringLiteral("/catalog/section/item"), found));
    EXPECT_EQ(describe(*doc, found), QStringLiteral("item#1"));

    // In order: no text, no element, crossed tags, an unclosed tag, a repeated attribute, two
    // roots, an undeclared entity and excessive depth. The last is 300000 × 3 + 300000 × 4 = 2.1
    // million characters long.
    const QString malformed[] = {
        QString(),
        QStringLiteral("plain text"),
        QStringLiteral("<a><b></a></b>"),
        QStringLiteral("<a>"),
        QStringLiteral("<a x='1' x='2'/>"),
        QStringLiteral("<a/><b/>"),
        QStringLiteral("<a>&undeclared;</a>"),
        QStringLiteral("<a>").repeated(300000) + QStringLiteral("</a>").repeated(300000), // nested past any real document
    };
    // The message is cut to 80 characters because the deepest entry would flood the log.
    for (const QString& text : malformed)
        EXPECT_FALSE(wrap.CreateXmlDomIns(text)) << text.left(80).toStdString();
    // Together with the refused text above, this puts the depth limit somewhere between 1000 and
    // 300000 levels.
    const QString deepButFine = QStringLiteral("<a>").repeated(1000) + QStringLiteral("</a>").repeated(1000);
    const auto deep = wrap.CreateXmlDomIns(deepButFine);
    ASSERT_TRUE(deep);
    CXmlNode innermost;
    // Only the a at level 1000 has no a inside it, so the match is unique; being empty, it is
    // written in the short form.
    EXPECT_TRUE(deep->SelectSingleNode(QStringLiteral("//a[not(a)]"), innermost));
    EXPECT_EQ(deep->GetXml(innermost), QStringLiteral("<a/>"));
}

TEST(XmlFuncWrap, SelectsTheFirstNodeOfAnXPath)
{
    // The wrapper is a temporary that is gone after this statement, so the document must work
    // without it.
    const auto doc = F_XmlFuncWrap().CreateXmlDomIns(catalog);
    ASSERT_TRUE(doc);
    // The result is the first match in document order. //item[last()] matches items 2 and 3, the
    // last of each section, and gives item 2; the union gives a section because that stands before
    // its items. A reverse axis counts from the nearest node, so preceding::item[1] of item 3 is
    // item 2. descendant::size[last()] counts over the whole document instead of within each
    // parent and so reaches the size 5.
    const struct {
        const char16_t* xpath;
        const char16_t* expected; // nullptr: nothing found
    } cases[] = {
        {u"//item[@id='2']", u"item#2"},
        {u"//item[@id=2]", u"item#2"},
        {u"//item[2]", u"item#2"},
        {u"(//item)[3]", u"item#3"},
        {u"//item[last()]", u"item#2"},
        {u"//section[@name='铝']/item", u"item#3"},
        {u"//item[size > 15]", u"item#2"},
        {u"//item[size = 5]", u"item#3"},
        {u"//item[@kind='beam' and size < 10]", u"item#3"},
        {u"//item[@kind='plate' or @id='3'][2]", nullptr}, // positions count within each section
        {u"//item[not(@kind='beam')]", u"item#1"},
        {u"//item[contains(., 'ea')]", u"item#2"},
        {u"//item[starts-with(@kind, 'pl')]/size", u"size:10"},
        {u"//size[. * 2 = 40]/..", u"item#2"},
        {u"//item[count(size) = 1][position() = 2]", u"item#2"},
        {u"//item[sum(../item/size) = 30]", u"item#1"},
        {u"//item[string-length(@kind) = 4][normalize-space(concat(' ', @id, ' ')) = '3']", u"item#3"},
        {u"//comment()", u"#comment: note "},
        {u"//processing-instruction('pi')", u"pi:data"},
        {u"//item[@id='3']/preceding::item[1]", u"item#2"},
        {u"//item[@id='1']/following-sibling::item", u"item#2"},
        {u"//size[.='20']/ancestor::section/@name", u"name:钢"},
        {u"//item | //section", u"section=钢"},
        {u"//item[@id='1']/size/text()", u"#text:10"},
        {u"/", u"#document:"},
        {u"/catalog/*[2]/item/attribute::kind", u"kind:beam"},
        {u"descendant::size[last()]", u"size:5"},
        {u"//missing", nullptr},
        {u"/catalog/item", nullptr},
    };
    for (const auto& c : cases) {
        const QString xpath = QString::fromUtf16(c.xpath);
        CXmlNode found;
        const bool ok = doc->SelectSingleNode(xpath, found);
        if (!c.expected) {
            EXPECT_FALSE(ok) << xpath.toStdString();
            // A miss must also leave the node null, so a caller that overlooks the return value
            // holds no stray node.
            EXPECT_TRUE(found.isNull()) << xpath.toStdString();
            continue;
        }
        EXPECT_TRUE(ok) << xpath.toStdString();
        EXPECT_EQ(describe(*doc, found), QString::fromUtf16(c.expected)) << xpath.toStdString();
    }

    // Some of these do not parse, some name an unknown function or axis or lack arguments, and "1
    // + 1" and "count(//item)" are valid XPath that yields a number, not a node. All must fail the
    // same way, without an exception.
    const char16_t* unreadable[] = {u"", u"//item[", u"//item[@id='1'", u"unknown()", u"//item/foo::bar",
                                    u"1 + 1", u"count(//item)", u"//item[@id='1]", u"//item[substring()]"};
    for (const char16_t* xpath : unreadable) {
        CXmlNode found;
        EXPECT_FALSE(doc->SelectSingleNode(QString::fromUtf16(xpath), found)) << QString::fromUtf16(xpath).toStdString();
        EXPECT_TRUE(found.isNull());
    }
}

TEST(XmlFuncWrap, SelectsRelativeToANode)
{
    const auto doc = F_XmlFuncWrap().CreateXmlDomIns(catalog);
    ASSERT_TRUE(doc);
    CXmlNode section;
    ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("//section[2]"), section));
    CXmlNode found;
    EXPECT_TRUE(doc->SelectSingleNode(section, QStringLiteral("item/@kind"), found));
    EXPECT_EQ(describe(*doc, found), QStringLiteral("kind:beam"));
    // The given node is only the starting point, not a boundary: the path may climb out of it to a
    // sibling.
    EXPECT_TRUE(doc->SelectSingleNode(section, QStringLiteral("../section[1]/item"), found));
    EXPECT_EQ(describe(*doc, found), QStringLiteral("item#1"));
    EXPECT_TRUE(doc->SelectSingleNode(section, QStringLiteral("."), found));
    // Handles obtained by separate queries compare equal when they stand for the same node.
    EXPECT_EQ(found, section);
    // A null start node fails even for ".", and does not fall back to the document.
    EXPECT_FALSE(doc->SelectSingleNode(CXmlNode(), QStringLiteral("."), found));
}

TEST(XmlFuncWrap, ReadsAndChangesNodes)
{
    const auto doc = F_XmlFuncWrap().CreateXmlDomIns(
        QStringLiteral("<root a=\"1 &amp; 2\"><b>x<![CDATA[<y>]]></b><!--c--></root>"));
    ASSERT_TRUE(doc);
    CXmlNode root;
    ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/root"), root));
    EXPECT_EQ(doc->GetAttribute(root, QStringLiteral("a")), QStringLiteral("1 & 2"));
    // QString compares null and empty as equal, so this does not tell an absent attribute from an
    // empty one.
    EXPECT_EQ(doc->GetAttribute(root, QStringLiteral("missing")), QString());
    // The text joins the character data of all descendants, CDATA included, and leaves the
    // comment's "c" out.
    EXPECT_EQ(doc->GetText(root), QStringLiteral("x<y>"));
    // Serialising keeps the CDATA section as such and escapes the ampersand again.
    EXPECT_EQ(doc->GetXml(root).toStdString(), "<root a=\"1 &amp; 2\"><b>x<![CDATA[<y>]]></b><!--c--></root>");

    // The vector starts with one stale entry: a size of 2 rather than 3 afterwards shows that the
    // call replaces the contents.
    std::vector<CXmlNode> children{CXmlNode()};
    EXPECT_EQ(doc->GetChildNodes(root, children), 2);
    ASSERT_EQ(children.size(), 2u);
    QString name;
    QString value;
    EXPECT_TRUE(doc->GetNodeName(children[1], name));
    EXPECT_EQ(name, QStringLiteral("#comment"));
    EXPECT_TRUE(doc->GetValue(children[1], value));
    EXPECT_EQ(value, QStringLiteral("c"));
    EXPECT_TRUE(doc->GetValue(children[0], value));
    EXPECT_EQ(value, QStringLiteral("x<y>"));
    EXPECT_EQ(doc->GetAttribute(children[1], QStringLiteral("a")), QString()); // no element

    CXmlNode document;
    ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/"), document));
    EXPECT_FALSE(doc->GetValue(document, value));
    EXPECT_FALSE(doc->GetNodeName(CXmlNode(), name));
    // The vector still holds two children here, so a null parent must clear it as well as return
    // 0.
    EXPECT_EQ(doc->GetChildNodes(CXmlNode(), children), 0);
    EXPECT_TRUE(children.empty());

    // New nodes join the document where the caller puts them.
    CXmlNode element = doc->CreateElement(QStringLiteral("型钢"));
    ASSERT_FALSE(element.isNull());
    // The value is 6"000. The XPath below can hold the double quote because it uses single quotes
    // around it, while GetXml has to write it as &quot;.
    doc->SetAttribute(element, QStringLiteral("len"), QStringLiteral("6\"000"));
    ASSERT_TRUE(element.AppendChild(doc->CreateTextNode(QStringLiteral("a<b"))));
    ASSERT_TRUE(root.AppendChild(element));
    CXmlNode found;
    EXPECT_TRUE(doc->SelectSingleNode(QStringLiteral("/root/型钢[@len='6\"000']"), found));
    // Appending puts the node itself into the tree, not a copy, so the handle made before stays
    // usable.
    EXPECT_EQ(found, element);
    EXPECT_EQ(doc->GetXml(element), QStringLiteral("<型钢 len=\"6&quot;000\">a&lt;b</型钢>"));

    // An XML name cannot start with a digit, contain a space or be empty. The answer is a null
    // node, as such an element could not be read back once written.
    EXPECT_TRUE(doc->CreateElement(QStringLiteral("1bad")).isNull());
    EXPECT_TRUE(doc->CreateElement(QStringLiteral("a b")).isNull());
    EXPECT_TRUE(doc->CreateElement(QString()).isNull());
    // The second document is kept in a variable so that it outlives the append, which must fail
    // because of the owner alone.
    const auto other = F_XmlFuncWrap().CreateXmlDomIns(QStringLiteral("<o/>"));
    EXPECT_FALSE(root.AppendChild(other->CreateElement(QStringLiteral("x")))); // another document's node
}

TEST(XmlFuncWrap, RefusesChildrenThatWouldBreakTheTree)
{
    const auto doc = F_XmlFuncWrap().CreateXmlDomIns(QStringLiteral("<root><b>x</b></root>"));
    ASSERT_TRUE(doc);
    CXmlNode root;
    CXmlNode b;
    CXmlNode text;
    CXmlNode document;
    ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/root"), root));
    ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/root/b"), b));
    ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/root/b/text()"), text));
    ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/"), document));

    EXPECT_FALSE(root.AppendChild(root));     // itself
    EXPECT_FALSE(b.AppendChild(root));        // its own ancestor
    EXPECT_FALSE(root.AppendChild(document)); // the document
    EXPECT_FALSE(text.AppendChild(doc->CreateElement(QStringLiteral("c")))); // a text holds no children
    // None of the refused calls may have changed the tree, not even in part. trimmed() allows for
    // a line feed around the root.
    EXPECT_EQ(doc->GetXml(document).trimmed(), QStringLiteral("<root><b>x</b></root>"));

    // Moving a node to another place of the tree stays allowed.
    EXPECT_TRUE(root.AppendChild(text));
    // The append takes the text out of b before adding it to root, so b is left empty and x comes
    // last.
    EXPECT_EQ(doc->GetXml(root), QStringLiteral("<root><b/>x</root>"));
}

TEST(XmlFuncWrap, LoadsFilesInTheirEncodingAndNothingElse)
{
    F_XmlFuncWrap wrap;
    const QString data = QDir::currentPath() + QStringLiteral("/data/xml/gb2312.xml");
    // The same file as a plain path, as a file URL and in the wrong case. For
    // /home/u/data/xml/gb2312.xml the third is /HOME/U/data/XML/GB2312.xml, so finding it needs a
    // lookup that ignores case in folders and file name.
    for (const QString& path : {data, QUrl::fromLocalFile(data).toString(), data.toUpper().replace(
                                                                                 QStringLiteral("/DATA/XML/GB2312.XML"),
                                                                                 QStringLiteral("/data/XML/GB2312.xml"))}) {
        const auto doc = wrap.CreateXmlDomIns2(path);
        ASSERT_TRUE(doc) << path.toStdString();
        CXmlNode plan;
        ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/plan"), plan));
        EXPECT_EQ(doc->GetAttribute(plan, QStringLiteral("name")), QStringLiteral("钢结构"));
        EXPECT_EQ(doc->GetText(plan), QStringLiteral("中文"));
    }
    // Network addresses, a missing file, a folder and an empty path all give an empty pointer; an
    // exception would fail the test.
    const QString refused[] = {
        QStringLiteral("http://127.0.0.1:9/plan.xml"),
        QStringLiteral("https://example.invalid/plan.xml"),
        QStringLiteral("ftp://127.0.0.1/plan.xml"),
        QDir::currentPath() + QStringLiteral("/data/xml/missing.xml"),
        QDir::currentPath() + QStringLiteral("/data/xml"),
        QString(),
    };
    for (const QString& path : refused)
        EXPECT_FALSE(wrap.CreateXmlDomIns2(path)) << path.toStdString();
}

TEST(XmlFuncWrap, ExternalEntitiesStayUnread)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("xml"));
    const QString secret = dir + QStringLiteral("/secret.txt");
    ASSERT_TRUE(testsupport::writeFile(secret, "TOP-SECRET"));
    const QString url = QUrl::fromLocalFile(secret).toString();
    // Both %1 marks take the same file URL, so s and p name one external file in the SYSTEM and
    // PUBLIC forms, while "in" carries its text within the document.
    const QString text = QStringLiteral("<!DOCTYPE r [<!ENTITY s SYSTEM \"%1\"><!ENTITY p PUBLIC \"-//x\" \"%1\">"
                                        "<!ENTITY in \"inner\">]><r>a&s;b&p;c&in;</r>")
                             .arg(url);
    F_XmlFuncWrap wrap;
    const QString file = dir + QStringLiteral("/doc.xml");
    ASSERT_TRUE(testsupport::writeFile(file, text.toUtf8()));
    // Loading from text and from a file must treat entities alike, so both results go through the
    // same checks.
    std::unique_ptr<IXmlDomIns> docs[] = {wrap.CreateXmlDomIns(text), wrap.CreateXmlDomIns2(file)};
    for (const auto& doc : docs) {
        if (!doc)
            continue; // refusing the document is as good as leaving the entities out
        CXmlNode root;
        ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/r"), root));
        // s and p expand to nothing and "in" to its own text: a, b, c, then inner.
        EXPECT_EQ(doc->GetText(root), QStringLiteral("abcinner"));
        CXmlNode document;
        ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/"), document));
        EXPECT_FALSE(doc->GetXml(document).contains(QStringLiteral("TOP-SECRET")));
    }

    // Entities that expand without bound are refused.
    QString bomb = QStringLiteral("<!DOCTYPE b [<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">");
    // Each entity names the one before it ten times, so a7 stands for 10^7 copies of a0 although
    // the text itself stays short.
    for (int i = 1; i < 8; ++i)
        bomb += QStringLiteral("<!ENTITY a%1 \"%2\">").arg(i).arg(QStringLiteral("&a%1;").arg(i - 1).repeated(10));
    bomb += QStringLiteral("]><b>&a7;</b>");
    EXPECT_FALSE(wrap.CreateXmlDomIns(bomb));
}

TEST(XmlFuncWrap, SavesInTheDeclaredEncoding)
{
    const QString dir = testsupport::makeTempDir(QStringLiteral("xml"));
    F_XmlFuncWrap wrap;
    const auto doc = wrap.CreateXmlDomIns2(QDir::currentPath() + QStringLiteral("/data/xml/gb2312.xml"));
    ASSERT_TRUE(doc);
    CXmlNode plan;
    ASSERT_TRUE(doc->SelectSingleNode(QStringLiteral("/plan"), plan));
    // The loaded file is changed before saving, so the new value has to be encoded on the way out.
    doc->SetAttribute(plan, QStringLiteral("owner"), QStringLiteral("张三"));
    const QString saved = dir + QStringLiteral("/saved.xml");
    doc->Save(saved);
    const QByteArray bytes = testsupport::readFile(saved);
    // In UTF-8 the two characters would take six other bytes, so finding these four proves the
    // encoding.
    EXPECT_TRUE(bytes.contains("\xd5\xc5\xc8\xfd")) << bytes.toStdString(); // 张三 in GB2312
    // Reading the file back shows that its declaration still matches its bytes.
    const auto reloaded = wrap.CreateXmlDomIns2(saved);
    ASSERT_TRUE(reloaded);
    CXmlNode again;
    ASSERT_TRUE(reloaded->SelectSingleNode(QStringLiteral("/plan[@owner='张三']/part"), again));
    EXPECT_EQ(reloaded->GetText(again), QStringLiteral("中文"));

    // Without a declaration the file is UTF-8; a folder that is missing leaves nothing behind.
    const auto plain = wrap.CreateXmlDomIns(QStringLiteral("<p>钢</p>"));
    plain->Save(dir + QStringLiteral("/plain.xml"));
    // The exact comparison also shows that no declaration is added and that one line feed follows
    // the root.
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/plain.xml")), QByteArray("<p>\xe9\x92\xa2</p>\n"));
    plain->Save(dir + QStringLiteral("/missing/plain.xml"));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/missing/plain.xml")));
}
