/*
 * Evaluates XPath expressions over a Qt DOM tree and writes DOM nodes back as XML markup. A query
 * runs in three stages: the text is cut into tokens, the Parser builds an expression tree from
 * them by recursive descent, and the Evaluator walks that tree over a numbered copy of the
 * document's structure. The numbering, made afresh for a query, turns document order into integer
 * order, so node-sets are sorted lists of ints. A failure in any stage throws XPathError, which
 * selectFirstNode catches and turns into false. The serializer shares only the attribute order
 * with the queries.
 */
#include "corestone/services/XmlPath.h"

#include <QDomCDATASection>
#include <QDomDocumentType>
#include <QDomNamedNodeMap>
#include <QDomProcessingInstruction>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace xml {
namespace {

struct XPathError {
    QString message;
};

[[noreturn]] void fail(const QString& message)
{
    throw XPathError{message};
}

// ---- the document as XPath sees it ---------------------------------------------------------
// Nodes are numbered in document order (an element, its attributes, then its children), so a
// node-set is a sorted list of numbers.

enum class Kind { Root, Element, Attribute, Text, Comment, Instruction };

// Links are numbers, not pointers, because Tree::nodes grows while it is built and may move its
// elements. The subtree of node n is the unbroken range n to subtreeEnd: an element 1 with an
// attribute 2 and a text 3 has subtreeEnd 3, and a leaf has its own number.
struct TreeNode {
    QDomNode dom;
    Kind kind = Kind::Root;
    QString name;
    int parent = -1;
    int subtreeEnd = 0; // last number inside this node's subtree
    // An attribute has its element as parent but is listed only in `attributes`, so the child axis
    // does not meet it.
    std::vector<int> children;
    std::vector<int> attributes;
};

class Tree {
public:
    // Climbs from the context to the topmost node and numbers everything from there, so absolute
    // paths and the ancestor, following and preceding axes see the whole document. An attribute
    // starts the climb at its owner element.
    explicit Tree(const QDomNode& context)
    {
        QDomNode top = context;
        if (top.isAttr())
            top = top.toAttr().ownerElement().isNull() ? top : QDomNode(top.toAttr().ownerElement());
        while (!top.parentNode().isNull())
            top = top.parentNode();
        if (top.isDocument() || top.isDocumentFragment()) {
            add(top, Kind::Root, -1);
            walk(top, 0);
            nodes[0].subtreeEnd = static_cast<int>(nodes.size()) - 1;
        } else {
            // A node that was created but not yet placed in the document is its own top, so number
            // 0 is then no Root.
            addNode(top, -1);
        }
    }

    // A linear search by identity: QDomNode's == asks whether both refer to the same node, not
    // whether their content is equal. Nodes left out of the numbering, such as the XML
    // declaration, give -1.
    int find(const QDomNode& node) const
    {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].dom == node)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<TreeNode> nodes;

private:
    // Appends a node under the next free number. subtreeEnd starts as the node itself and is
    // widened by the caller once the children are in. Kinds that have no name in XPath keep an
    // empty one.
    int add(const QDomNode& dom, Kind kind, int parent)
    {
        TreeNode node;
        node.dom = dom;
        node.kind = kind;
        node.parent = parent;
        if (kind == Kind::Element || kind == Kind::Attribute || kind == Kind::Instruction)
            node.name = dom.nodeName();
        nodes.push_back(std::move(node));
        const int index = static_cast<int>(nodes.size()) - 1;
        nodes[index].subtreeEnd = index;
        return index;
    }

    void addNode(const QDomNode& child, int parent)
    {
        int index = -1;
        switch (child.nodeType()) {
        case QDomNode::ElementNode: {
            index = add(child, Kind::Element, parent);
            for (const QDomNode& attributeNode : orderedAttributes(child)) {
                // nodes[index] is looked up only after add() has returned, since add() may
                // reallocate the vector. Attributes are numbered before walk() adds the children,
                // which puts them between the element and its content.
                const int attribute = add(attributeNode, Kind::Attribute, index);
                nodes[index].attributes.push_back(attribute);
            }
            walk(child, index);
            break;
        }
        case QDomNode::TextNode:
        case QDomNode::CDATASectionNode:
            index = add(child, Kind::Text, parent);
            break;
        case QDomNode::CommentNode:
            index = add(child, Kind::Comment, parent);
            break;
        case QDomNode::ProcessingInstructionNode:
            // The XML declaration is no node in XPath; index stays -1 and nothing is recorded.
            if (child.nodeName() != QLatin1StringView("xml"))
                index = add(child, Kind::Instruction, parent);
            break;
        case QDomNode::EntityReferenceNode:
            walk(child, parent); // its expansion stands in its place
            return;
        default:
            return;
        }
        if (index < 0)
            return;
        if (parent >= 0)
            nodes[parent].children.push_back(index);
        // The whole subtree has been added by now, so the newest number is the last one inside it.
        nodes[index].subtreeEnd = static_cast<int>(nodes.size()) - 1;
    }

    void walk(const QDomNode& dom, int parent)
    {
        for (QDomNode child = dom.firstChild(); !child.isNull(); child = child.nextSibling())
            addNode(child, parent);
    }
};

// ---- tokens ------------------------------------------------------------------------------

enum class Tok {
    End, Slash, DoubleSlash, LBracket, RBracket, LParen, RParen, At, Comma, Pipe, Dot, DotDot,
    ColonColon, Star, Eq, Neq, Lt, Le, Gt, Ge, Plus, Minus, Literal, Number, Name
};

struct Token {
    Tok type = Tok::End;
    QString text;
    double number = 0;
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// A hyphen or dot may stand inside a name, so "a-b" is one name while "a - b" is a subtraction.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c.category() == QChar::Mark_NonSpacing;
}

