// lotquery scrape: walk a page kept in a file with a scrape command and dump the record.
#pragma once

int RunScrapeCommandLine(int argc, char** argv);
