// The item pages of a running search, handed to a health report as the engine receives each one.
#pragma once

#include "health/page_health.h"

// The report that the engine's item pages go to; nullptr watches nothing.
void WatchItemPages(HealthReport* report);
