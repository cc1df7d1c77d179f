#pragma once
// Colours and sizes as the program writes them. A colour is 0x00BBGGRR (red in the low byte)
// or 0x80000000 plus a Windows system colour index, which follows the desktop's palette.
// Sizes are in twips: 15 to the pixel.
#include <QColor>
#include <QPalette>
#include <cstdint>

namespace desktop {

constexpr std::uint32_t systemColour = 0x80000000u;

// Windows system colour indices the program names.
enum SystemColour : int {
    colorScrollbar = 0,
    colorDesktop = 1,
    colorActiveCaption = 2,
    colorInactiveCaption = 3,
    colorMenu = 4,
    colorWindow = 5,
    colorWindowFrame = 6,
    colorMenuText = 7,
    colorWindowText = 8,
    colorCaptionText = 9,
    colorActiveBorder = 10,
    colorInactiveBorder = 11,
    colorAppWorkspace = 12,
    colorHighlight = 13,
    colorHighlightText = 14,
    colorBtnFace = 15,
    colorBtnShadow = 16,
    colorGrayText = 17,
    colorBtnText = 18,
    colorInactiveCaptionText = 19,
    colorBtnHighlight = 20,
    color3dDkShadow = 21,
    color3dLight = 22,
    colorInfoText = 23,
    colorInfoBk = 24,
};

// The palette role standing for a system colour index (Window for an index it does not know).
QPalette::ColorRole paletteRole(int systemIndex);

// The colour of a value in either form; system colours are read from `palette`
// (the application's palette when omitted).
QColor vbColor(std::uint32_t value);
QColor vbColor(std::uint32_t value, const QPalette& palette);

// A fixed colour back in the 0x00BBGGRR form.
std::uint32_t vbColorValue(const QColor& colour);

constexpr int twipsPerPixel = 15;
int twipsToPixels(int twips);
constexpr int pixelsToTwips(int pixels)
{
    return pixels * twipsPerPixel;
}

} // namespace desktop
