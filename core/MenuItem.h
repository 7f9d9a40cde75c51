// The menu model: one entry of the bar's tree, and its clipboard form.
#pragma once

#include <vector>

#include "core/Api.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/String.h"

class GLIDEBAR_API CMenuItem : public CObject {
public:
    CMenuItem() = default;
    CMenuItem(const CMenuItem& other);
    CMenuItem(CMenuItem&& other) noexcept = default;
    CMenuItem& operator=(const CMenuItem& other);
    CMenuItem& operator=(CMenuItem&& other) noexcept;
    ~CMenuItem() override;

    // One record: five strings, the colour, then the children recursively.
    void Serialize(CArchive& ar) override;

    // Copies everything but the children.
    void CopyFields(const CMenuItem& other);

    // A pass over the links reads only these two, so they sit side by side;
    // the stream's order of the fields is core/Fields.h's.
    CString url;
    std::vector<CMenuItem> children;
    CString text;
    CString target;
    CString icon;
    CString textCopy;
    COLORREF color = AutomaticColor;
};

// The record that Copy and Paste put on the clipboard: no colour.
class GLIDEBAR_API CMenuBarItem : public CObject {
public:
    CMenuBarItem() = default;
    CMenuBarItem(const CMenuBarItem& other);
    CMenuBarItem(CMenuBarItem&& other) noexcept = default;
    CMenuBarItem& operator=(const CMenuBarItem& other);
    CMenuBarItem& operator=(CMenuBarItem&& other) noexcept;
    ~CMenuBarItem() override;

    void Serialize(CArchive& ar) override;

    void CopyFields(const CMenuBarItem& other);

    CString text;
    CString url;
    CString target;
    CString icon;
    CString textCopy;
    std::vector<CMenuBarItem> children;
};
