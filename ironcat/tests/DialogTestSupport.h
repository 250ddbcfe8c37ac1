#pragma once

#include "MatLibSupport.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "corestone/tests/ComboBoxTestSupport.h"
#include "plotpad/dialogs/DialogRunner.h"
#include "ironcat/dialogs/IroncatDlgUI.h"
#include "ironcat/library/MatLib.h"
#include "ironcat/model/Unit.h"
#include "ironcat/types/PricedCoefMaterial.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/msgbox/MessageBox.h"

#include <QDesktopServices>
#include <QUrl>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ironcattest {

// While alive, each dialog the library runs goes to the next step; a dialog without a
// step fails the test and is cancelled. A step must close its dialog.
class DialogScript {
public:
    DialogScript()
        : m_previous(plotpad::setDialogHook([this](QDialog& dialog) { Run(dialog); }))
    {
    }
    ~DialogScript()
    {
        plotpad::setDialogHook(std::move(m_previous));
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog steps left";
    }

    template <class Dialog>
    void then(std::function<void(Dialog&)> step)
    {
        m_steps.push_back([step](QDialog& dialog) {
            auto* typed = qobject_cast<Dialog*>(&dialog);
            if (!typed) {
                ADD_FAILURE() << "expected " << Dialog::staticMetaObject.className() << ", got "
                              << dialog.metaObject()->className();
                dialog.reject();
                return;
            }
            step(*typed);
        });
    }

    QStringList seen;

private:
    void Run(QDialog& dialog)
    {
        seen << QString::fromLatin1(dialog.metaObject()->className());
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.metaObject()->className();
            dialog.reject();
            return;
        }
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step(dialog);
    }

    std::deque<std::function<void(QDialog&)>> m_steps;
    plotpad::DialogHook m_previous;
};

// While alive, message boxes are answered from `answers` (the last repeats; OK without
// any) and recorded with their button and icon flags.
class ScriptedBoxes {
public:
    explicit ScriptedBoxes(QList<int> answers = {})
        : m_answers(std::move(answers))
    {
        m_previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            texts << request.text;
            types << request.type;
            if (m_answers.isEmpty())
                return int(platform::IDOK);
            const int answer = m_answers.first();
            if (m_answers.size() > 1)
                m_answers.removeFirst();
            return answer;
        });
    }
    ~ScriptedBoxes() { platform::setMessageBoxHandler(std::move(m_previous)); }

    QStringList texts;
    QList<unsigned> types;

private:
    QList<int> m_answers;
    platform::MessageBoxHandler m_previous;
};

// Clicks the 确定 of a dialog.
inline void pressOk(QDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    UI::acceptButton(buttons)->click();
}

// How the user ends typing into a box of a dialog.
enum class Finish { Return, OkButton };

// A text typed into a box and how the typing ends.
struct TypedText {
    QString text;
    Finish finish;
    std::string describe() const { return text.toStdString() + (finish == Finish::Return ? " Return" : " 确定"); }
};

// Units typed into a unit box, each ended both ways: "m" and "m2/m" begin other lines of the
// lists ("m2", "m2/m2"), "kg" is a line of its own; the unit table lacks "t" and "M2" (a line
// in another case).
inline std::vector<TypedText> typedUnits()
{
    std::vector<TypedText> typed;
    for (const char16_t* unit : {u"m", u"m2/m", u"kg", u"t", u"M2"}) {
        for (Finish finish : {Finish::Return, Finish::OkButton})
            typed.push_back({QString::fromUtf16(unit), finish});
    }
    return typed;
}

// Types `text` over what the box shows, then presses Return (and 确定 when Return left the
// dialog open) or clicks 确定.
inline void typeAndFinish(QDialog& dialog, QComboBox* box, const QString& text, Finish finish)
{
    combotest::typeOver(box, text);
    if (finish == Finish::Return)
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    if (dialog.isVisible())
        pressOk(dialog);
}

// The library's real dialogs, with a calculator that records its calls and answers.
class DialogsUI : public VL_MAT::CIroncatDlgUI {
public:
    DialogsUI() : m_previous(VL_MAT::SetIroncatUI(this)) {}
    ~DialogsUI() override { VL_MAT::SetIroncatUI(m_previous); }

    std::pair<bool, double> RunCalculator(const QString& drawingPath, const QString& formula) override
    {
        calculatorCalls.emplace_back(drawingPath, formula);
        return calculatorAnswer;
    }

    std::vector<std::pair<QString, QString>> calculatorCalls;
    std::pair<bool, double> calculatorAnswer {true, 0.0};

private:
    VL_MAT::IIroncatUI* m_previous;
};

// A saver that counts its calls and answers as told.
class CountingSaver : public IMatLibSaver {
public:
    explicit CountingSaver(bool succeeds = true) : succeeds(succeeds) {}
    bool Save(VL_MAT2::CMatLibBase*) override
    {
        ++calls;
        return succeeds;
    }
    bool succeeds;
    int calls = 0;
};

// A user material with its kinds (kind, unit) in use and its price unit; the units held as a
// library file's are, a text the unit table lacks too.
inline std::unique_ptr<CUnknownMaterial> material(const QString& name, const QString& symbol,
                                                  std::initializer_list<std::pair<int, QString>> kinds,
                                                  const QString& priceUnit = {})
{
    auto wrapper = std::make_unique<CUnknownMaterial>(name, symbol);
    auto* priced = dynamic_cast<CPricedCoefMaterial*>(wrapper->Impl());
    for (const auto& [kind, unit] : kinds) {
        priced->Material().UnitDefCoef().Defaults().Add(ICoefStorage::ToType(kind), 0.0);
        priced->Material().UnitDefCoef().SetUnit(kind, UNIT::CUnitFactory::GetObj().GetPtrStoredUnit(unit));
    }
    priced->SetPriceUnit(priceUnit);
    return wrapper;
}

inline CPricedCoefMaterial* pricedOf(VL_MAT::IStlMatShpType* type)
{
    auto* wrapper = dynamic_cast<CUnknownMaterial*>(type);
    return wrapper ? dynamic_cast<CPricedCoefMaterial*>(wrapper->Impl()) : nullptr;
}

// Receives the URLs the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QString& scheme) : m_scheme(scheme) { QDesktopServices::setUrlHandler(scheme, this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }

private:
    QString m_scheme;
};

} // namespace ironcattest
