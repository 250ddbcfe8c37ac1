#pragma once

#include "ledgerbook/LedgerbookExport.h"

#include <QString>
#include <map>
#include <memory>

class CFormuItem;

namespace VL_RESULT {

class CFormulate;
using FormulatePtr = std::shared_ptr<const CFormulate>;

// A quantity, count or supplementary value as typed. Formulas never change once built:
// an edit builds a new one and swaps the shared pointer, so an item and an undo command
// can hold the same formula.
class LEDGERBOOK_EXPORT CFormulate {
public:
    virtual ~CFormulate();
    virtual std::unique_ptr<CFormulate> Clone() const = 0;
    virtual double GetValue() const = 0;
    // Three decimals, trailing zeros and a trailing point dropped.
    QString GetValueText() const;
    virtual QString GetText() const = 0;
    virtual QString GetShowText() const { return GetText(); }
    // What the factory rebuilds an equal formula from.
    virtual QString GetSaveText() const { return GetText(); }
    virtual bool EditByDialog(int itemRow, int subRow) const;
    virtual bool IsDirectEdit() const { return true; }
    virtual bool IsEmpty() const { return false; }
    virtual bool IsInvalid() const { return false; }
    // A new formula when the component's parameter values change this one, else null.
    virtual FormulatePtr Rebind(const CFormuItem& variables) const;

protected:
    CFormulate() = default;
    CFormulate(const CFormulate&) = default;
};

class LEDGERBOOK_EXPORT CFormulateEmpty final : public CFormulate {
public:
    std::unique_ptr<CFormulate> Clone() const override;
    double GetValue() const override { return 0.0; }
    QString GetText() const override { return {}; }
    bool IsEmpty() const override { return true; }
};

// A number typed on its own. The typed text is kept for storing, so the project keeps the
// full precision; cells show the value with three decimals.
class LEDGERBOOK_EXPORT CFormulateValue final : public CFormulate {
public:
    explicit CFormulateValue(const QString& typed);
    std::unique_ptr<CFormulate> Clone() const override;
    double GetValue() const override { return m_value; }
    QString GetText() const override { return m_shown; }
    QString GetSaveText() const override { return m_typed; }

private:
    QString m_typed;
    double m_value;
    // Made once: sheets show a count on every line of its item.
    QString m_shown;
};

// A text that is no valid expression: worth 0, shown with a "?" until it is edited or
// the component's parameters make sense of it.
class LEDGERBOOK_EXPORT CFormulateInvalid final : public CFormulate {
public:
    explicit CFormulateInvalid(const QString& text) : m_text(text) {}
    std::unique_ptr<CFormulate> Clone() const override;
    double GetValue() const override { return 0.0; }
    QString GetText() const override { return m_text + u'?'; }
    bool IsInvalid() const override { return true; }
    FormulatePtr Rebind(const CFormuItem& variables) const override;
    const QString& GetRawText() const { return m_text; }

private:
    QString m_text;
};

class LEDGERBOOK_EXPORT CFormulateExpress final : public CFormulate {
public:
    // The expression must be valid; its value is fixed when the formula is made.
    explicit CFormulateExpress(const QString& expression);
    std::unique_ptr<CFormulate> Clone() const override;
    double GetValue() const override { return m_value; }
    QString GetText() const override { return m_expression; }
    bool IsEmpty() const override { return m_expression.isEmpty(); }

private:
    QString m_expression;
    double m_value;
};

// A formula of the common-formula library with its parameter values; the name is the
// library's save text of the formula.
class LEDGERBOOK_EXPORT CFormulateParam final : public CFormulate {
public:
    using Params = std::map<QString, QString>;

    CFormulateParam() = default;
    CFormulateParam(const QString& name, const Params& params) : m_name(name), m_params(params) {}
    // From the group and formula chosen in the formula dialog (the library's objects as the
    // dialog's item data, 0 when none) and the values typed for its parameters.
    static std::shared_ptr<CFormulateParam> FromLibrary(quintptr group, quintptr formula, const Params& params);

    std::unique_ptr<CFormulate> Clone() const override;
    double GetValue() const override;
    QString GetText() const override;
    QString GetSaveText() const override;
    bool EditByDialog(int itemRow, int subRow) const override;
    bool IsDirectEdit() const override { return false; }
    bool IsEmpty() const override { return m_name.isEmpty(); }
    const QString& GetName() const { return m_name; }
    const Params& GetParams() const { return m_params; }

private:
    QString m_name;
    Params m_params;
};

// An expression over component parameters: the text as typed and the text with the
// parameters' values put in, which is what is evaluated.
class LEDGERBOOK_EXPORT CFormuVarString final : public CFormulate {
public:
    CFormuVarString(const QString& text, const QString& substituted);
    std::unique_ptr<CFormulate> Clone() const override;
    double GetValue() const override { return m_value; }
    QString GetText() const override { return m_text; }
    QString GetShowText() const override { return m_substituted; }
    QString GetSaveText() const override;
    bool IsEmpty() const override { return m_text.isEmpty(); }
    FormulatePtr Rebind(const CFormuItem& variables) const override;
    const QString& GetSubstituted() const { return m_substituted; }

private:
    QString m_text;
    QString m_substituted;
    double m_value;
};

// Turns typed and stored texts into formulas.
class LEDGERBOOK_EXPORT CFormulateFcty {
public:
    static CFormulateFcty& Singleton();
    // The one empty formula that everything without a formula shares.
    static const FormulatePtr& Empty();

    FormulatePtr Create(const QString& text) const;
    // As Create; an invalid text is tried again with the component's parameter values put in.
    FormulatePtr CreateWithVariables(const QString& text, const CFormuItem& variables) const;

    // The typed text made evaluable: ".5" is "0.5", full-width brackets are ASCII ones, and
    // a number directly followed by a letter is multiplied by it ("2L" is "2*L").
    static QString Normalise(const QString& text);
    // The text without its "[...]" comments.
    static QString RemoveComments(const QString& text);
    static bool IsValidExpression(const QString& text);
    static double Evaluate(const QString& text);

    // While one is open, Create gives equal texts one shared formula, so reading a project
    // parses each distinct saved text once. Formulas never change, so items may share them.
    class LEDGERBOOK_EXPORT CShareScope {
    public:
        CShareScope();
        ~CShareScope();
        CShareScope(const CShareScope&) = delete;
        CShareScope& operator=(const CShareScope&) = delete;
    };

private:
    CFormulateFcty();
    ~CFormulateFcty();
    FormulatePtr Parse(const QString& text) const;

    struct SharedTexts;
    std::unique_ptr<SharedTexts> m_shared;
};

} // namespace VL_RESULT
