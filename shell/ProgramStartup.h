#pragma once
// The program's forms, created once in start-up order and reached through their program-wide
// pointers. The program entry and the tests both go through here.

class QApplication;

// The data module first, then the main window (whose constructor runs while only the data module
// exists), then the dialogs. A second call does nothing.
void CreateProgramForms();
// Everything CreateProgramForms made, in reverse order; the pointers are cleared.
void DestroyProgramForms();
// False when the data folder of this start is not its own (another running program works there,
// or the user kept a lock this computer cannot judge): the user is told, naming the folder, unless
// their own answer ended the start, and the forms are destroyed before anything there was read or
// written.
bool ClaimDataFolder();
// Shows the main window, runs the event loop and, once it has ended, starts the program again
// when the close asked for it. Returns the loop's exit code.
int RunProgram(QApplication &app);
// The settings dialog prepared for the given pages (1: the general ones) and shown modally.
void ShowProgramSettings(int mode);
