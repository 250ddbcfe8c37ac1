/*
 * Tracks who is showing a host, tells them when it is destroyed, and supplies the listener's
 * default message.
 */
#include "traitboard/model/PropertyHost.h"

#include <algorithm>

using namespace Qt::StringLiterals;

IPropertyHost::~IPropertyHost()
{
    // A watcher removes itself while it is told, so take the list first.
    const std::vector<IPropertyHostWatcher*> watchers = std::move(m_watchers);
    m_watchers.clear();
    // The derived part is already gone here, so a watcher must not call the host's virtual
    // methods; RemoveWatcher still works and finds an empty list.
    for (IPropertyHostWatcher* watcher : watchers)
        watcher->PropertyHostDestroyed();
}

void IPropertyHost::AddWatcher(IPropertyHostWatcher* watcher)
{
    // A repeated add is ignored, so a watcher is told once.
    if (std::find(m_watchers.begin(), m_watchers.end(), watcher) == m_watchers.end())
        m_watchers.push_back(watcher);
}

void IPropertyHost::RemoveWatcher(IPropertyHostWatcher* watcher)
{
    m_watchers.erase(std::remove(m_watchers.begin(), m_watchers.end(), watcher), m_watchers.end());
}

QString IPropertyChangeListener::GetNoPropertiesMessage() const
{
    return DefaultNoPropertiesMessage();
}

IPropertyChangeListener::~IPropertyChangeListener() = default;

QString IPropertyChangeListener::DefaultNoPropertiesMessage()
{
    return u"没有可显示的属性"_s;
}
