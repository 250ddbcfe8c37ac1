#pragma once

#include "traitboard/TraitboardExport.h"
#include "traitboard/model/PropInfo.h"
#include "traitboard/model/PropertyHost.h"

#include <optional>
#include <vector>

// A host over a list of rows that remembers the row the user changed last.
class TRAITBOARD_EXPORT CMyPropertyHost : public IPropertyHost {
public:
    CMyPropertyHost();
    explicit CMyPropertyHost(std::vector<CPropInfo> rows);
    ~CMyPropertyHost() override;

    void GetProperties(EPropList& list) override;
    // Takes a changed value of an editable row.
    bool PropertyChanging(std::size_t index, const QString& value) override;
    bool IsPropertyEnabled(std::size_t index) const override;

    // The row with its new value; a row without name or value before any change.
    CPropInfo GetLastChangeProp() const;

private:
    std::vector<CPropInfo> m_rows;
    std::optional<CPropInfo> m_lastChange;
};
