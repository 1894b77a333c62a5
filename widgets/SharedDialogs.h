#pragma once

class QWidget;

// The small dialogs every window shares are created once and reached through their
// program-wide pointers (FormPytanie, FormTekst, FormWyborPol, FormSortujOsoby,
// FormFormularzEdycjaPolaRaportu, FormWczytywanieDanych, OProgramie, FormDaneDemo, FormSlownikWybor,
// FormSlownikEdycja, FormZestawyParametrow, FormEdycjaPliku).
// The owner, when given, becomes their Qt parent so that they open over it; either way
// DestroySharedDialogs frees them and clears the pointers. A second create is a no-op.
void CreateSharedDialogs(QWidget *owner = nullptr);
void DestroySharedDialogs();
