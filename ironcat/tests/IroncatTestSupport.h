#pragma once

#include "ironcat/model/DlgControls.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace ironcattest {

#ifdef MEROVAST_SYS_DIR
// The program folder's "Merovast Sys" the build wrote, with its delivered data (known to the
// test programs that run against it).
inline const QString kSystemFolder = QStringLiteral(MEROVAST_SYS_DIR "/");
#endif

// Runs `write` on a storing archive over an empty memory file and returns the bytes it produced.
inline QByteArray storeBytes(const std::function<void(platform::CArchive&)>& write)
{
    platform::CMemFile file;
    {
        platform::CArchive ar(&file, platform::CArchive::store);
        write(ar);
        // The archive buffers its output, so it is closed, and its scope ended, before the file's
        // data is taken; read earlier, the result could lack the tail.
        ar.Close();
    }
    return file.GetData();
}

// Runs `read` on a loading archive over `bytes`; returns the bytes left unread.
inline std::uint64_t loadBytes(const QByteArray& bytes, const std::function<void(platform::CArchive&)>& read)
{
    platform::CMemFile file(bytes);
    platform::CArchive ar(&file, platform::CArchive::load);
    read(ar);
    // Zero means `read` consumed the data exactly; a test of a record's length relies on this
    // count.
    return ar.GetBytesLeft();
}

// Byte pieces of the archive form.
inline QByteArray word(std::uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); }
// The builders copy the value's bytes as they lie in memory, so on a little-endian machine
// dword(1) gives 01 00 00 00.
inline QByteArray dword(std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
inline QByteArray real(double v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); }
inline QByteArray single(float v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
// A Unicode text below 255 characters.
inline QByteArray text(const QString& t)
{
    QByteArray bytes("\xFF\xFE\xFF", 3);
    // The length is one byte counting UTF-16 units, not bytes: "AB" gives FF FE FF 02 and then
    // four bytes of text. 255 cannot be a length here because the form uses it to announce a wider
    // length field.
    bytes.append(static_cast<char>(t.size()));
    bytes.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    return bytes;
}
// The tag of a class met for the first time.
inline QByteArray newClass(std::uint16_t schema, const QByteArray& name)
{
    // The name goes in without a terminating zero, its length before it: schema 1 and "CFoo" give
    // FF FF, 01 00, 04 00 and the four letters.
    return word(0xFFFF) + word(schema) + word(static_cast<std::uint16_t>(name.size())) + name;
}

// A dialog control that remembers what was done to it.
class FakeControl : public VL_MAT::IDlgControl {
public:
    explicit FakeControl(Kind kind, QStringList entries = {}) : kind(kind), entries(std::move(entries)) {}

    Kind GetKind() const override { return kind; }
    bool IsEnabled() const override { return enabled; }
    void Enable(bool enable) override { enabled = enable; }
    bool GetCheck() const override { return checked; }
    void SetCheck(bool check) override { checked = check; }
    QString GetWindowText() const override { return windowText; }
    void SetWindowText(const QString& t) override { windowText = t; }
    // Looks for an exact entry first and then for the first one that begins with the text, both
    // case-sensitive. With entries "kg/m" and "kg", "kg" selects 1, not 0. When nothing matches it
    // returns -1 and leaves selection and text alone.
    int SelectString(const QString& prefix) override
    {
        if (const int exact = static_cast<int>(entries.indexOf(prefix)); exact >= 0) {
            selection = exact;
            windowText = prefix;
            return exact;
        }
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i].startsWith(prefix)) {
                selection = i;
                windowText = entries[i];
                return i;
            }
        }
        return -1;
    }
    void SetCurSel(int index) override
    {
        // The index is kept even when it is out of range, so a test can see what was asked for;
        // the text then becomes empty.
        selection = index;
        windowText = index >= 0 && index < entries.size() ? entries[index] : QString();
    }

    Kind kind;
    QStringList entries;
    bool enabled = true;
    bool checked = false;
    QString windowText;
    // Differs from -1, so a test can tell a control never touched from one whose selection was
    // cleared.
    int selection = -2; // never set
};