// Cuts the expression into tokens without regard to their role: '*' is Star and "div" a Name
// whether they act as operator or name test, and the parser decides. The order of the branches
// matters: ".." is tried before a number such as ".5", and that before a lone '.'.
std::vector<Token> tokenize(const QString& text)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto push = [&](Tok type, qsizetype length) {
        tokens.push_back({type, text.mid(i, length), 0});
        i += length;
    };
    while (i < n) {
        const QChar c = text[i];
        // At the end of the text this is a null character, which equals none of the second
        // characters looked for.
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'/') {
            next == u'/' ? push(Tok::DoubleSlash, 2) : push(Tok::Slash, 1);
        } else if (c == u'.' && next == u'.') {
            push(Tok::DotDot, 2);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            const qsizetype start = i;
            while (i < n && text[i].isDigit())
                ++i;
            if (i < n && text[i] == u'.') {
                ++i;
                while (i < n && text[i].isDigit())
                    ++i;
            }
            tokens.push_back({Tok::Number, text.mid(start, i - start), text.mid(start, i - start).toDouble()});
        } else if (c == u'.') {
            push(Tok::Dot, 1);
        } else if (c == u'"' || c == u'\'') {
            // The literal runs to the next quote of the same sort, so a text with an apostrophe
            // goes in double quotes; there is no escape for the quote itself.
            const qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                fail(QStringLiteral("unterminated text at %1").arg(i));
            tokens.push_back({Tok::Literal, text.mid(i + 1, end - i - 1), 0});
            i = end + 1;
        } else if (c == u':' && next == u':') {
            push(Tok::ColonColon, 2);
        } else if (c == u'!' && next == u'=') {
            push(Tok::Neq, 2);
        } else if (c == u'<') {
            next == u'=' ? push(Tok::Le, 2) : push(Tok::Lt, 1);
        } else if (c == u'>') {
            next == u'=' ? push(Tok::Ge, 2) : push(Tok::Gt, 1);
        } else if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < n && isNameChar(text[i]))
                ++i;
            // A prefixed name ("x:item", "x:*"), but not an axis ("child::").
            if (i + 1 < n && text[i] == u':' && text[i + 1] != u':') {
                // "x:*" and "x:item" each become one Name token, and parseStep tells them apart by
                // the ending ":*". In "child::item" the second colon prevents this, so the name
                // ends at "child" and ColonColon follows.
                if (text[i + 1] == u'*') {
                    i += 2;
                } else if (isNameStart(text[i + 1])) {
                    ++i;
                    while (i < n && isNameChar(text[i]))
                        ++i;
                }
            }
            tokens.push_back({Tok::Name, text.mid(start, i - start), 0});
        } else {
            static const struct {
                char16_t c;
                Tok type;
            } singles[] = {{u'[', Tok::LBracket}, {u']', Tok::RBracket}, {u'(', Tok::LParen}, {u')', Tok::RParen},
                           {u'@', Tok::At},       {u',', Tok::Comma},    {u'|', Tok::Pipe},   {u'*', Tok::Star},
                           {u'=', Tok::Eq},       {u'+', Tok::Plus},     {u'-', Tok::Minus}};
            const auto found = std::find_if(std::begin(singles), std::end(singles), [&](const auto& s) { return s.c == c; });
            if (found == std::end(singles))
                fail(QStringLiteral("unexpected '%1' at %2").arg(c).arg(i));
            push(found->type, 1);
        }
    }
    // peek() and take() stay on this last token once the input is used up, so the parser may look
    // ahead without counting.
    tokens.push_back(Token{});
    return tokens;
}

// ---- expressions -------------------------------------------------------------------------

enum class Axis {
    Child, Descendant, DescendantOrSelf, Self, Parent, Ancestor, AncestorOrSelf, FollowingSibling,
    PrecedingSibling, Following, Preceding, Attribute
};

// PrefixAny is a test like "x:*". Name compares the whole name as written, prefix included,
// without looking up namespaces.
enum class Test { Name, AnyName, PrefixAny, AnyNode, Text, Comment, Instruction };

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// The defaults matter: "." and "//" set only the axis and rely on AnyNode as the test.
struct Step {
    Axis axis = Axis::Child;
    Test test = Test::AnyNode;
    QString name;
    std::vector<ExprPtr> predicates;
};

// One node of the parsed expression; `type` says which fields count. Binary and Union have two
// args, Negate one, and a Function as many as were written. A Path uses the fields from `filter`
// on.
struct Expr {
    enum Type { Literal, Number, Function, Binary, Negate, Union, Path } type;
    QString text; // literal, function name, operator
    double number = 0;
    std::vector<ExprPtr> args;
    // Path: an optional filter expression (with its predicates) or the root or the context node, then steps.
    ExprPtr filter;
    std::vector<ExprPtr> filterPredicates;
    bool absolute = false;
    std::vector<Step> steps;
};

ExprPtr makeExpr(Expr::Type type)
{
    auto expr = std::make_unique<Expr>();
    expr->type = type;
    return expr;
}

// Recursive descent with one method per precedence level, from parseExpr ("or", the weakest) down
// to parseUnary and parsePath. A level parses its operands with the next stronger one and loops
// over its own operators, which groups them to the left: "8 - 3 - 2" becomes (8 - 3) - 2 = 3. An
// object serves for one parse, since m_pos only moves forward.
class Parser {
public:
    explicit Parser(const QString& text)
        : m_tokens(tokenize(text))
    {
    }

    // Tokens left after a full expression are an error, so "a b" fails at "b" instead of being
    // read as "a".
    ExprPtr parseAll()
    {
        ExprPtr expr = parseExpr();
        if (peek().type != Tok::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(peek().text));
        return expr;
    }

private:
    const Token& peek(int ahead = 0) const
    {
        const std::size_t index = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[index];
    }
    Token take() { return m_tokens[std::min(m_pos++, m_tokens.size() - 1)]; }
    void expect(Tok type, const char* what)
    {
        if (peek().type != type)
            fail(QStringLiteral("expected %1 before \"%2\"").arg(QLatin1StringView(what), peek().text));
        ++m_pos;
    }
    // Operator names are asked for only after a complete operand, so elements may bear them: in
    // "or or or" the middle word is the operator and the outer two are element names.
    bool isOperatorName(const char* name) const
    {
        return peek().type == Tok::Name && peek().text == QLatin1StringView(name);
    }

    // Bounds the parser's recursion. Parentheses, function arguments and predicates pass through
    // parseExpr and a minus sign through parseUnary, and an open one of these holds a level; the
    // whole expression takes the first of the 200. The destructor gives the level back, so nesting
    // counts, not length.
    struct DepthGuard {
        explicit DepthGuard(int& depth)
            : depth(depth)
        {
            if (++depth > 200)
                fail(QStringLiteral("expression nested too deeply"));
        }
        ~DepthGuard() { --depth; }
        int& depth;
    };

    ExprPtr binary(const QString& op, ExprPtr left, ExprPtr right)
    {
        ExprPtr expr = makeExpr(Expr::Binary);
        expr->text = op;
        expr->args.push_back(std::move(left));
        expr->args.push_back(std::move(right));
        return expr;
    }

