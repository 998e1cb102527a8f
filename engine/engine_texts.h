// Every status and error text the engine shows, by name: front ends and tools refer to these.
#pragma once

// Progress of a search, in the order a search shows them.
inline constexpr char STATUS_SEARCHING[] = "Searching ....";
inline constexpr char STATUS_CONNECTING_SEARCH_HOST[] = "Attempting to connect to ebay server...";
inline constexpr char STATUS_SENDING_KEYWORD_REQUEST[] = "Sending request and waiting for reply...";
inline constexpr char STATUS_FOUND_TOTAL_ITEMS_FORMAT[] = "Found %i total items\n";  // items collected
inline constexpr char STATUS_CONNECTING_LISTINGS_HOST[] = "Connecting to server....";
inline constexpr char STATUS_SENDING_LISTING_REQUEST[] = "Sending request and waiting for a response...";
inline constexpr char STATUS_FOUND_MATCHES_FORMAT[] = "Found %i matches";  // items collected
inline constexpr char STATUS_CONNECTING_ITEM_HOST[] = "Attempting to connect to server";
inline constexpr char STATUS_SENDING_ITEM_REQUEST[] = "Sending request...";
inline constexpr char STATUS_WAITING_FORMAT[] = "Waiting for the server to respond...(%i/%i)";  // next, count
inline constexpr char STATUS_BYTES_READ_FORMAT[] = "%i bytes read";  // the reply's size so far
inline constexpr char STATUS_SOCKET_CLOSED[] = "Socket closed";
inline constexpr char STATUS_END_OF_SEARCH[] = "End of search";
inline constexpr char STATUS_STOPPED_LOTSCOPE[] = "Search stopped.";
inline constexpr char STATUS_STOPPED_LOTPAGE[] = "Search stopped by user";

// Error boxes.
inline constexpr char ERROR_WINSOCK_MISSING[] = "WINSOCK NOT FOUND OR NOT WORKING PROPERLY";
inline constexpr char ERROR_WINSOCK_VERSION[] = "WINSOCK version not supported";
inline constexpr char ERROR_CANNOT_RESOLVE[] = "COULD NOT RESOLVE HOST..TRY AGAIN LATER";
inline constexpr char ERROR_NO_SOCKET[] = "INVALID SOCKET---NOT ENOUGH MEMORY";
inline constexpr char ERROR_CONNECT_LOTSCOPE[] = "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN";
inline constexpr char ERROR_CONNECT_LOTPAGE[] =
    "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \r\n Try again later";
inline constexpr char ERROR_ITEM_HOST_UNREACHABLE[] = "Could not connect to ebay server. Please try again later";
// The code WSAAsyncSelect returned follows; the keyword search has its own wording.
inline constexpr char ERROR_KEYWORD_ASYNC_SELECT_FORMAT[] = "ERROR: AsyncSelect() %i";
inline constexpr char ERROR_ASYNC_SELECT_FORMAT[] = "WINSOCK ERROR: AsyncSelect() %i";
// A listing kind outside 0..4 (Windows already names its own ERROR_INVALID_CATEGORY).
inline constexpr char ERROR_LISTING_KIND_INVALID[] = "INVALID CATEGORY";
inline constexpr char ERROR_NO_CATEGORY[] = "Please pick a specific category for the search";
inline constexpr char ERROR_NO_MEMORY_FOR_SEARCH[] = "NOT ENOUGH MEMORY FOR THE SEARCH";
inline constexpr char ERROR_UNKNOWN_COMMAND[] = "UNKNOWN COMMAND";

// Printed by the page loader on standard output when a file cannot be read.
inline constexpr char FILE_ERROR_TEXT[] = "FILE ERROR\n";
// A host setting that cannot be read: the variable, then its value.
inline constexpr char HOST_PROBLEM_FORMAT[] = "%s: \"%s\" is not a host or host:port";
