#pragma once

#include "traitboard/TraitboardExport.h"

#include <QString>
#include <cstddef>
#include <vector>

class EPropList;

// Learns that a host is going away, so that whatever shows it lets go of it first.
class TRAITBOARD_EXPORT IPropertyHostWatcher {
public:
    virtual void PropertyHostDestroyed() = 0;

protected:
    ~IPropertyHostWatcher() = default;
};

// The owner of the rows a property view shows. Rows are addressed by their index in the list
// that GetProperties fills. A view borrows its host; a host that is destroyed while a view shows
// it detaches itself from that view first, so a view never keeps a dangling host.
class TRAITBOARD_EXPORT IPropertyHost {
public:
    IPropertyHost() = default;
    // A copy shows in no view yet.
    IPropertyHost(const IPropertyHost&) {}
    IPropertyHost& operator=(const IPropertyHost&) { return *this; }
    virtual ~IPropertyHost();

    virtual void GetProperties(EPropList& list) = 0;
    // The user committed `value` for a row; true when the host took it, and only then are the
    // view's listeners told.
    virtual bool PropertyChanging(std::size_t index, const QString& value) = 0;
    virtual bool IsPropertyEnabled(std::size_t index) const = 0;

    void AddWatcher(IPropertyHostWatcher* watcher);
    void RemoveWatcher(IPropertyHostWatcher* watcher);

private:
    std::vector<IPropertyHostWatcher*> m_watchers;
};

// Told after the host of a view has taken a change the user made.
class TRAITBOARD_EXPORT IPropertyChangeListener {
public:
    virtual void PropertyChanged(IPropertyHost& host) = 0;
    // Shown in place of the rows while there are none.
    virtual QString GetNoPropertiesMessage() const;
    virtual ~IPropertyChangeListener();

    static QString DefaultNoPropertiesMessage();
};
