// The class library's collection names, in their thinnest form.
#pragma once

#include <map>
#include <vector>

#include "platform/String.h"

// Ordered list of strings.
using CStringArray = std::vector<CString>;
// String-to-string map with case-sensitive keys and one value per key.
using CMapStringToString = std::map<CString, CString>;
