// The three operations every front end supplies to the engine; the engine knows nothing else of it.
#pragma once

// Replaces the status line at once; returns without waiting for the user.
void ShowStatus(const char* text);
// A modal box captioned "ERROR" with the error icon, owned by the front end's main window; returns
// when the user closed it.
void ShowError(const char* text);
// A result was appended at this index (still equal to resultCount during the call).
void ResultAdded(int index);
