/*
 * Fills the list from stored values, adds the edit field's text and writes the entries back under
 * numbered names. LoadHistory has to succeed first: it opens the key and sets the name prefix that
 * SaveHistory uses. AddToHistory ends by saving the whole list. Every entry's CString is created
 * here and deleted here, on eviction or through FreeItemData.
 */
#include "controls/HistoryCombo.h"

#include "platform/String.h"

namespace {

// The longest value a history reads, terminator included; a longer one
// reads as empty and so ends the list.
constexpr size_t kValueChars = 260;

CString* EntryData(const CComboBox& box, int index) { return static_cast<CString*>(box.GetItemDataPtr(index)); }

}  // namespace

CHistoryCombo::~CHistoryCombo() { FreeItemData(); }

void CHistoryCombo::LoadHistory(CStringView section) {
    if (key.Create(HKEY_CURRENT_USER, ui::ApplicationKeyPath(section)) != ERROR_SUCCESS) return;
    sectionName = section;
    for (int n = 0;; ++n) {
        char16_t buffer[kValueChars] = {};
        ULONG bytes = sizeof buffer;
        if (key.QueryStringValue(buffer, sectionName + platform::ToString(n), &bytes) != ERROR_SUCCESS) break;
        const CStringView value(buffer);
        if (value.empty()) break;
        // "a|b|c" gives the text "a" and the data "b": a second bar ends the data. Without a bar
        // the whole value is the text and the data is empty.
        const size_t bar = value.find(u'|');
        CStringView data = bar == CStringView::npos ? CStringView() : value.substr(bar + 1);
        data = data.substr(0, data.find(u'|'));
        const int index = InsertString(-1, value.substr(0, bar));
        if (index >= 0) SetItemDataPtr(index, new CString(data));
    }
}

int CHistoryCombo::AddToHistory() {
    const CString candidate = platform::Trim(GetWindowText());
    if (candidate.empty() || candidate.find(u"./") != CString::npos || candidate == u"http://") return -1;
    int index = FindStringExact(-1, candidate);
    if (index == CB_ERR) {
        if (GetCount() >= maxItems) {
            // The data goes before its entry, since afterwards index 0 names the next one. With
            // maxItems at 16, a seventeenth text drops entry 0 and the others move down by one.
            delete EntryData(*this, 0);
            DeleteString(0);
        }
        index = InsertString(-1, candidate);
        if (index >= 0) SetItemDataPtr(index, new CString);
    }
    SaveHistory();
    return index;
}

void CHistoryCombo::SaveHistory() {
    for (int i = 0; i < GetCount(); ++i) {
        const CString* data = EntryData(*this, i);
        key.SetStringValue(GetLBText(i) + u'|' + (data != nullptr ? *data : CString()),
                           sectionName + platform::ToString(i));
    }
}

void CHistoryCombo::OnDestroy() {
    FreeItemData();
    CComboBox::OnDestroy();
}

void CHistoryCombo::FreeItemData() {
    for (int i = 0; i < GetCount(); ++i) {
        delete EntryData(*this, i);
        // The cleared pointer lets OnDestroy and the destructor both call this without deleting
        // twice.
        SetItemData(i, 0);
    }
}
