#pragma once

#include "formwell/FormwellExport.h"

#include "tallysheet/grid/TallysheetCtrl.h"

#include <optional>

namespace UI {

// The name and value grid of a formula's variables: an index column, the name and the value;
// only values are typed, and the Enter walk stops on value cells only. A typed text that is
// no value (see formu::CVarValue) is not taken: the user is told why and the cell is edited
// again with the text. Its column widths are kept in the section "CParamGrid" of the
// settings file.
class FORMWELL_EXPORT CParamGrid : public CTallysheetCtrl {
    Q_OBJECT
public:
    explicit CParamGrid(QWidget* parent = nullptr);
    ~CParamGrid() override;

    // Deletes every row below the head row.
    void DoDelContent();
    // Writes `value` into the value cell of the variable's row; nothing when there is none.
    void ReplaceVal(const QString& name, const QString& value);
    // The row whose name is `name` exactly, the last such; 0 when none.
    int FindRow(const QString& name);
    // Ends the open editor; false when its text was refused (told, and the cell edited again),
    // so that a dialog does not close over it.
    bool EndValueEditing();

    bool ValidateEdit(int row, int col, const QString& text) override;

    void GetHeadNames(QStringList& names) const override;
    int GetHeadCount() const override { return 3; }
    bool GetColDock(int row, int col) const override { return col == 2; }
    bool GetColReadOnly(int row, int subRow, int col) const override { return col != 2; }
    std::pair<DWORD, DWORD> GetColTextColor(int row, int subRow, int col) const override;

protected:
    void OnEndInPlaceEdit(UI::grid::NMHDR* header, long* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether `text` typed into the cell would be refused.
    bool IsRefused(int row, int col, const QString& text);
    // Tells the refusal and opens the cell's editor with the refused text; false (nothing
    // told) without one, or once the grid is hidden or its rows changed.
    bool TellRefusal();

    struct Refused {
        int row;
        QString name;
        QString text;
    };
    std::optional<Refused> m_refused;
};

} // namespace UI
