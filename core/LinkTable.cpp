// PLACEHOLDER: replaced by the real implementation in this file.
#include "core/TesselExtension.h"
int CTesselExtension::CopyFiles(const char16_t*, const char16_t*) { return 1; }
int CTesselExtension::GetURLCount() { return 0; }
CString CTesselExtension::GetURL(int) { return {}; }
void CTesselExtension::SetURL(int, const char16_t*) {}
void CTesselExtension::IncludeResource(CStringArray&) {}
void CTesselExtension::SetPublishFolders(const CStringArray&) {}
void CTesselExtension::IncludeFonts(CStringArray&) {}
void CTesselExtension::SetFontLibraryFolder(const char16_t*, const char16_t*) {}
CString CTesselExtension::GetFontLibrary() { return {}; }
CMenuItem* CTesselExtension::GetMenuItem(int, int&, CMenuItem*) { return nullptr; }
int CTesselExtension::GetURLCountMenu(const CMenuItem&) { return 0; }
void CTesselExtension::CopyLinkedFiles(const CString&, const CMenuItem&) {}
CString CTesselExtension::GetPublishSubFolder(CStringView) { return {}; }
CString CTesselExtension::PrepareImagesFolder(const CString&, CStringView) { return {}; }
CString CTesselExtension::GetRealURL(CStringView url) { return CString(url); }
