/*
 * Manages the types of a library and the specifications of the selected type in two lists. Each
 * confirmed change goes straight into the library object, and saving only hands that object to the
 * saver, so closing without saving undoes nothing. Selecting a type passes its name to the shared
 * CLibEditSelection, which then fills the specification list and runs the specification edits.
 * Types and specifications are looked up by the text in column 1 of their lists, so the rows must
 * follow the library after every change.
 */
#include "ironcat/dialogs/DlgIroncat.h"

#include "corestone/UI/list/ListCtrlEx2.h"
#include "plotpad/dialogs/DialogRunner.h"
#include "ironcat/dialogs/DlgCalcType.h"
#include "ironcat/dialogs/LibEditSelection.h"
#include "ironcat/dialogs/QtDlgControls.h"
#include "ironcat/library/MatLib.h"
#include "ironcat/library/MatLibFiles.h"
#include "ironcat/types/UnknownMaterial.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/NumberText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace VL_MAT {

// The six equal shares are rounded down and the first column takes the remainder. A client width
// of 600 gives 580 to share out: 83 for each share and 580 - 498 = 82 for the first column. The
// shares not used here leave room for value columns.
void InitSpecListColumns(UI::CListCtrl* list)
{
    const int width = CQtSpecList(list).GetClientWidth() - 20;
    const int other = (width - 80) / 6;
    list->InsertColumn(0, u"代号"_s, UI::LVCFMT_CENTER, width - 6 * other);
    list->InsertColumn(1, u"规格"_s, UI::LVCFMT_CENTER, other);
}

// With a client width of 260 the columns get 86 and 173 - 18 = 155, which leaves 19 free at the
// right.
void InitTypeListColumns(UI::CListCtrl* list)
{
    const int width = CQtSpecList(list).GetClientWidth();
    list->InsertColumn(0, u"代号"_s, UI::LVCFMT_CENTER, width / 3);
    list->InsertColumn(1, u"名称"_s, UI::LVCFMT_CENTER, 2 * width / 3 - 18);
}

} // namespace VL_MAT

namespace {

QPushButton* commandButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // The editor has no 确定: Enter must not end it past the question about saving.
    button->setAutoDefault(false);
    return button;
}

// Single selection matters: the handlers act on the one row that GetCurSel returns.
UI::CListCtrlEx2* listControl(QSize size, QWidget* parent)
{
    auto* list = new UI::CListCtrlEx2(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFixedSize(size);
    return list;
}

} // namespace

