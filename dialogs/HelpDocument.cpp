/*
 * Finds the file this code was loaded from by the address of one of its own functions and opens
 * the PDF named after it.
 */
#include "dialogs/HelpDocument.h"

#include "platform/FileSystem.h"
#include "platform/ui/Backend.h"

CString HelpDocumentPath(CStringView modulePath) {
    CString path(modulePath);
    for (const CStringView extension : {u".tlx64", u".tlx", u".utlx"}) platform::ReplaceAll(path, extension, u".pdf");
    return path;
}

void OpenHelpDocument() {
    ui::OpenDocument(HelpDocumentPath(platform::LoadedFilePath(reinterpret_cast<const void*>(&OpenHelpDocument))));
}