    ExprPtr parseExpr()
    {
        DepthGuard guard(m_depth);
        ExprPtr left = parseAnd();
        while (isOperatorName("or")) {
            take();
            left = binary(QStringLiteral("or"), std::move(left), parseAnd());
        }
        return left;
    }

    ExprPtr parseAnd()
    {
        ExprPtr left = parseEquality();
        while (isOperatorName("and")) {
            take();
            left = binary(QStringLiteral("and"), std::move(left), parseEquality());
        }
        return left;
    }

    // A chain compares the earlier result: "3 = 3 = 1" is (3 = 3) = 1, that is true = 1, which
    // compareAtoms answers as booleans with true.
    ExprPtr parseEquality()
    {
        ExprPtr left = parseRelational();
        while (peek().type == Tok::Eq || peek().type == Tok::Neq) {
            const QString op = take().text;
            left = binary(op, std::move(left), parseRelational());
        }
        return left;
    }

    ExprPtr parseRelational()
    {
        ExprPtr left = parseAdditive();
        while (peek().type == Tok::Lt || peek().type == Tok::Le || peek().type == Tok::Gt || peek().type == Tok::Ge) {
            const QString op = take().text;
            left = binary(op, std::move(left), parseAdditive());
        }
        return left;
    }

    ExprPtr parseAdditive()
    {
        ExprPtr left = parseMultiplicative();
        while (peek().type == Tok::Plus || peek().type == Tok::Minus) {
            const QString op = take().text;
            left = binary(op, std::move(left), parseMultiplicative());
        }
        return left;
    }

    ExprPtr parseMultiplicative()
    {
        ExprPtr left = parseUnary();
        // After an operand, '*' and the names div and mod are operators.
        while (peek().type == Tok::Star || isOperatorName("div") || isOperatorName("mod")) {
            const QString op = take().text;
            left = binary(op, std::move(left), parseUnary());
        }
        return left;
    }

    // A minus covers the whole union to its right: "-a|b" negates the number of (a|b). Signs may
    // repeat, "--2" giving 2, and each holds a depth level because it recurses.
    ExprPtr parseUnary()
    {
        if (peek().type == Tok::Minus) {
            take();
            DepthGuard guard(m_depth);
            ExprPtr expr = makeExpr(Expr::Negate);
            expr->args.push_back(parseUnary());
            return expr;
        }
        ExprPtr left = parsePath();
        while (peek().type == Tok::Pipe) {
            take();
            ExprPtr expr = makeExpr(Expr::Union);
            expr->args.push_back(std::move(left));
            expr->args.push_back(parsePath());
            left = std::move(expr);
        }
        return left;
    }

    static bool isNodeType(const QString& name)
    {
        return name == QLatin1StringView("node") || name == QLatin1StringView("text")
            || name == QLatin1StringView("comment") || name == QLatin1StringView("processing-instruction");
    }

    // Reads a location path, or a primary expression that may go on as a path. A name before '('
    // is a function call unless it is a node type, so "count(a)" starts a filter and "text()" is a
    // step.
    ExprPtr parsePath()
    {
        const Token& t = peek();
        const bool startsFilter = t.type == Tok::LParen || t.type == Tok::Literal || t.type == Tok::Number
            || (t.type == Tok::Name && peek(1).type == Tok::LParen && !isNodeType(t.text));
        ExprPtr path = makeExpr(Expr::Path);
        if (startsFilter) {
            path->filter = parsePrimary();
            while (peek().type == Tok::LBracket)
                path->filterPredicates.push_back(parsePredicate());
            // Without steps or predicates the primary expression is returned bare. Left inside a
            // Path, the number 2 would fail when evaluated, because a path takes node-sets only.
            if (peek().type != Tok::Slash && peek().type != Tok::DoubleSlash) {
                if (path->filterPredicates.empty())
                    return std::move(path->filter);
                return path;
            }
            parseRelativePath(*path, false);
            return path;
        }
        if (t.type == Tok::Slash) {
            take();
            path->absolute = true;
            // "/" alone is a whole path and selects the top node; steps are read only when one can
            // begin here.
            if (startsStep())
                parseRelativePath(*path, true);
            return path;
        }
        if (t.type == Tok::DoubleSlash) {
            path->absolute = true;
            parseRelativePath(*path, false);
            return path;
        }
        parseRelativePath(*path, true);
        return path;
    }

    bool startsStep() const
    {
        const Tok type = peek().type;
        return type == Tok::Name || type == Tok::Star || type == Tok::At || type == Tok::Dot || type == Tok::DotDot;
    }

    // Steps, each led by '/' or '//' unless `firstWithoutSlash`.
    void parseRelativePath(Expr& path, bool firstWithoutSlash)
    {
        bool first = firstWithoutSlash;
        while (true) {
            if (!first) {
                if (peek().type == Tok::DoubleSlash) {
                    take();
                    // "//" is short for /descendant-or-self::node()/. So "//b[1]" gives the first
                    // b child of each node in the document, not the first b of all; "(//b)[1]"
                    // gives that.
                    Step any;
                    any.axis = Axis::DescendantOrSelf;
                    path.steps.push_back(std::move(any));
                } else if (peek().type == Tok::Slash) {
                    take();
                } else {
                    return;
                }
            }
            first = false;
            path.steps.push_back(parseStep());
        }
    }

