/*
 * Evaluates a formula while its variables are typed, and keeps the typed values in one map shared
 * by all calculators of the process. OnInitDialog fills the grid from that map and loads the
 * drawing. A changed cell then runs through CellChange to SetVarVal, which replaces the map and
 * shows the new result, after which the drawing is initialised again. accept stores the final
 * value for GetResult, and reject clears it.
 */
#include "ironcat/dialogs/DlgCalclator.h"

#include "corestone/UI/dialogs/OkCancelButtons.h"
#include "corestone/services/NumberToText.h"
#include "formwell/widgets/ParamGrid.h"
#include "formwell/widgets/TallysheetParamFill.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

constexpr QSize kDrawingSize(242, 279);

// Replaced whole on every change, so a reader holding the previous map keeps a whole one.
std::shared_ptr<const formu::ValueMap>& remembered()
{
    // Starts as an empty map, not a null pointer, so callers dereference it without a check.
    // Returning a reference lets them put another map in its place.
    static std::shared_ptr<const formu::ValueMap> values = std::make_shared<const formu::ValueMap>();
    return values;
}

} // namespace

// Builds the widgets only. The variable rows, the drawing and the first result come with
// OnInitDialog.
CDlgCalclator::CDlgCalclator(const QString& drawingPath, const QString& formula, QWidget* parent)
    : QDialog(parent)
    , m_grid(new UI::CParamGrid(this))
    , m_formula(QString(), formula, QString())
    , m_frame(new QFrame(this))
    , m_drawingPath(drawingPath)
    , m_formulaEdit(new QLineEdit(formula, this))
    , m_resultEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("计算器"));
    m_formulaEdit->setReadOnly(true);
    m_frame->setFixedSize(kDrawingSize);
    m_frame->setAutoFillBackground(true);
    QPalette black = m_frame->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_frame->setPalette(black);
    m_grid->setMinimumWidth(175);

    auto* formulaRow = new QHBoxLayout;
    formulaRow->addWidget(new QLabel(QStringLiteral("公式:"), this));
    formulaRow->addWidget(m_formulaEdit, 1);

    auto* content = new QHBoxLayout;
    content->addWidget(m_frame, 0, Qt::AlignTop);
    content->addWidget(m_grid, 1);

    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(new QLabel(QStringLiteral("结果:"), this));
    resultRow->addWidget(m_resultEdit, 1);

    auto* hint = new QLabel(QStringLiteral("快速输入提示：打开后直接按数字键输入，然后回车自动跳到格子的下一个。"
                                           "可以一直按回车直到对话框自动关闭。结果将自动填入。"),
                            this);
    hint->setWordWrap(true);

    QDialogButtonBox* buttons = UI::makeOkCancelButtons(this);
    m_okButton = UI::acceptButton(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formulaRow);
    layout->addLayout(content, 1);
    layout->addLayout(resultRow);
    layout->addWidget(hint);
    layout->addWidget(buttons);
}

CDlgCalclator::~CDlgCalclator()
{
    // The grid outlives this part of the dialog: it must not report to it any more.
    m_grid->InitMsgRecive(nullptr);
}

formu::ValueMap CDlgCalclator::RememberedValues()
{
    return *remembered();
}

// A calculator that is already open keeps the texts in its grid; only the shared map is emptied.
void CDlgCalclator::ResetRememberedValues()
{
    remembered() = std::make_shared<const formu::ValueMap>();
}

