#pragma once
// Message boxes of a program with no window of its own that is about to end (a refused start): while
// an object of this class lives, the real boxes stand above every other program's windows, wait
// boxes kept on top included, and are made active, so a program that brings its own windows to the
// front again cannot cover them. Scripted boxes are answered as ever.
namespace desktop {

class BoxesAboveOthers {
public:
    BoxesAboveOthers();
    ~BoxesAboveOthers();
    BoxesAboveOthers(const BoxesAboveOthers&) = delete;
    BoxesAboveOthers& operator=(const BoxesAboveOthers&) = delete;
    static bool active();
};

} // namespace desktop
