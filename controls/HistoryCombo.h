// An editable combo box that remembers the texts entered into it in the
// settings store: under the key ui::ApplicationKeyPath(section), one value
// per entry named section + index ("URL_History0", "URL_History1", ...),
// each holding the entry's text, "|" and its item data.
//
// Entries keep the order they were loaded or added in. Each entry's item
// data points to a CString of its own (the second text kept beside it),
// which the control frees.
#pragma once

#include "controls/RegKeyEx.h"
#include "platform/ui/Controls.h"

class CHistoryCombo : public CComboBox {
public:
    CHistoryCombo() = default;
    ~CHistoryCombo() override;

    // Appends the stored entries, up to the first number whose value is
    // missing, empty or longer than 259 characters.
    // When the key cannot be created or opened, nothing is loaded and
    // sectionName stays empty, so later saves write nothing.
    void LoadHistory(CStringView section);
    // Records the edit field's text, trimmed, and saves the list: the
    // entry's index, or -1 (and no change) for an empty text, one with
    // "./" or "http://" itself. A text already there in any case keeps its
    // entry; a new one goes last, the first entry dropped when the list is
    // full.
    int AddToHistory();
    // Writes every entry; values of higher numbers from earlier saves stay.
    void SaveHistory();

    CString sectionName;
    CRegKeyEx key;
    int maxItems = 16;

protected:
    void OnDestroy() override;

private:
    void FreeItemData();
};
