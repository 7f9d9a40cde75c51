// The element's JSON form: what `glidebar export` writes and `glidebar
// import` reads.
#pragma once

#include <string>
#include <string_view>

#include "core/TesselExtension.h"

namespace cli {

// The JSON form of the element's settings and menu tree.
std::string ToJson(const CTesselExtension& e);

// Parses `text` as a JSON form and lays its members over the element; a
// member left out keeps its value. Every value is checked before the caller
// writes anything: a UsageError names `source` when the text is no JSON object,
// else the first member that cannot be used.
void ImportJson(CTesselExtension& e, std::string_view text, const std::string& source);

}  // namespace cli
