#pragma once

#include "stagehand/ui/IPropViewUI.h"
#include "traitboard/model/PropertyHost.h"
#include "traitboard/widgets/PropView.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMyPropertyHost;

// The property pane "属性": the rows of the node last shown, an edit of a row going to the
// node controller. Rows arrive while a controller edit runs and are applied once it has
// finished, in the order they came.
//
// Wiring by the main frame: GetPropViewUI returns this view (as IPropViewUI); the frame calls
// OnInitialUpdate once the layout has made it.
class CMyPropView : public EPropView, public IPropertyChangeListener, public IPropViewUI {
    Q_OBJECT
public:
    explicit CMyPropView(QWidget* parent = nullptr);
    ~CMyPropView() override;

    void OnInitialUpdate();
    // The node whose properties are shown; 0 before any.
    std::uint32_t GetShownId() const { return m_shownId; }
    CMyPropertyHost* GetHost() const { return m_host.get(); }

    // IPropViewUI
    void ShowNodeProperty(unsigned id, const std::vector<CPropInfo>& rows) override;

    // IPropertyChangeListener
    void PropertyChanged(IPropertyHost& host) override;

private:
    void ApplyNodeProperty(unsigned id, std::vector<CPropInfo> rows);

    std::unique_ptr<CMyPropertyHost> m_host;
    std::uint32_t m_shownId = 0;
};
