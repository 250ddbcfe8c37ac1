/*
 * Runs the dialog that switches a quantity cell between direct typing and a formula. A caller sets
 * the starting state with StartDirect or StartFormula, exec fills the widgets, accept records the
 * chosen ids and values, and ApplyDecision sends them on. Choosing a group refills the formula
 * list, and the chosen formula refills the variables grid. Grid and drawing share the values held
 * in m_vars. Code that changes a combo box itself blocks its signals and does the follow-up work
 * in its own order.
 */
#include "formwell/widgets/DlgFormula.h"

#include "formwell/model/FormulaMng.h"
#include "formwell/model/MerovastSysDir.h"
#include "formwell/model/vlSingleton.h"
#include "formwell/widgets/FormuComboBox.h"
#include "formwell/widgets/ParamGrid.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "corestone/UI/dialogs/ResourceHandleGuard.h"
#include "include/IChangeFormu.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The template's drawing frame, 161 by 186 dialog units of its 9-point font.
constexpr QSize kDrawingSize(242, 279);
constexpr int kIndent = 15;

} // namespace

CDlgFormula::CDlgFormula(QWidget* parent)
    : QDialog(parent)
    , m_direct(new QRadioButton(QStringLiteral("在主界面格子中直接输入"), this))
    , m_useFormula(new QRadioButton(QStringLiteral("使用下面的公式"), this))
    , m_groups(new QComboBox(this))
    , m_formulas(new QComboBox(this))
    , m_frame(new QFrame(this))
{
    setWindowTitle(QStringLiteral("工程量计算公式格子属性"));
    m_graph.Init(this);

    m_groups->setMinimumWidth(155);
    m_formulas->setMinimumWidth(262);
    m_formulas->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_formulas->setMinimumContentsLength(24);
    m_frame->setFixedSize(kDrawingSize);
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setAutoFillBackground(true);
    QPalette black = m_frame->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_frame->setPalette(black);

    auto* lists = new QHBoxLayout;
    lists->addSpacing(kIndent);
    lists->addWidget(m_groups);
    lists->addWidget(m_formulas, 1);

    auto* content = new QHBoxLayout;
    content->addSpacing(kIndent);
    content->addWidget(m_frame, 0, Qt::AlignTop);
    content->setSpacing(3);
    content->addWidget(&m_vars.Grid(), 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QDialogButtonBox* buttons = UI::makeOkCancelButtons(this);
    m_ok = UI::acceptButton(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_direct);
    layout->addWidget(m_useFormula);
    layout->addLayout(lists);
    layout->addLayout(content, 1);
    layout->addWidget(line);
    layout->addWidget(buttons);

    // The combo boxes report index changes made by code too. The radio buttons use clicked, which
    // setChecked does not emit, so OnInitDialog can set them without running OnRadioClick.
    connect(m_groups, &QComboBox::currentIndexChanged, this, [this] { OnGroupChange(); });
    connect(m_formulas, &QComboBox::currentIndexChanged, this, [this] { OnFormulaChange(); });
    connect(m_direct, &QRadioButton::clicked, this, [this] { OnRadioClick(); });
    connect(m_useFormula, &QRadioButton::clicked, this, [this] { OnRadioClick(); });
}

// Members go before the QDialog base deletes its child widgets, so m_vars has already deleted the
// grid and it is not deleted twice.
CDlgFormula::~CDlgFormula() = default;

// The empty names make OnInitDialog leave both lists unselected. It reads this state on its first
// run only, so a later call does not move the widgets.
void CDlgFormula::StartDirect(int itemRow, int subRow)
{
    m_itemRow = itemRow;
    m_subRow = subRow;
    m_choice = Direct;
    m_wasFormula = false;
    m_groupName.clear();
    m_formulaEntry.clear();
    m_vars.InitVarVals({});
}

void CDlgFormula::StartFormula(int itemRow, int subRow, const QString& groupName, const QString& formulaEntry,
                               const formu::ValueMap& values)
{
    m_itemRow = itemRow;
    m_subRow = subRow;
    m_choice = UseFormula;
    m_wasFormula = true;
    m_groupName = groupName;
    m_formulaEntry = formulaEntry;
    m_vars.InitVarVals(values);
}

QWidget* CDlgFormula::DrawingWindow() const
{
    return m_frame->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

QString CDlgFormula::DrawingPath(const QString& groupName)
{
    // A project file can bring any group name: it may only name a file of the picture folder.
    if (groupName.isEmpty() || groupName == u".." || groupName.contains(u'/') || groupName.contains(u'\\'))
        return QString();
    return CMerovastSysDir::Singleton().GetPictureDir() + groupName + QStringLiteral(".pld");
}

void CDlgFormula::OnInitDialog()
{
    if (m_initialised)
        return;
    m_initialised = true;
    m_vars.Init(this, this);
    m_drawing.Create(m_frame, IDC_DRAWING, QRect(QPoint(0, 0), kDrawingSize));

    {
        const QSignalBlocker blockGroups(m_groups);
        m_groups->clear();
        formu::CFormuComboBox adapter(*m_groups);
        formu::CFormulaMng::Singleton().FillCbx(adapter);
        // A combo box selects its first entry by itself when filled from empty, so that selection
        // is taken back.
        m_groups->setCurrentIndex(-1);
    }
    m_direct->setChecked(m_choice == Direct);
    m_useFormula->setChecked(m_choice == UseFormula);

    if (!m_groupName.isEmpty()) {
        {
            const QSignalBlocker blockGroups(m_groups);
            m_groups->setCurrentIndex(formu::CFormuComboBox::FindExact(*m_groups, m_groupName));
        }
        // Called by hand because the signal was blocked. It selects the group's first formula,
        // which the next block replaces with the stored one, or with -1 when no entry matches. The
        // grid must then be filled again, and with -1 OK stays off until a formula is chosen.
        OnGroupChange();
        {
            const QSignalBlocker blockFormulas(m_formulas);
            m_formulas->setCurrentIndex(formu::CFormuComboBox::FindExact(*m_formulas, m_formulaEntry));
        }
        m_vars.RefreshGrid(SelectedFormula());
        LoadDrawing();
    }
    EnableControls();
}

int CDlgFormula::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDlgFormula::showEvent(QShowEvent* event)
{
    // Row 0 is the head row, so a count above 1 means there is a variable, whose value is in
    // column 2. The grid is disabled while direct typing is chosen.
    QDialog::showEvent(event);
    // The first value is typed at once when there is one.
    if (m_vars.Grid().GetRowCount() > 1 && m_vars.Grid().isEnabled()) {
        m_vars.Grid().setFocus();
        m_vars.Grid().SelectCell(1, 2);
    }
}

quintptr CDlgFormula::SelectedGroup() const
{
    return formu::CFormuComboBox::ItemData(*m_groups, m_groups->currentIndex());
}

quintptr CDlgFormula::SelectedFormula() const
{
    return formu::CFormuComboBox::ItemData(*m_formulas, m_formulas->currentIndex());
}

// SetCur must come before FillCbx2, which works on the current group. With the signals blocked,
// the grid is refreshed once at the end and not for each step of the refill. A group without
// formulas ends at index -1, which gives formula 0 and an empty grid.
void CDlgFormula::OnGroupChange()
{
    {
        const QSignalBlocker blockFormulas(m_formulas);
        m_formulas->clear();
        formu::CCurEntity::Singleton().SetCur(SelectedGroup());
        formu::CFormuComboBox adapter(*m_formulas);
        formu::CCurEntity::Singleton().FillCbx2(adapter);
        m_formulas->setCurrentIndex(m_formulas->count() > 0 ? 0 : -1);
    }
    m_vars.RefreshGrid(SelectedFormula());
    LoadDrawing();
    EnableControls();
}

void CDlgFormula::OnFormulaChange()
{
    m_vars.RefreshGrid(SelectedFormula());
    EnableControls();
}

void CDlgFormula::OnRadioClick()
{
    m_choice = m_useFormula->isChecked() ? UseFormula : Direct;
    EnableControls();
}

void CDlgFormula::LoadDrawing()
{
    const QString path = DrawingPath(m_groups->currentText());
    // A path that names no file shows an empty drawing; an empty one would ask for a file.
    m_drawing.Load(path.isEmpty() ? CMerovastSysDir::Singleton().GetPictureDir() : path);
    // The values are handed over after the load, so that the new drawing gets them.
    RefreshVarVal();
}

// Direct typing turns both lists and the grid off and OK on; a formula choice with the formula
// list at -1 turns them on and OK off.
void CDlgFormula::EnableControls()
{
    const bool formula = m_choice == UseFormula;
    m_groups->setEnabled(formula);
    m_formulas->setEnabled(formula);
    m_vars.EnableWindow(formula);
    // OK with no formula chosen would close and change nothing.
    m_ok->setEnabled(!formula || SelectedFormula() != 0);
}

void CDlgFormula::RefreshVarVal()
{
    // m_vars is declared before m_drawing and so destroyed after it, which keeps this pointer
    // valid for the drawing's whole life.
    m_drawing.Init(&m_vars);
}

void CDlgFormula::FocusOnOK()
{
    m_ok->setFocus();
}

void CDlgFormula::accept()
{
    // Returning early keeps the dialog open. The open editor is ended before SaveGridVal, so that
    // the text typed last is in the grid when its rows are read.
    if (m_choice == UseFormula) {
        if (SelectedFormula() == 0 || !m_vars.Grid().EndValueEditing())
            return;
        m_vars.SaveGridVal();
        m_chosenGroup = SelectedGroup();
        m_chosenFormula = m_chosenGroup ? SelectedFormula() : 0;
    }
    QDialog::accept();
}

void CDlgFormula::ApplyDecision()
{
    if (m_choice == UseFormula)
        m_vars.ChangeFormuToParam(m_itemRow, m_subRow, m_chosenGroup, m_chosenFormula);
    else if (m_wasFormula)
        singleton::GetChangeFormu()->ChangeFormuToDirect(m_itemRow, m_subRow);
}

namespace formu {
namespace {

// True means OK was pressed, even when a direct cell stayed direct and nothing was sent.
bool runFormulaDialog(CDlgFormula& dialog)
{
    const CResourceHandleGuard guard;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.ApplyDecision();
    return true;
}

} // namespace

bool CFormulaMng::ShowFormuEditDialog(int itemRow, int subRow)
{
    CDlgFormula dialog;
    dialog.StartDirect(itemRow, subRow);
    return runFormulaDialog(dialog);
}

bool CFormulaMng::ShowFormuEditDialog(int itemRow, int subRow, const QString& saveText, const ValueMap& values)
{
    // SetCur makes the saved text's group and formula current, so it must run before they are
    // read. The entry is built like the list's text: name A and expression L*B give A:L*B. Without
    // a group the name is empty, nothing is selected and OK starts disabled.
    SetCur(saveText);
    const CEntity* group = CCurEntity::Singleton().GetCur();
    const CFormu* formula = CCurFormu::Singleton().GetCur();
    CDlgFormula dialog;
    dialog.StartFormula(itemRow, subRow, group ? group->GetName() : QString(),
                        formula ? formula->GetName() + u':' + formula->GetExpression() : QString(), values);
    return runFormulaDialog(dialog);
}

} // namespace formu
