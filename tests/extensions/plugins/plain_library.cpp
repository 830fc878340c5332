// A shared library without plugin metadata.
#include "marker.h"

[[maybe_unused]] static const int ran = NoteThatCodeRan("plain_library");

extern "C" int plain_library_function() { return ran + 1; }