    // Reads one step as axis, test and predicates. "." and ".." are complete in themselves and
    // return at once, so "..[1]" is refused later, when the '[' is found left over.
    Step parseStep()
    {
        Step step;
        if (peek().type == Tok::Dot) {
            take();
            step.axis = Axis::Self;
            return step;
        }
        if (peek().type == Tok::DotDot) {
            take();
            step.axis = Axis::Parent;
            return step;
        }
        if (peek().type == Tok::At) {
            take();
            // Only the axis is set; the test is read below, so "@id" and "@*" need no code of
            // their own.
            step.axis = Axis::Attribute;
        } else if (peek().type == Tok::Name && peek(1).type == Tok::ColonColon) {
            static const struct {
                const char* name;
                Axis axis;
            } axes[] = {{"child", Axis::Child},
                        {"descendant", Axis::Descendant},
                        {"descendant-or-self", Axis::DescendantOrSelf},
                        {"self", Axis::Self},
                        {"parent", Axis::Parent},
                        {"ancestor", Axis::Ancestor},
                        {"ancestor-or-self", Axis::AncestorOrSelf},
                        {"following-sibling", Axis::FollowingSibling},
                        {"preceding-sibling", Axis::PrecedingSibling},
                        {"following", Axis::Following},
                        {"preceding", Axis::Preceding},
                        {"attribute", Axis::Attribute}};
            const QString name = take().text;
            take();
            const auto found =
                std::find_if(std::begin(axes), std::end(axes), [&](const auto& a) { return name == QLatin1StringView(a.name); });
            if (found == std::end(axes))
                fail(QStringLiteral("unknown axis \"%1\"").arg(name));
            step.axis = found->axis;
        }
        if (peek().type == Tok::Star) {
            take();
            step.test = Test::AnyName;
        } else if (peek().type == Tok::Name) {
            const QString name = take().text;
            // Without '(' a node type is an ordinary name, so "text" selects elements called text.
            if (peek().type == Tok::LParen && isNodeType(name)) {
                take();
                // An optional literal names the target; without one step.name stays empty and
                // matches any instruction.
                if (name == QLatin1StringView("processing-instruction") && peek().type == Tok::Literal)
                    step.name = take().text;
                expect(Tok::RParen, "')'");
                step.test = name == QLatin1StringView("node")      ? Test::AnyNode
                    : name == QLatin1StringView("text")            ? Test::Text
                    : name == QLatin1StringView("comment")         ? Test::Comment
                                                                   : Test::Instruction;
            } else if (name.endsWith(QLatin1StringView(":*"))) {
                step.test = Test::PrefixAny;
                // Cuts only the '*', so "x:*" leaves "x:"; the kept colon stops the prefix test
                // from matching "xy:item".
                step.name = name.chopped(1);
            } else {
                step.test = Test::Name;
                step.name = name;
            }
        } else {
            fail(QStringLiteral("expected a step before \"%1\"").arg(peek().text));
        }
        while (peek().type == Tok::LBracket)
            step.predicates.push_back(parsePredicate());
        return step;
    }

    ExprPtr parsePredicate()
    {
        expect(Tok::LBracket, "'['");
        ExprPtr expr = parseExpr();
        expect(Tok::RBracket, "']'");
        return expr;
    }

    ExprPtr parsePrimary()
    {
        const Token t = take();
        switch (t.type) {
        case Tok::LParen: {
            ExprPtr expr = parseExpr();
            expect(Tok::RParen, "')'");
            return expr;
        }
        case Tok::Literal: {
            ExprPtr expr = makeExpr(Expr::Literal);
            expr->text = t.text;
            return expr;
        }
        case Tok::Number: {
            ExprPtr expr = makeExpr(Expr::Number);
            expr->number = t.number;
            return expr;
        }
        case Tok::Name: {
            // Neither the name nor the number of arguments is checked here, but in
            // Evaluator::function. An unknown function in a predicate thus goes unnoticed when
            // there is no node to test.
            ExprPtr expr = makeExpr(Expr::Function);
            expr->text = t.text;
            expect(Tok::LParen, "'('");
            if (peek().type != Tok::RParen) {
                expr->args.push_back(parseExpr());
                while (peek().type == Tok::Comma) {
                    take();
                    expr->args.push_back(parseExpr());
                }
            }
            expect(Tok::RParen, "')'");
            return expr;
        }
        default:
            fail(QStringLiteral("unexpected \"%1\"").arg(t.text));
        }
    }

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

// ---- evaluation ------------------------------------------------------------------------

struct Value {
    enum Type { NodeSet, String, Number, Boolean } type = NodeSet;
    std::vector<int> nodes; // sorted, in document order
    QString string;
    double number = 0;
    bool boolean = false;

    static Value ofNodes(std::vector<int> nodes)
    {
        Value v;
        v.nodes = std::move(nodes);
        return v;
    }
    static Value ofString(QString s)
    {
        Value v;
        v.type = String;
        v.string = std::move(s);
        return v;
    }
    static Value ofNumber(double n)
    {
        Value v;
        v.type = Number;
        v.number = n;
        return v;
    }
    static Value ofBoolean(bool b)
    {
        Value v;
        v.type = Boolean;
        v.boolean = b;
        return v;
    }
};

double textToNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && trimmed[i] == u'-')
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < trimmed.size(); ++i) {
        if (trimmed[i] >= u'0' && trimmed[i] <= u'9')
            digits = true;
        else if (trimmed[i] == u'.' && !point)
            point = true;
        else
            return std::numeric_limits<double>::quiet_NaN();
    }
    return digits ? trimmed.toDouble() : std::numeric_limits<double>::quiet_NaN();
}

