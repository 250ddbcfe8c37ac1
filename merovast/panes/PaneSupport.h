#pragma once

#include "merovast/frame/CommandIds.h"

#include <QString>

class ICmd4UI;

namespace UI {
class CMyCmdUI;
}

// What the panes share: command ids, the command routing the main frame drives, the settings
// file their grids keep column widths in and the document's modified flag.
namespace panes {

// The command ids the panes handle are the program's own.
using namespace merovast::cmd;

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
// Marks the project modified through the document in registry slot 0; nothing without one.
void MarkDocModified();
// The view commands of the controller hub in registry slot 4; null while there is none.
ICmd4UI* Cmd4UI();

} // namespace panes
