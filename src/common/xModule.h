// The shared helpers every window uses: text, number and date formatting,
// window positions and small settings, dataset conveniences, the start-up
// table clean-up and folder listings.
#pragma once

#include "common/xModuleArchive.h"
#include "common/xModuleDataset.h"
#include "common/xModuleDirectory.h"
#include "common/calendar/xModulePickDate.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