QString numberToText(double n)
{
    if (std::isnan(n))
        return QStringLiteral("NaN");
    if (std::isinf(n))
        return n > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole numbers are written without a point, 3 as "3", and minus zero as "0". The limit keeps
    // the cast within qint64.
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(static_cast<qint64>(n));
    // For example 2.5 is first "2.500000000000000", then "2.5" once the zeros are cut.
    QString text = QString::number(n, 'f', 15);
    while (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// Computes a parsed expression against a Tree. It keeps only a reference, so the tree must outlive
// it. evaluate() picks by expression type; applyPredicates() calls it again with a new Context for
// each node it tests.
class Evaluator {
public:
    explicit Evaluator(const Tree& tree)
        : m_tree(tree)
    {
    }

    // `position` counts from 1 and `size` is the number of nodes being filtered; position() and
    // last() return them.
    struct Context {
        int node;
        std::size_t position;
        std::size_t size;
    };

    // For the root or an element, joins the texts in its subtree in document order. The flat run
    // up to subtreeEnd needs no recursion and passes over attributes, comments and instructions:
    // an element holding "b" and a child element with "c" gives "bc".
    QString stringOf(int index) const
    {
        const TreeNode& node = m_tree.nodes[index];
        if (node.kind != Kind::Root && node.kind != Kind::Element)
            return node.dom.nodeValue();
        QString text;
        for (int i = index + 1; i <= node.subtreeEnd; ++i) {
            if (m_tree.nodes[i].kind == Kind::Text)
                text += m_tree.nodes[i].dom.nodeValue();
        }
        return text;
    }

    QString toString(const Value& v) const
    {
        switch (v.type) {
        case Value::NodeSet:
            // front() is the first node in document order because the list is sorted; the other
            // nodes are ignored.
            return v.nodes.empty() ? QString() : stringOf(v.nodes.front());
        case Value::String:
            return v.string;
        case Value::Number:
            return numberToText(v.number);
        case Value::Boolean:
            return v.boolean ? QStringLiteral("true") : QStringLiteral("false");
        }
        return {};
    }

    double toNumber(const Value& v) const
    {
        switch (v.type) {
        case Value::Number:
            return v.number;
        case Value::Boolean:
            return v.boolean ? 1 : 0;
        default:
            // Strings and node-sets both go by their text, so an empty node-set is NaN and not 0.
            return textToNumber(toString(v));
        }
    }

    // A string is true when it is not empty, so "false" and "0" are true; a node-set is true when
    // it has a node, whatever the node's text.
    static bool toBoolean(const Value& v)
    {
        switch (v.type) {
        case Value::NodeSet:
            return !v.nodes.empty();
        case Value::String:
            return !v.string.isEmpty();
        case Value::Number:
            return v.number != 0 && !std::isnan(v.number);
        case Value::Boolean:
            return v.boolean;
        }
        return false;
    }

    Value evaluate(const Expr& expr, const Context& context) const
    {
        switch (expr.type) {
        case Expr::Literal:
            return Value::ofString(expr.text);
        case Expr::Number:
            return Value::ofNumber(expr.number);
        case Expr::Negate:
            return Value::ofNumber(-toNumber(evaluate(*expr.args[0], context)));
        case Expr::Union: {
            const Value a = evaluate(*expr.args[0], context);
            const Value b = evaluate(*expr.args[1], context);
            if (a.type != Value::NodeSet || b.type != Value::NodeSet)
                fail(QStringLiteral("'|' joins node-sets only"));
            std::vector<int> nodes;
            // set_union needs both lists sorted and gives a sorted one without duplicates, which
            // keeps the rule for Value::nodes.
            std::set_union(a.nodes.begin(), a.nodes.end(), b.nodes.begin(), b.nodes.end(), std::back_inserter(nodes));
            return Value::ofNodes(std::move(nodes));
        }
        case Expr::Binary:
            return binary(expr, context);
        case Expr::Function:
            return function(expr, context);
        case Expr::Path:
            return path(expr, context);
        }
        return {};
    }

private:
    Value binary(const Expr& expr, const Context& context) const
    {
        const QString& op = expr.text;
        // "or" and "and" evaluate the right side only when the left has not settled the result, so
        // a failure on the right may go unseen.
        if (op == QLatin1StringView("or"))
            return Value::ofBoolean(toBoolean(evaluate(*expr.args[0], context)) || toBoolean(evaluate(*expr.args[1], context)));
        if (op == QLatin1StringView("and"))
            return Value::ofBoolean(toBoolean(evaluate(*expr.args[0], context)) && toBoolean(evaluate(*expr.args[1], context)));
        const Value a = evaluate(*expr.args[0], context);
        const Value b = evaluate(*expr.args[1], context);
        if (op == QLatin1StringView("+"))
            return Value::ofNumber(toNumber(a) + toNumber(b));
        if (op == QLatin1StringView("-"))
            return Value::ofNumber(toNumber(a) - toNumber(b));
        if (op == QLatin1StringView("*"))
            return Value::ofNumber(toNumber(a) * toNumber(b));
        // Floating-point division: 1 div 0 is Infinity and 0 div 0 is NaN, not an error.
        if (op == QLatin1StringView("div"))
            return Value::ofNumber(toNumber(a) / toNumber(b));
        // fmod takes the sign of the left operand: 5 mod -2 is 1, and -5 mod 2 is -1.
        if (op == QLatin1StringView("mod"))
            return Value::ofNumber(std::fmod(toNumber(a), toNumber(b)));
        return Value::ofBoolean(compare(op, a, b));
    }

    // With NaN on either side only "!=" is true, so text that is no number fails the other
    // comparisons.
    static bool compareNumbers(const QString& op, double x, double y)
    {
        if (op == QLatin1StringView("="))
            return x == y;
        if (op == QLatin1StringView("!="))
            return x != y;
        if (op == QLatin1StringView("<"))
            return x < y;
        if (op == QLatin1StringView("<="))
            return x <= y;
        if (op == QLatin1StringView(">"))
            return x > y;
        return x >= y;
    }

    static bool isEquality(const QString& op) { return op == QLatin1StringView("=") || op == QLatin1StringView("!="); }

    // Compares two values that are not node-sets.
    bool compareAtoms(const QString& op, const Value& a, const Value& b) const
    {
        // Order is a matter of numbers even between two strings: '10' > '9' is true.
        if (!isEquality(op))
            return compareNumbers(op, toNumber(a), toNumber(b));
        bool equal;
        // The types rank boolean, number, string. '1.0' = 1 is true as numbers, '1.0' = '1' is
        // false as strings, and 'x' = true() is true because 'x' is not empty.
        if (a.type == Value::Boolean || b.type == Value::Boolean)
            equal = toBoolean(a) == toBoolean(b);
        else if (a.type == Value::Number || b.type == Value::Number)
            equal = toNumber(a) == toNumber(b);
        else
            equal = toString(a) == toString(b);
        return op == QLatin1StringView("=") ? equal : !equal;
    }

    // Splits node-sets into the texts of their nodes and tries pairs until one holds. Against a
    // string or number an empty set therefore makes both "=" and "!=" false, and a set with the
    // texts "x" and "y" makes both true against 'x'; not(a = 'x') asks that no node matches.
    bool compare(const QString& op, const Value& a, const Value& b) const
    {
        if (a.type != Value::NodeSet && b.type != Value::NodeSet)
            return compareAtoms(op, a, b);
        // Against a boolean the set counts as a whole, by whether it has nodes: a missing
        // attribute satisfies "@a = false()".
        if (a.type == Value::Boolean || b.type == Value::Boolean)
            return compareAtoms(op, Value::ofBoolean(toBoolean(a)), Value::ofBoolean(toBoolean(b)));
        // A node-set compares true when any of its nodes does.
        auto atoms = [&](const Value& v) {
            std::vector<Value> list;
            if (v.type != Value::NodeSet) {
                list.push_back(v);
                return list;
            }
            for (int node : v.nodes)
                list.push_back(Value::ofString(stringOf(node)));
            return list;
        };
        const std::vector<Value> left = atoms(a);
        const std::vector<Value> right = atoms(b);
        for (const Value& x : left) {
            for (const Value& y : right) {
                Value xs = x;
                Value ys = y;
                // A node's text compares as a number against a number.
                if (a.type == Value::NodeSet && b.type == Value::Number)
                    xs = Value::ofNumber(textToNumber(x.string));
                if (b.type == Value::NodeSet && a.type == Value::Number)
                    ys = Value::ofNumber(textToNumber(y.string));
                // x stays on the left and y on the right, so "<" and ">" keep their direction
                // whichever side the node-set is on.
                if (compareAtoms(op, xs, ys))
                    return true;
            }
        }
        return false;
    }

    // Must run before expr.args is indexed by a function's branch, as those accesses are
    // unchecked.
    void needArgs(const Expr& expr, std::size_t least, std::size_t most) const
    {
        if (expr.args.size() < least || expr.args.size() > most)
            fail(QStringLiteral("wrong number of arguments to %1()").arg(expr.text));
    }

    // The node-set argument `i`, or the context node when there is none.
    std::vector<int> nodeArg(const Expr& expr, std::size_t i, const Context& context) const
    {
        if (expr.args.size() <= i)
            return {context.node};
        Value v = evaluate(*expr.args[i], context);
        if (v.type != Value::NodeSet)
            fail(QStringLiteral("%1() needs a node-set").arg(expr.text));
        return v.nodes;
    }

    QString stringArg(const Expr& expr, std::size_t i, const Context& context) const
    {
        if (expr.args.size() <= i)
            return stringOf(context.node);
        return toString(evaluate(*expr.args[i], context));
    }

    Value function(const Expr& expr, const Context& context) const
    {
        const QString& name = expr.text;
        auto is = [&](const char* n) { return name == QLatin1StringView(n); };
        auto arg = [&](std::size_t i) { return evaluate(*expr.args[i], context); };
        if (is("last")) {
            needArgs(expr, 0, 0);
            return Value::ofNumber(static_cast<double>(context.size));
        }
        if (is("position")) {
            needArgs(expr, 0, 0);
            return Value::ofNumber(static_cast<double>(context.position));
        }
        if (is("count")) {
            needArgs(expr, 1, 1);
            return Value::ofNumber(static_cast<double>(nodeArg(expr, 0, context).size()));
        }
        if (is("name") || is("local-name")) {
            needArgs(expr, 0, 1);
            const std::vector<int> nodes = nodeArg(expr, 0, context);
            QString text = nodes.empty() ? QString() : m_tree.nodes[nodes.front()].name;
            // Without a colon indexOf gives -1 and mid(0) keeps the whole name; "x:item" gives
            // "item".
            if (is("local-name"))
                text = text.mid(text.indexOf(u':') + 1);
            return Value::ofString(text);
        }
        if (is("string")) {
            needArgs(expr, 0, 1);
            return Value::ofString(expr.args.empty() ? stringOf(context.node) : toString(arg(0)));
        }
        if (is("concat")) {
            needArgs(expr, 2, std::numeric_limits<std::size_t>::max());
            QString text;
            for (std::size_t i = 0; i < expr.args.size(); ++i)
                text += toString(arg(i));
            return Value::ofString(text);
        }
        if (is("starts-with") || is("contains") || is("substring-before") || is("substring-after")) {
            needArgs(expr, 2, 2);
            const QString a = toString(arg(0));
            const QString b = toString(arg(1));
            if (is("starts-with"))
                return Value::ofBoolean(a.startsWith(b));
            if (is("contains"))
                return Value::ofBoolean(a.contains(b));
            const qsizetype at = a.indexOf(b);
            if (at < 0)
                return Value::ofString(QString());
            return Value::ofString(is("substring-before") ? a.left(at) : a.mid(at + b.size()));
        }
        if (is("substring")) {
            needArgs(expr, 2, 3);
            const QString text = toString(arg(0));
            // Positions count from 1 and `end` lies just past the last one kept:
            // substring('12345', 2, 3) has start 2 and end 5 and gives "234". A start of 0 with
            // length 3 ends at 3 and gives "12". NaN fails the comparisons, so the result is
            // empty.
            const double start = std::round(toNumber(arg(1)));
            const double end = expr.args.size() == 3 ? start + std::round(toNumber(arg(2)))
                                                     : std::numeric_limits<double>::infinity();
            QString result;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const double position = static_cast<double>(i + 1);
                if (position >= start && position < end)
                    result += text[i];
            }
            return Value::ofString(result);
        }
        if (is("string-length")) {
            needArgs(expr, 0, 1);
            return Value::ofNumber(static_cast<double>(stringArg(expr, 0, context).size()));
        }
        if (is("normalize-space")) {
            needArgs(expr, 0, 1);
            return Value::ofString(stringArg(expr, 0, context).simplified());
        }
        if (is("translate")) {
            needArgs(expr, 3, 3);
            const QString text = toString(arg(0));
            const QString from = toString(arg(1));
            const QString to = toString(arg(2));
            QString result;
            for (const QChar c : text) {
                // translate('bar', 'abc', 'AB') gives "BAr": b and a have partners, and r is not
                // listed and stays. A listed character without a partner, here c, is dropped. For
                // a character listed twice the first place counts.
                const qsizetype at = from.indexOf(c);
                if (at < 0)
                    result += c;
                else if (at < to.size())
                    result += to[at];
            }
            return Value::ofString(result);
        }
        if (is("not")) {
            needArgs(expr, 1, 1);
            return Value::ofBoolean(!toBoolean(arg(0)));
        }
        if (is("boolean")) {
            needArgs(expr, 1, 1);
            return Value::ofBoolean(toBoolean(arg(0)));
        }
        if (is("true") || is("false")) {
            needArgs(expr, 0, 0);
            return Value::ofBoolean(is("true"));
        }
        if (is("number")) {
            needArgs(expr, 0, 1);
            return Value::ofNumber(expr.args.empty() ? textToNumber(stringOf(context.node)) : toNumber(arg(0)));
        }
        if (is("sum")) {
            needArgs(expr, 1, 1);
            double sum = 0;
            // An empty set sums to 0, and one text that is no number turns the sum into NaN.
            for (int node : nodeArg(expr, 0, context))
                sum += textToNumber(stringOf(node));
            return Value::ofNumber(sum);
        }
        if (is("floor") || is("ceiling") || is("round")) {
            needArgs(expr, 1, 1);
            const double n = toNumber(arg(0));
            // round goes up at the half: 2.5 gives 3 and -2.5 gives -2.
            return Value::ofNumber(is("floor") ? std::floor(n) : is("ceiling") ? std::ceil(n) : std::floor(n + 0.5));
        }
        fail(QStringLiteral("unknown function %1()").arg(name));
    }

    static bool isReverse(Axis axis)
    {
        return axis == Axis::Parent || axis == Axis::Ancestor || axis == Axis::AncestorOrSelf
            || axis == Axis::PrecedingSibling || axis == Axis::Preceding;
    }

    // The nodes of an axis in the axis' own order (reverse axes nearest first).
    std::vector<int> axisNodes(int index, Axis axis) const
    {
        const auto& nodes = m_tree.nodes;
        const TreeNode& node = nodes[index];
        std::vector<int> result;
        auto descendants = [&] {
            // The range up to subtreeEnd is the whole subtree; attributes lie in it but are not
            // descendants.
            for (int i = index + 1; i <= node.subtreeEnd; ++i) {
                if (nodes[i].kind != Kind::Attribute)
                    result.push_back(i);
            }
        };
        switch (axis) {
        case Axis::Child:
            return node.children;
        case Axis::Attribute:
            return node.attributes;
        case Axis::Self:
            return {index};
        case Axis::Descendant:
            descendants();
            break;
        case Axis::DescendantOrSelf:
            result.push_back(index);
            descendants();
            break;
        case Axis::Parent:
            if (node.parent >= 0)
                result.push_back(node.parent);
            break;
        case Axis::AncestorOrSelf:
            result.push_back(index);
            [[fallthrough]];
        case Axis::Ancestor:
            for (int p = node.parent; p >= 0; p = nodes[p].parent)
                result.push_back(p);
            break;
        case Axis::FollowingSibling:
        case Axis::PrecedingSibling: {
            // An attribute is missing from its parent's `children`, so the search below would not
            // find it; in XPath it has no siblings either.
            if (node.kind == Kind::Attribute || node.parent < 0)
                break;
            const std::vector<int>& siblings = nodes[node.parent].children;
            // The reverse iterator made from `at` starts one before it: with siblings 4, 7, 9 and
            // index 9 the preceding ones come out as 7, 4.
            const auto at = std::find(siblings.begin(), siblings.end(), index);
            if (axis == Axis::FollowingSibling)
                result.assign(at + 1, siblings.end());
            else
                result.assign(std::make_reverse_iterator(at), siblings.rend());
            break;
        }
        case Axis::Following: {
            // After the node's subtree; an attribute's following nodes start with its element's children.
            const int from = node.kind == Kind::Attribute ? index + 1 : node.subtreeEnd + 1;
            for (int i = from; i < static_cast<int>(nodes.size()); ++i) {
                if (nodes[i].kind != Kind::Attribute)
                    result.push_back(i);
            }
            break;
        }
        case Axis::Preceding: {
            // Ancestors have smaller numbers too but do not count as preceding, so they are marked
            // first and left out. Counting down gives the nearest node first.
            std::vector<bool> ancestor(nodes.size(), false);
            for (int p = node.parent; p >= 0; p = nodes[p].parent)
                ancestor[p] = true;
            for (int i = index - 1; i >= 0; --i) {
                if (nodes[i].kind != Kind::Attribute && !ancestor[i])
                    result.push_back(i);
            }
            break;
        }
        }
        return result;
    }

    bool matches(int index, const Step& step) const
    {
        const TreeNode& node = m_tree.nodes[index];
        // On the attribute axis names and '*' mean attributes, on the other axes elements;
        // "self::id" therefore does not match an attribute named id.
        const Kind principal = step.axis == Axis::Attribute ? Kind::Attribute : Kind::Element;
        switch (step.test) {
        case Test::AnyNode:
            return true;
        case Test::AnyName:
            return node.kind == principal;
        case Test::Name:
            return node.kind == principal && node.name == step.name;
        case Test::PrefixAny:
            return node.kind == principal && node.name.startsWith(step.name);
        case Test::Text:
            return node.kind == Kind::Text;
        case Test::Comment:
            return node.kind == Kind::Comment;
        case Test::Instruction:
            return node.kind == Kind::Instruction && (step.name.isEmpty() || node.name == step.name);
        }
        return false;
    }

    // Keeps the nodes for which each predicate holds, positions counted in `nodes`' order.
    std::vector<int> applyPredicates(std::vector<int> nodes, const std::vector<ExprPtr>& predicates) const
    {
        // A predicate works on what the one before it left, with new positions: in "item[@on][2]"
        // the 2 counts only items that have the attribute.
        for (const ExprPtr& predicate : predicates) {
            std::vector<int> kept;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                const Value v = evaluate(*predicate, Context{nodes[i], i + 1, nodes.size()});
                // A number is a position and not a truth value: "[2]" keeps the second node and
                // "[2.5]" none, while "[position() > 1]" gives a boolean and keeps all after the
                // first.
                const bool keep = v.type == Value::Number ? v.number == static_cast<double>(i + 1) : toBoolean(v);
                if (keep)
                    kept.push_back(nodes[i]);
            }
            nodes = std::move(kept);
        }
        return nodes;
    }

    // Takes a set of start nodes through the steps, the result of one step being the start of the
    // next. A path without steps, such as "/" or "(a)[1]", returns the start set itself.
    Value path(const Expr& expr, const Context& context) const
    {
        std::vector<int> current;
        if (expr.filter) {
            Value start = evaluate(*expr.filter, context);
            if (start.type != Value::NodeSet)
                fail(QStringLiteral("a path or predicate needs a node-set"));
            current = applyPredicates(std::move(start.nodes), expr.filterPredicates);
        } else {
            current = {expr.absolute ? 0 : context.node};
        }
        for (const Step& step : expr.steps) {
            std::vector<int> next;
            for (int node : current) {
                std::vector<int> candidates;
                // Positions follow the axis' order within one start node, so "ancestor::*[1]" is
                // the nearest ancestor although the result is sorted afterwards.
                for (int i : axisNodes(node, step.axis)) {
                    if (matches(i, step))
                        candidates.push_back(i);
                }
                const std::vector<int> kept = applyPredicates(std::move(candidates), step.predicates);
                next.insert(next.end(), kept.begin(), kept.end());
            }
            // Two start nodes may reach the same node, as siblings 4 and 6 do with "..", giving 2,
            // 2; reverse axes also deliver descending numbers. Sorting and dropping repeats
            // restores the order that set_union and front() need.
            std::sort(next.begin(), next.end());
            next.erase(std::unique(next.begin(), next.end()), next.end());
            current = std::move(next);
        }
        return Value::ofNodes(std::move(current));
    }

    const Tree& m_tree;
};

} // namespace

