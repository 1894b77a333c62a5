#pragma once

// Qt's own texts (standard buttons, file and print dialogs) in Polish: loads Qt's Polish
// catalogue from Qt's translations folder and installs it into the application, once. False when
// the catalogue is not installed (the texts then stay English).
bool InstallPolishQtTexts();
