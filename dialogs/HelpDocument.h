// The user guide, a PDF installed beside the module under the module's own
// name, opened from the properties sheet's Help button.
#pragma once

#include "platform/String.h"

// The guide's path for the module's path: ".tlx64", then ".tlx", then
// ".utlx" become ".pdf", each wherever it occurs, so "Glidebar.tlx64" gives
// "Glidebar.pdf" and not "Glidebar.pdf64".
CString HelpDocumentPath(CStringView modulePath);

// Opens the guide beside the file this code was loaded from with the
// desktop's default application. A guide that does not open is not
// reported: the sheet has nothing better to offer.
void OpenHelpDocument();
