// The shadow that the style sheet gives labels and icons, shared by the
// text-shadow and the drop-shadow rules.
#pragma once

#include "core/TesselExtension.h"
#include "output/Format.h"

// A shadow is drawn when it is blurred or offset; a colour alone does not
// switch it on.
inline bool ShadowOn(const CTesselExtension& element) {
    return element.shadowBlur != 0 || element.shadowOffsetX != 0 || element.shadowOffsetY != 0;
}

// "Xpx Ypx Bpx rgba(...)" in the given colour with the element's alpha.
inline CString ShadowValue(const CTesselExtension& element, COLORREF colour) {
    return FormatInt(element.shadowOffsetX) + u"px " + FormatInt(element.shadowOffsetY) + u"px " +
           FormatInt(element.shadowBlur) + u"px " + FormatRgba(colour, element.shadowAlpha);
}
