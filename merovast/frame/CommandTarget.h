#pragma once

namespace merovast {

// A pane that handles commands of the frame's menus, keys and tool bar while it is active:
// the frame asks the active view first, then handles the command itself, then passes it to
// the application.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // True when the pane ran the command.
    virtual bool OnCommand(int id) = 0;
    // True when the pane decides whether the command is enabled, with the answer in `enabled`.
    virtual bool OnUpdateCommand(int id, bool& enabled) = 0;
};

} // namespace merovast
