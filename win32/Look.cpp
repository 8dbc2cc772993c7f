// The look both windows share: one 8.25-point dialog font, as the window's sizes were drawn for.
#include "Look.h"

#include <cmath>

namespace {
constexpr double kFontPoints = 8.25;
constexpr double kPointsPerInch = 72;
// Windows' dialog font, which it maps to Tahoma.
constexpr wchar_t kFontFace[] = L"MS Shell Dlg 2";
} // namespace

HFONT createWindowFont(int dpi, int weight, bool underline) {
    LOGFONTW font{};
    font.lfHeight = -static_cast<LONG>(std::lround(kFontPoints * dpi / kPointsPerInch));
    font.lfWeight = weight;
    font.lfUnderline = underline;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, kFontFace, LF_FACESIZE);
    return ::CreateFontIndirectW(&font);
}