// Parses first, so a syntax error costs no walk over the document. The tree is numbered anew at
// each call, so the query sees the DOM as it is now. True with a null `found` means that the
// expression was good but selected nothing; false means that it failed, with the reason in `error`
// if the caller gave one.
bool selectFirstNode(const QDomNode& context, const QString& expression, QDomNode& found, QString* error)
{
    found = QDomNode();
    if (context.isNull()) {
        if (error)
            *error = QStringLiteral("no context node");
        return false;
    }
    try {
        const ExprPtr expr = Parser(expression).parseAll();
        const Tree tree(context);
        const int start = tree.find(context);
        if (start < 0)
            fail(QStringLiteral("the context node is not part of the document"));
        const Evaluator evaluator(tree);
        const Value result = evaluator.evaluate(*expr, Evaluator::Context{start, 1, 1});
        // A number, string or boolean, as from "count(a)", is refused because there is no node to
        // give back.
        if (result.type != Value::NodeSet)
            fail(QStringLiteral("the expression gives no node-set"));
        if (!result.nodes.empty())
            found = tree.nodes[result.nodes.front()].dom;
        return true;
    } catch (const XPathError& e) {
        if (error)
            *error = e.message;
        return false;
    }
}

// The counterpart of Evaluator::stringOf on the DOM itself, usable without building a Tree.
// Comments and instructions below the node are skipped, but such a node asked for directly gives
// its own value. A null node gives an empty string.
QString stringValue(const QDomNode& node)
{
    if (!node.isDocument() && !node.isElement() && !node.isDocumentFragment() && !node.isEntityReference())
        return node.nodeValue();
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText()) // CDATA sections are texts too
            text += child.nodeValue();
        else if (child.isElement() || child.isEntityReference())
            text += stringValue(child);
    }
    return text;
}