// A report list: columns with titles and widths, rows of cells.
class FakeList : public VL_MAT::ISpecListCtrl {
public:
    struct Column {
        QString title;
        int format;
        int width;
    };

    int GetClientWidth() const override { return clientWidth; }
    int GetColumnCount() const override { return static_cast<int>(columns.size()); }
    // Cells already in the rows stay where they are; the index must name an existing column.
    void DeleteColumn(int column) override { columns.erase(columns.begin() + column); }
    void InsertColumn(int column, const QString& title, int format, int width) override
    {
        columns.insert(columns.begin() + column, Column {title, format, width});
    }
    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    int InsertItem(int row, const QString& t) override
    {
        if (failInsert)
            return -1;
        // A new row holds its first cell alone; SetItemText lengthens it as needed.
        rows.insert(rows.begin() + row, QStringList {t});
        return row;
    }
    void SetItemText(int row, int column, const QString& t) override
    {
        QStringList& cells = rows[static_cast<std::size_t>(row)];
        // Setting column 3 of a one-cell row first adds empty cells up to index 3, so columns may
        // be filled in any order.
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = t;
    }

    int clientWidth = 500;
    // Makes InsertItem report -1 and add no row.
    bool failInsert = false;
    std::vector<Column> columns;
    std::vector<QStringList> rows;
};

} // namespace ironcattest

#include "ironcat/types/IroncatUI.h"

#include <deque>

namespace ironcattest {

// Dialogs answered by the test: each call takes the next answer; a call without one
// fails the test and cancels.
class FakeIroncatUI : public VL_MAT::IIroncatUI {
public:
    using StandardAnswer = std::function<bool(VL_MAT::CSpecEditValues&)>;
    using MaterialAnswer = std::function<bool(VL_MAT::IStlMatShpType*, CMatSpec*)>;

    // The interface replaced here is put back by the destructor, so nested fakes must be destroyed
    // in the reverse order of their creation.
    FakeIroncatUI() : m_previous(VL_MAT::SetIroncatUI(this)) {}
    ~FakeIroncatUI() override { VL_MAT::SetIroncatUI(m_previous); }

    bool EditStandardSpec(VL_MAT::CSpecEditValues& values, QWidget*) override
    {
        // Recorded before the answer runs, so the copy holds the values as the dialog received
        // them, and an unexpected call is recorded too.
        shownStandard.push_back(values);
        if (standard.empty()) {
            ADD_FAILURE() << "unexpected standard-section specification dialog";
            return false;
        }
        // Taken off the queue before it runs, so an answer that leads to another dialog finds the
        // next answer at the front.
        auto answer = std::move(standard.front());
        standard.pop_front();
        return answer(values);
    }
    bool EditMaterialSpec(VL_MAT2::CMatLibBase*, VL_MAT::IStlMatShpType* type, CMatSpec* spec, QWidget*) override
    {
        // Just the pointer is kept, so the type must still exist when a test looks into it.
        shownTypes.push_back(type);
        if (material.empty()) {
            ADD_FAILURE() << "unexpected material specification dialog";
            return false;
        }
        auto answer = std::move(material.front());
        material.pop_front();
        return answer(type, spec);
    }
    // Unlike the two dialogs this has no queue: each call is noted and gets the same
    // calculatorAnswer until the test changes it.
    std::pair<bool, double> RunCalculator(const QString& drawingPath, const QString& formula) override
    {
        calculatorCalls.emplace_back(drawingPath, formula);
        return calculatorAnswer;
    }

    std::deque<StandardAnswer> standard;
    std::deque<MaterialAnswer> material;
    std::vector<VL_MAT::CSpecEditValues> shownStandard;
    std::vector<VL_MAT::IStlMatShpType*> shownTypes;
    std::vector<std::pair<QString, QString>> calculatorCalls;
    std::pair<bool, double> calculatorAnswer {true, 12.5};

private:
    VL_MAT::IIroncatUI* m_previous;
};

} // namespace ironcattest
