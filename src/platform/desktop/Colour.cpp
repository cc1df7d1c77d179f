/*
 * Converts the program's colour values and twip sizes into Qt's forms. vbColor reads a value with
 * the high bit set as a system colour index, which it maps through paletteRole onto the palette.
 * Any other value is unpacked as red, green and blue bytes. vbColorValue packs a colour back the
 * same way, and twipsToPixels divides by 15 with rounding.
 */
#include "platform/desktop/Colour.h"

#include <QGuiApplication>
#include <cmath>

namespace desktop {

QPalette::ColorRole paletteRole(int systemIndex)
{
    switch (systemIndex) {
    case colorWindow:
        return QPalette::Base; // the background of entry boxes and lists
    case colorWindowText:
        return QPalette::Text;
    case colorHighlight:
        return QPalette::Highlight;
    case colorHighlightText:
        return QPalette::HighlightedText;
    case colorBtnFace:
        return QPalette::Button;
    case colorBtnText:
        return QPalette::ButtonText;
    case colorMenu:
        return QPalette::Window;
    case colorMenuText:
        return QPalette::WindowText;
    case colorActiveCaption:
        return QPalette::Highlight;
    case colorCaptionText:
        return QPalette::HighlightedText;
    case colorInactiveCaption:
        return QPalette::Mid;
    case colorInactiveCaptionText:
        return QPalette::WindowText;
    case colorGrayText:
        return QPalette::PlaceholderText;
    case colorBtnShadow:
        return QPalette::Mid;
    case color3dDkShadow:
    case colorWindowFrame:
        return QPalette::Shadow;
    case colorBtnHighlight:
        return QPalette::Light;
    case color3dLight:
        return QPalette::Midlight;
    case colorAppWorkspace:
    case colorDesktop:
        return QPalette::Dark;
    case colorInfoText:
        return QPalette::ToolTipText;
    case colorInfoBk:
        return QPalette::ToolTipBase;
    case colorScrollbar:
    case colorActiveBorder:
    case colorInactiveBorder:
        return QPalette::Button;
    default:
        return QPalette::Window;
    }
}

QColor vbColor(std::uint32_t value)
{
    return vbColor(value, QGuiApplication::palette());
}

QColor vbColor(std::uint32_t value, const QPalette& palette)
{
    // Only the low byte is the index: 0x8000000F gives 15, colorBtnFace, read as the Active Button
    // colour; an index above 24 falls to Window.
    if (value & systemColour)
        return palette.color(QPalette::Active, paletteRole(int(value & 0xFFu)));
    // Red is the low byte: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

std::uint32_t vbColorValue(const QColor& colour)
{
    // Alpha is dropped and the high byte stays zero, so a packed colour never reads back as a
    // system colour.
    return std::uint32_t(colour.red()) | (std::uint32_t(colour.green()) << 8) |
           (std::uint32_t(colour.blue()) << 16);
}

int twipsToPixels(int twips)
{
    // Rounds to the nearest pixel: 22 twips is 1.47 and gives 1, while 23 twips is 1.53 and gives
    // 2.
    return int(std::lround(double(twips) / twipsPerPixel));
}

} // namespace desktop
