#pragma once
// Start-up and shutdown of the catalogue core's globals, run explicitly by the program entry
// (no static initialisers). Each unit's initialiser and finaliser runs once; a second call of
// either does nothing.

// Bazaunit, then Zmienneglobalne, then Funkcjegeo.
void CoreStartup();
// The same units in the reverse order.
void CoreShutdown();
// For tests: a fresh catalogue and every global back at its start value.
void ResetCoreGlobals();