CDlgIroncat::CDlgIroncat(CStlMatTypeLib* library, IMatLibSaver* saver, QWidget* parent)
    : QDialog(parent), m_library(library), m_saver(saver)
{
    setWindowTitle(u"人材机计算类型管理"_s);
    m_typeList = listControl(QSize(260, 330), this);
    m_specList = listControl(QSize(600, 330), this);
    m_addType = commandButton(u"增加类型..."_s, this);
    m_editType = commandButton(u"编辑类型..."_s, this);
    m_deleteType = commandButton(u"删除类型    "_s, this);
    m_addSpec = commandButton(u"增加规格..."_s, this);
    m_editSpec = commandButton(u"编辑规格..."_s, this);
    m_deleteSpec = commandButton(u"删除规格    "_s, this);
    m_openFolder = commandButton(u"打开 MyData 目录... "_s, this);
    m_save = commandButton(u"保存类型库"_s, this);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(u"类型列表："_s, this), 0, 0);
    lists->addWidget(m_typeList, 1, 0);
    lists->addWidget(new QLabel(u"规格列表："_s, this), 0, 1);
    lists->addWidget(m_specList, 1, 1);
    auto* typeButtons = new QHBoxLayout;
    typeButtons->addWidget(m_addType);
    typeButtons->addWidget(m_editType);
    typeButtons->addWidget(m_deleteType);
    lists->addLayout(typeButtons, 2, 0);
    auto* specButtons = new QHBoxLayout;
    specButtons->addStretch();
    specButtons->addWidget(m_addSpec);
    specButtons->addWidget(m_editSpec);
    specButtons->addWidget(m_deleteSpec);
    lists->addLayout(specButtons, 2, 1);

    auto* note = new QGroupBox(u"说明："_s, this);
    auto* noteText = new QLabel(
        u"在本对话框中可以增加系统中没有的类型或规格。用户类型库文件为 ssMatUser.ssM，该文件放在 MyData 目录下，请注意备份。"_s,
        note);
    noteText->setWordWrap(true);
    auto* noteLayout = new QHBoxLayout(note);
    noteLayout->addWidget(noteText, 1);
    noteLayout->addWidget(m_openFolder);
    noteLayout->addWidget(m_save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(note);

    connect(m_typeList, &QTreeWidget::itemSelectionChanged, this, &CDlgIroncat::OnTypeSelected);
    connect(m_specList, &QTreeWidget::itemSelectionChanged, this, &CDlgIroncat::UpdateButtons);
    connect(m_specList, &QTreeWidget::itemDoubleClicked, this, &CDlgIroncat::OnEditSpec);
    connect(m_addType, &QPushButton::clicked, this, &CDlgIroncat::OnAddType);
    connect(m_editType, &QPushButton::clicked, this, &CDlgIroncat::OnEditType);
    connect(m_deleteType, &QPushButton::clicked, this, &CDlgIroncat::OnDeleteType);
    connect(m_addSpec, &QPushButton::clicked, this, &CDlgIroncat::OnAddSpec);
    connect(m_editSpec, &QPushButton::clicked, this, &CDlgIroncat::OnEditSpec);
    connect(m_deleteSpec, &QPushButton::clicked, this, &CDlgIroncat::OnDeleteSpec);
    connect(m_save, &QPushButton::clicked, this, &CDlgIroncat::OnSave);
    connect(m_openFolder, &QPushButton::clicked, this, &CDlgIroncat::OnOpenFolder);

    // The selection is shared through Get(), so it is reset and given this library, with no type
    // yet, before the lists are filled and their signals start to use it.
    CLibEditSelection::Reset();
    CLibEditSelection::Get().Select(m_library, QString());
    VL_MAT::InitSpecListColumns(m_specList);
    m_typeList->Init();
    m_specList->Init();
    VL_MAT::InitTypeListColumns(m_typeList);
    std::vector<QString> symbols;
    std::vector<QString> names;
    // The two vectors run in parallel: symbols[i] is the code of the type called names[i].
    m_library->GetTypesAndSymbols(&symbols, &names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int row = m_typeList->InsertItem(static_cast<int>(i), symbols[i]);
        m_typeList->SetItemText(row, 1, names[i]);
    }
    if (m_typeList->GetItemCount() > 0) {
        m_typeList->setFocus();
        m_typeList->SetCurSel(0);
    }
    // Needed for an empty library too: no row is selected there, yet the buttons must still get
    // their first state.
    OnTypeSelected();
}

CDlgIroncat::~CDlgIroncat() = default;

// Returns whether the library was changed and whether the user declined to save on closing. The
// first stays true after a successful save, so it tells the caller that the library differs from
// what it was, not that something is unsaved.
std::pair<bool, bool> CDlgIroncat::EditDlg(CStlMatTypeLib* library, IMatLibSaver* saver)
{
    CDlgIroncat dialog(library, saver, nullptr);
    plotpad::runDialog(dialog);
    return {dialog.m_changed, dialog.m_discarded};
}

// Empty when no row is selected. The name is the key for Find and Remove, which is why OnEditType
// rewrites the row after a rename.
QString CDlgIroncat::SelectedTypeName() const
{
    const int row = m_typeList->GetCurSel();
    return row < 0 ? QString() : m_typeList->GetItemText(row, 1);
}

void CDlgIroncat::UpdateButtons()
{
    const bool type = m_typeList->GetCurSel() >= 0;
    // A specification can be edited or deleted only while its type is selected as well.
    const bool spec = type && m_specList->GetCurSel() >= 0;
    m_editType->setEnabled(type);
    m_deleteType->setEnabled(type);
    m_addSpec->setEnabled(type);
    m_editSpec->setEnabled(spec);
    m_deleteSpec->setEnabled(spec);
    m_save->setEnabled(m_modified);
}

// Sets two flags with different lives: m_modified is cleared by a save and governs the save button
// and the question on closing, while m_changed stays set for EditDlg.
void CDlgIroncat::SetModified()
{
    m_modified = true;
    m_changed = true;
    UpdateButtons();
}

void CDlgIroncat::RefillSpecList()
{
    // The code and specification columns stay; only the rows and the value columns are rebuilt.
    m_specList->DeleteAllItems();
    // Value columns of the type shown before would stand over a type that adds none.
    while (m_specList->GetColumnCount() > 2)
        m_specList->DeleteColumn(2);
    VL_MAT::CQtSpecList list(m_specList);
    CLibEditSelection::Get().FillSpecList(&list);
}

