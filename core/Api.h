// Marks what the module exports to its hosts; everything else is hidden.
#pragma once

#define GLIDEBAR_API __attribute__((visibility("default")))
