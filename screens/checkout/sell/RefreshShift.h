#pragma once
// Asks the backend for the signed-in user's open till and keeps it in the app state, which
// then notifies: the till's screens switch between selling and opening a till on it.
namespace mw {

class AppState;

// GET "/shifts/current": currentShift becomes the reply's till (null when none is open) and
// shiftLoaded true. A failure throws the client's error and changes nothing.
void refreshShift(AppState& appState);

// The same after a write that moved the drawer's cash: the write is stored whatever this
// answers, so a failed refresh is left for the next one to catch up and never throws.
void refreshShiftAfterCashMoved(AppState& appState);

}  // namespace mw
