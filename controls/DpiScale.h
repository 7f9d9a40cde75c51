// The dialog controls' rule for a length given for 96 dpi on a screen of
// another resolution.
#pragma once

// Unchanged below 1.1 times 96 dpi, so that screens a little finer than 96
// keep the 96-dpi layout; above, scaled by dpi / 96 and rounded half up.
inline int ScaledForDpi(int dpi, int length) {
    const double scale = dpi / 96.0;
    return scale < 1.1 ? length : int(scale * length + 0.5);
}
