#pragma once

namespace q {

// A work window that may hold what its operator typed and would lose on closing: before the main
// window closes the work windows to open another, it asks each such window once, and a refusal keeps
// every window open.
class ConsienteCierre {
public:
    // False keeps the window (the operator kept what it holds).
    virtual bool consienteCierre() = 0;

protected:
    ~ConsienteCierre() = default;
};

} // namespace q
