/*
 * Holds the form's global pointer and names its preview after the edition.
 */
#include "reports/UCreateWydruk.h"

#include "core/Funkcjegeo.h"

TFormCreateWydruk *FormCreateWydruk = nullptr;

void TFormCreateWydruk::SetPreviewProgramName()
{
    PreviewProgramName = gEditionTitle;
}
