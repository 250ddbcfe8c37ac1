#pragma once

#include <QString>

class ICmd4UI;

namespace UI {
class CMyCmdUI;
}

// What the panes share: command ids, the command routing the main frame drives, the settings
// file their grids keep column widths in, the log and the document's modified flag.
namespace panes {

// Command ids of the menus, the tool bar and the pop-up menus the panes handle.
enum CommandId : int {
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_DELETE = 32786,
    ID_MOVE_UP = 32804,
    ID_MOVE_DOWN = 32805,
    ID_LOCK = 32848,
    ID_UNLOCK = 32847,
    ID_EDIT_CELL_BY_DLG = 32855,
    ID_ADD_TO_FAVORITES = 32875,
};

// A pane that handles commands while it is the active one: the frame offers every command and
// its update to the active pane first and handles it itself only when the pane does not.
class ICommandPane {
public:
    virtual ~ICommandPane() = default;
    // True when the pane handled the command.
    virtual bool OnCommand(int id) = 0;
    // True when the pane decides the command's state (then it has called cmdUI->Enable).
    virtual bool OnUpdateCommand(int id, UI::CMyCmdUI* cmdUI) = 0;
};

// "Merovast.ini" in the maker's common folder; empty (nothing kept) when the folder can be
// neither found nor made.
QString SettingsFilePath();
// A line of the log, once the program has put its writer into the registry.
void LogLine(const QString& text);
// Marks the project modified through the document in registry slot 0; nothing without one.
void MarkDocModified();
// The view commands of the controller hub in registry slot 4; null while there is none.
ICmd4UI* Cmd4UI();

} // namespace panes
