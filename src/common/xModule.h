// The shared helpers every window uses: text, number and date formatting,
// window positions and small settings, and dataset conveniences.
#pragma once

#include "common/xModuleText.h"
