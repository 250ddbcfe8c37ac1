#pragma once

#include "corestone/CorestoneExport.h"

#include <QString>

namespace UI::grid {
struct CPrintInfo;
}

namespace report {

// The process-wide state of the print job in progress, read by the page header and footer
// variables. One job runs at a time, on the user-interface thread.
class CORESTONE_EXPORT CPrintJobState {
public:
    // Null between jobs.
    static UI::grid::CPrintInfo* PrintInfo();
    static void SetPrintInfo(UI::grid::CPrintInfo* info);

    // The project file of the job and its name without folder (both empty for an unsaved
    // project).
    static const QString& FilePath();
    static const QString& FileName();
    static void SetFilePath(const QString& path);
};

// The text with its variables expanded: "&p" page, "&P" page count, "&f" project file name,
// "&T" current time, "&&" one "&"; "&" before any other character drops, a trailing "&" stays.
CORESTONE_EXPORT QString ExpandHeadFootText(const QString& text);

} // namespace report
