#pragma once

// Told when a line of a tip list was chosen.
class IDlgShowTipFini {
public:
    virtual ~IDlgShowTipFini() = default;
    virtual void ShowTipFiniNotify() = 0;
};
