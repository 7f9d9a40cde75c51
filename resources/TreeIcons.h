// The icons of the two trees, the General page's menu and the page picker's
// site, each drawn at the three sizes the trees use, as rows of palette
// letters (see TreeIcons.cpp).
#pragma once

#include "platform/ui/Controls.h"

constexpr int kRootIconResource = 31718;  // the root node: "Menu", "Web Site"
constexpr int kPageIconResource = 31717;  // a menu item; a page of the site
constexpr int kFolderIconResource = 131;  // a folder of the site
constexpr int kTreeIconSizes[] = {16, 24, 32};

// The icon size for the screen's horizontal resolution: 16 at exactly 96
// dpi, 24 at any other resolution below 192, 32 from 192 on.
int TreeIconSize(int dpi);

// The icon as an image list takes it, the mask in the alpha (0 or 255). An
// icon not drawn at that size, or an unknown resource, gives an empty
// image, which CImageList::Add refuses.
IconImage LoadTreeIcon(int resource, int size);
