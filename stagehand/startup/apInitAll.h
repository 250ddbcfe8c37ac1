#pragma once

#include "stagehand/StagehandExport.h"

#include <memory>

class apInitAllImpl;

// The application layer's start-up entry. The main program calls Init once its main window
// is shown, before it writes the running version into the settings file, and Close at exit.
class STAGEHAND_EXPORT F_apInitAll {
public:
    static F_apInitAll& GetObj();

    // Copies take the implementation over; the source is left without one.
    F_apInitAll(F_apInitAll& other);
    F_apInitAll& operator=(F_apInitAll& other);
    ~F_apInitAll();

    // Shows the first-use or the new-version prompt (at most one) and hands the special
    // characters to the grid's in-place editor. Never throws.
    void Init();
    void Close();

private:
    F_apInitAll();

    std::unique_ptr<apInitAllImpl> m_impl;
};

class STAGEHAND_EXPORT apInitAllImpl {
public:
    apInitAllImpl();
    void Init();
    void Close() {}

private:
    void ShowFirstDlgTip();
    void ShowFirstVersionDlgTip();
};
