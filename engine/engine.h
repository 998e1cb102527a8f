// The engine's face: the one header a front end (lotquery, lotpage, lotscope) includes of it.
#pragma once

// The three calls each front end supplies, and the platform calls the engine stands on.
#include "frontend.h"
#include "platform.h"

// The site's words the settings are given in (the listing kinds).
#include "listing_kinds.h"

// Start-up with the program's texts and defaults, and the teardown.
#include "search/engine_setup.h"
#include "search/program_traits.h"
// The search fields, the rules the window programs read them by, the site's hosts.
#include "search/hosts.h"
#include "search/setting_rules.h"
#include "search/settings.h"
// A search: begun, fed its socket notifications, stopped; its results in the run state.
#include "search/dispatch.h"
#include "search/keyword_search.h"
#include "search/run_state.h"
#include "search/search_start.h"
// The item pages as they arrive, for a front end that looks at them.
#include "search/item_page_hook.h"

// The scrape engine: the scanners the programs read typed numbers with, the item page command,
// the record and its walk, and the record's dump.
#include "scrape/item_page.h"
#include "scrape/record_dump.h"
#include "scrape/scanners.h"
#include "scrape/scrape_record.h"