// The attribute map promises no order, so the attributes are sorted by their place in the source.
// Tree numbers them in this order and write() puts them out in it, so saving keeps the order they
// were read in.
std::vector<QDomNode> orderedAttributes(const QDomNode& element)
{
    const QDomNamedNodeMap map = element.attributes();
    std::vector<QDomNode> attributes;
    attributes.reserve(static_cast<std::size_t>(map.count()));
    for (int i = 0; i < map.count(); ++i)
        attributes.push_back(map.item(i));
    // Parsed attributes know where they stood; made ones (line -1) follow.
    auto key = [](const QDomNode& a) {
        const int line = a.lineNumber();
        // false sorts before true. Attributes without a position tie on line and column, so the
        // name decides, which keeps the output the same from run to run.
        return std::make_tuple(line < 0, line, a.columnNumber(), a.nodeName());
    };
    std::sort(attributes.begin(), attributes.end(), [&](const QDomNode& a, const QDomNode& b) { return key(a) < key(b); });
    return attributes;
}

namespace {

// Goes through the text once, so the '&' of an inserted entity is not escaped again. '>' is
// replaced so that "]]>" cannot arise in text. A carriage return must be a character reference,
// because a parser turns a bare one into a line feed; tabs and line feeds in attributes would
// likewise be read as spaces.
QString escaped(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1StringView("&amp;");
            break;
        case u'<':
            out += QLatin1StringView("&lt;");
            break;
        case u'>':
            out += QLatin1StringView("&gt;");
            break;
        case u'\r':
            out += QLatin1StringView("&#13;");
            break;
        case u'"':
            out += attribute ? QLatin1StringView("&quot;") : QLatin1StringView("\"");
            break;
        case u'\t':
            out += attribute ? QLatin1StringView("&#9;") : QLatin1StringView("\t");
            break;
        case u'\n':
            out += attribute ? QLatin1StringView("&#10;") : QLatin1StringView("\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Appends to one shared string throughout the recursion, instead of joining the children's strings
// at every level. Kinds without a case, a null node among them, add nothing.
void write(QString& out, const QDomNode& node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QString name = node.nodeName();
        out += u'<' + name;
        for (const QDomNode& attribute : orderedAttributes(node)) {
            out += u' ';
            write(out, attribute);
        }
        // An element without children takes the short form, even if it was read as a start and an
        // end tag.
        if (!node.hasChildNodes()) {
            out += QLatin1StringView("/>");
            return;
        }
        out += u'>';
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            write(out, child);
        out += QLatin1StringView("</") + name + u'>';
        return;
    }
    case QDomNode::AttributeNode:
        out += node.nodeName() + QLatin1StringView("=\"") + escaped(node.nodeValue(), true) + u'"';
        return;
    case QDomNode::TextNode:
        out += escaped(node.nodeValue(), false);
        return;
    case QDomNode::CDATASectionNode:
        // "]]>" cannot stand inside a section: it is split over two.
        out += QLatin1StringView("<![CDATA[")
            + QString(node.nodeValue()).replace(QLatin1StringView("]]>"), QLatin1StringView("]]]]><![CDATA[>"))
            + QLatin1StringView("]]>");
        return;
    case QDomNode::CommentNode:
        out += QLatin1StringView("<!--") + node.nodeValue() + QLatin1StringView("-->");
        return;
    case QDomNode::ProcessingInstructionNode: {
        // The XML declaration comes through here too, as the instruction "xml".
        const QString data = node.toProcessingInstruction().data();
        out += QLatin1StringView("<?") + node.nodeName() + (data.isEmpty() ? QString() : u' ' + data)
            + QLatin1StringView("?>");
        return;
    }
    case QDomNode::EntityReferenceNode:
        // Writes the reference and not its expansion, so entities defined in the document type
        // stay references.
        out += u'&' + node.nodeName() + u';';
        return;
    case QDomNode::DocumentTypeNode: {
        const QDomDocumentType type = node.toDocumentType();
        out += QLatin1StringView("<!DOCTYPE ") + type.name();
        if (!type.publicId().isEmpty())
            out += QLatin1StringView(" PUBLIC \"") + type.publicId() + QLatin1StringView("\" \"") + type.systemId() + u'"';
        else if (!type.systemId().isEmpty())
            out += QLatin1StringView(" SYSTEM \"") + type.systemId() + u'"';
        if (!type.internalSubset().trimmed().isEmpty())
            out += QLatin1StringView(" [") + type.internalSubset() + u']';
        out += u'>';
        return;
    }
    case QDomNode::DocumentNode:
        // Puts top-level nodes on lines of their own; inside elements no space is added, since it
        // would become part of the text.
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            write(out, child);
            out += u'\n';
        }
        return;
    case QDomNode::DocumentFragmentNode:
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            write(out, child);
        return;
    default:
        return;
    }
}

} // namespace

QString markup(const QDomNode& node)
{
    QString out;
    write(out, node);
    return out;
}

} // namespace xml