// Null while the frame has no child widget.
QWidget* CDlgCalclator::DrawingWindow() const
{
    return m_frame->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void CDlgCalclator::OnInitDialog()
{
    // exec calls this too, so a caller may run it beforehand without filling the grid or loading
    // the drawing twice.
    if (m_initialised)
        return;
    m_initialised = true;
    m_grid->InitInDialog(this, this);
    formu::CTallysheetParamFill fill(*m_grid);
    m_formula.FillGrid(&fill, *remembered());

    m_drawing.Create(m_frame, IDC_DRAWING, QRect(QPoint(0, 0), kDrawingSize));
    // An empty path would ask for a file: a calculator without a drawing shows an empty one.
    m_drawing.Load(m_drawingPath.isEmpty() ? QStringLiteral("/") : m_drawingPath);
    m_drawing.Init(this);
    ShowResult();
}

int CDlgCalclator::exec()
{
    // Before the dialog is shown, because showEvent picks the starting focus by the number of rows
    // in the grid.
    OnInitDialog();
    return QDialog::exec();
}

void CDlgCalclator::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Row 0 is not a variable, so a count above 1 means there is something to type. The selection
    // starts on the first value in column 2; without variables the button gets the focus and Enter
    // ends the dialog.
    if (m_grid->GetRowCount() > 1) {
        m_grid->setFocus();
        m_grid->SelectCell(1, 2);
    } else {
        m_okButton->setFocus();
    }
}

bool CDlgCalclator::Evaluate(double* value) const
{
    const formu::ValueMap& values = *remembered();
    // A variable nobody typed yet shows 0 in the grid; only a formula that still does not
    // parse then is one the evaluator rejects.
    formu::ValueMap shown = values;
    // emplace leaves a key that is already there alone. With a remembered as 3 and b not yet
    // typed, the map becomes a=3, b=0.
    for (int row = 1; row < m_grid->GetRowCount(); ++row)
        shown.emplace(m_grid->GetItemText(row, 1), QStringLiteral("0"));
    if (!m_formula.IsCalculable(shown)) {
        *value = 0.0;
        // The value is set to 0 here as well, so accept can pass m_value in directly and GetResult
        // still gives (false, 0).
        return false;
    }
    *value = m_formula.GetCalResult(values);
    return true;
}

void CDlgCalclator::ShowResult()
{
    double value = 0.0;
    m_resultEdit->setText(Evaluate(&value) ? do_fraction(value, 2) : QStringLiteral("公式错误"));
}

void CDlgCalclator::CellChange(UI::CTallysheetCtrl*, int row, int, int, int, const QString&)
{
    // Column 1 holds the variable's name and column 2 its value. The map has to be updated before
    // the drawing is initialised again, since GetVarVal answers from the map.
    SetVarVal(m_grid->GetItemText(row, 1), m_grid->GetItemText(row, 2));
    m_drawing.Init(this);
}

// The variables are fixed by the formula, so no row is added. The selection returns to the first
// value and the focus goes to the button, so the next Enter closes the dialog.
void CDlgCalclator::CreateNewRow()
{
    if (m_grid->GetRowCount() > 1)
        m_grid->SelectCell(1, 2);
    m_okButton->setFocus();
}

bool CDlgCalclator::IsVarExist(const QString& name) const
{
    // Knows only values that were remembered; a variable that merely stands in the grid does not
    // exist yet.
    return remembered()->count(name) > 0;
}

QString CDlgCalclator::GetVarVal(const QString& name) const
{
    const auto& values = *remembered();
    const auto found = values.find(name);
    return found != values.end() ? found->second : QString();
}

void CDlgCalclator::SetVarVal(const QString& name, const QString& value)
{
    // Brings the grid in line when the value did not come from a cell.
    m_grid->ReplaceVal(name, value);
    auto changed = std::make_shared<formu::ValueMap>(*remembered());
    (*changed)[name] = value;
    // Has to precede ShowResult, which evaluates with the shared map.
    remembered() = std::move(changed);
    ShowResult();
}

void CDlgCalclator::accept()
{
    // If the grid cannot end the current edit, the dialog stays open.
    if (!m_grid->EndValueEditing())
        return;
    // A rejected formula still closes the dialog, but m_ok is then false.
    m_ok = Evaluate(&m_value);
    QDialog::accept();
}

void CDlgCalclator::reject()
{
    m_ok = false;
    m_value = 0.0;
    QDialog::reject();
}
