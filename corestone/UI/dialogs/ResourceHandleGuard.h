#pragma once

// Made around the building and running of one of this library's dialogs. Each library builds
// its own dialogs and texts, so there is no resource module to switch: the guard only marks
// the places that ran under it.
class CResourceHandleGuard {
public:
    CResourceHandleGuard() {}
    ~CResourceHandleGuard() {}
    CResourceHandleGuard(const CResourceHandleGuard&) = delete;
    CResourceHandleGuard& operator=(const CResourceHandleGuard&) = delete;
};