void CDlgIroncat::OnTypeSelected()
{
    // The specification list is refilled only if Select returns true, but the buttons are updated
    // either way.
    if (CLibEditSelection::Get().Select(m_library, SelectedTypeName()))
        RefillSpecList();
    UpdateButtons();
}

void CDlgIroncat::OnAddType()
{
    // The new type belongs to this function until Append. Cancelling frees it and leaves the
    // library untouched.
    auto type = std::make_unique<CUnknownMaterial>(QString(), QString());
    // Each round opens a new dialog on the same type object. After a duplicate name the earlier
    // entries are therefore shown again instead of being lost.
    for (;;) {
        CDlgCalcType dialog(type.get(), false, nullptr);
        if (plotpad::runDialog(dialog) != QDialog::Accepted)
            return;
        if (!m_library->Find(dialog.GetName()))
            break;
        platform::messageBox(u"不能增加相同类型！"_s, QString(), platform::MB_OK, this);
    }
    // Read before the move below, which leaves the pointer null.
    const QString code = type->GetSymbol();
    const QString name = type->GetName();
    m_library->Append(std::move(type));
    const int row = m_typeList->InsertItem(m_typeList->GetItemCount(), code);
    m_typeList->SetItemText(row, 1, name);
    m_typeList->SetCurSel(row);
    m_typeList->scrollToItem(m_typeList->topLevelItem(row));
    SetModified();
}

void CDlgIroncat::OnEditType()
{
    const int row = m_typeList->GetCurSel();
    VL_MAT::IStlMatShpType* type = row < 0 ? nullptr : m_library->Find(SelectedTypeName());
    if (!type) {
        platform::messageBox(u"请选择需要编辑的类型！"_s, QString(), platform::MB_OK, this);
        return;
    }
    CDlgCalcType dialog(type, false, nullptr);
    // Types are found by name: a second one of a name would be edited or deleted in
    // place of the first.
    dialog.SetNameTaken([this, type](const QString& name) {
        // Finding the type itself is no conflict, so confirming with the name unchanged is
        // accepted.
        const VL_MAT::IStlMatShpType* holder = m_library->Find(name);
        return holder && holder != type;
    });
    // The dialog writes into the library's own type object when it is accepted, so only the lists
    // and flags are left to update.
    if (plotpad::runDialog(dialog) != QDialog::Accepted)
        return;
    m_typeList->SetItemText(row, 0, type->GetSymbol());
    m_typeList->SetItemText(row, 1, type->GetName());
    SetModified();
    // The edit may have changed the kinds or units, so the value columns are built anew as well.
    RefillSpecList();
    // SetModified updated the buttons before the refill emptied the list. Without this second call
    // the specification buttons would stay enabled with no row selected.
    UpdateButtons();
}

// Goes from refusal to question to removal, and touches the list only after the library has
// removed the type.
void CDlgIroncat::OnDeleteType()
{
    const int row = m_typeList->GetCurSel();
    if (row < 0) {
        platform::messageBox(u"请选择删除项！"_s, QString(), platform::MB_OK, this);
        return;
    }
    const QString name = SelectedTypeName();
    VL_MAT::IStlMatShpType* type = m_library->Find(name);
    // Nothing in the editor makes a built-in section again once it is gone.
    if (type && !dynamic_cast<CUnknownMaterial*>(type)) {
        platform::messageBox(platform::formatText(u"%s 是系统内置的型钢类型，不能删除。", name), QString(),
                             platform::MB_OK | platform::MB_ICONINFORMATION, this);
        return;
    }
    if (platform::messageBox(platform::formatText(u"确认删除 %s 吗?", name), QString(),
                             platform::MB_OKCANCEL | platform::MB_ICONERROR, this)
        != platform::IDOK)
        return;
    // The library owns its types, so the shared selection must drop its pointer before the type is
    // removed; otherwise it would point to a type that is gone.
    if (type && CLibEditSelection::Get().Type() == type)
        CLibEditSelection::Get().ForgetType();
    if (!m_library->Remove(name)) {
        platform::messageBox(u"删除类型失败！"_s, QString(), platform::MB_OK, this);
        return;
    }
    m_typeList->DeleteItem(row);
    // Selects the row that moved up into the gap, or the new last one. Deleting row 1 of 5 selects
    // row 1 again; deleting row 4 of 5 selects min(4, 3) = 3.
    if (const int count = m_typeList->GetItemCount(); count > 0)
        m_typeList->SetCurSel(std::min(row, count - 1));
    // Brings the shared selection in line with the row now selected, or with no row if the last
    // type went.
    OnTypeSelected();
    SetModified();
}

