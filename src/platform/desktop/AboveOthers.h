#pragma once
// Message boxes of a program with no window of its own that is about to end (a refused start): while
// an object of this class lives, the real boxes stand above every other program's windows, wait
// boxes kept on top included, and are made active, so a program that brings its own windows to the
// front again cannot cover them. Scripted boxes are answered as ever.
namespace desktop {

class BoxesAboveOthers {
public:
    // `owner`: the X window of the other program's main window (0: none). A box stays above it for
    // its whole life: also once a later window of that program took the keyboard from the box and
    // that program gave the activation back to its main window.
    explicit BoxesAboveOthers(unsigned long long owner = 0);
    ~BoxesAboveOthers();
    BoxesAboveOthers(const BoxesAboveOthers&) = delete;
    BoxesAboveOthers& operator=(const BoxesAboveOthers&) = delete;
    static bool active();
    static unsigned long long owner();
};

} // namespace desktop