void CDlgIroncat::OnAddSpec()
{
    if (m_typeList->GetCurSel() < 0 || !CLibEditSelection::Get().Type()) {
        platform::messageBox(u"请先选择类型！"_s, QString(), platform::MB_OK, this);
        return;
    }
    // An index of -1 asks for a new specification, where OnEditSpec passes the row to edit. A
    // false result means nothing was added, so the list and the flags stay as they are.
    if (!CLibEditSelection::Get().AddOrEditSpec(-1, this))
        return;
    if (m_specList->GetColumnCount() <= 2) {
        // The type's first specification: its value columns come with the whole list.
        RefillSpecList();
    } else {
        // RefreshSpecRow is given nothing but the row number, so rows must stand in the order of
        // the type's specifications. The new one therefore goes to the end.
        VL_MAT::CQtSpecList list(m_specList);
        const int row = list.InsertItem(m_specList->GetItemCount(), QString());
        CLibEditSelection::Get().RefreshSpecRow(row, &list);
    }
    const int last = m_specList->GetItemCount() - 1;
    // Cleared first so that only the new row is selected, whichever one was before.
    m_specList->clearSelection();
    m_specList->SetCurSel(last);
    m_specList->scrollToItem(m_specList->topLevelItem(last));
    SetModified();
}

// Reached by the button and by a double click on a row. Only the edited row is written again, so
// the selection and scroll position stay.
void CDlgIroncat::OnEditSpec()
{
    const int row = m_specList->GetCurSel();
    if (row < 0) {
        platform::messageBox(u"请选择需要编辑的规格!"_s, QString(), platform::MB_OK, this);
        return;
    }
    if (!CLibEditSelection::Get().AddOrEditSpec(row, this))
        return;
    VL_MAT::CQtSpecList list(m_specList);
    CLibEditSelection::Get().RefreshSpecRow(row, &list);
    SetModified();
}

// The specification is deleted by its text, not by its row number. Each check returns before
// anything has changed, and the row goes only after the type has deleted its specification, so a
// failure leaves list and library alike.
void CDlgIroncat::OnDeleteSpec()
{
    const int row = m_specList->GetCurSel();
    if (row < 0) {
        platform::messageBox(u"请选择需要删除的规格!"_s, QString(), platform::MB_OK, this);
        return;
    }
    VL_MAT::IStlMatShpType* type = m_library->Find(SelectedTypeName());
    if (!type) {
        platform::messageBox(u"未发现所指定的类型！"_s, QString(), platform::MB_OK, this);
        return;
    }
    const QString spec = m_specList->GetItemText(row, 1);
    if (!type->IsSpecExist(spec)) {
        platform::messageBox(u"未找到所指定的规格!"_s, QString(), platform::MB_OK, this);
        return;
    }
    if (!type->DeleteSpec(spec)) {
        platform::messageBox(u"未删除！"_s, QString(), platform::MB_OK, this);
        return;
    }
    m_specList->DeleteItem(row);
    SetModified();
}

// Having no saver counts as a failed save. On failure m_modified stays set, so the button remains
// enabled and closing asks again.
bool CDlgIroncat::OnSave()
{
    if (!m_saver || !m_saver->Save(m_library))
        return false;
    m_modified = false;
    UpdateButtons();
    return true;
}

void CDlgIroncat::OnOpenFolder()
{
    CMatLibFiles::Singleton().OpenUserDir();
}

// Every way of closing the editor by the user leads here, since QDialog sends both Escape and the
// window's close button to reject.
void CDlgIroncat::reject()
{
    if (m_modified) {
        const int answer = platform::messageBox(u"需要保存您对材料库所做的修改吗?"_s, QString(),
                                                platform::MB_YESNO | platform::MB_ICONQUESTION, this);
        if (answer == platform::IDYES) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const bool saved = OnSave();
            QGuiApplication::restoreOverrideCursor();
            // A failed save keeps the editor open, so the changes can still be saved in another
            // attempt.
            if (!saved)
                return;
        } else {
            // The changes remain in the library object. The flag lets the caller of EditDlg know
            // that they were not saved.
            m_discarded = true;
        }
    }
    QDialog::reject();
}
