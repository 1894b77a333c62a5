/*
 * Creates one instance of each shared dialog behind its global pointer and later deletes them in
 * reverse order, with gCreated making repeated calls of either function harmless.
 */
#include "widgets/SharedDialogs.h"

#include "widgets/UDaneDemo.h"
#include "widgets/UEdycjaPliku.h"
#include "widgets/UFormularzEdycjaPolaRaportu.h"
#include "widgets/UOProgramie.h"
#include "widgets/UPytanie.h"
#include "widgets/USlownikEdycja.h"
#include "widgets/USlownikWybor.h"
#include "widgets/USortujOsoby.h"
#include "widgets/UTekst.h"
#include "widgets/UWczytywanieDanych.h"
#include "widgets/UWyborPol.h"
#include "widgets/UZestawyParametrow.h"

#include <QPointer>

namespace {

bool gCreated = false;

// A dialog may already be gone with its Qt parent; the guard tells.
template<class Form>
QPointer<Form> &guardOf()
{
    // There is one guard for each Form type, so a second global of the same type would overwrite
    // the first one's guard.
    static QPointer<Form> guard;
    return guard;
}

template<class Form>
void create(Form *&global, QWidget *owner)
{
    global = new Form(owner); // owned by the owner's tree, or freed by destroy()
    guardOf<Form>() = global;
}

template<class Form>
void destroy(Form *&global)
{
    // Deletes through the guard because the global still holds the old address after the owner has
    // deleted the dialog; the guard is null by then, and deleting null does nothing.
    delete guardOf<Form>().data();
    guardOf<Form>() = nullptr;
    global = nullptr;
}

} // namespace

void CreateSharedDialogs(QWidget *owner)
{
    if (gCreated)
        return;
    // Set before the constructors run, so a call made from inside one of them returns at once.
    gCreated = true;
    create(OProgramie, owner);
    create(FormTekst, owner);
    create(FormWczytywanieDanych, owner);
    create(FormSortujOsoby, owner);
    create(FormPytanie, owner);
    create(FormFormularzEdycjaPolaRaportu, owner);
    create(FormWyborPol, owner);
    create(FormDaneDemo, owner);
    create(FormSlownikWybor, owner);
    create(FormSlownikEdycja, owner);
    create(FormZestawyParametrow, owner);
    create(FormEdycjaPliku, owner);
}

void DestroySharedDialogs()
{
    if (!gCreated)
        return;
    gCreated = false;
    destroy(FormEdycjaPliku);
    destroy(FormZestawyParametrow);
    destroy(FormSlownikEdycja);
    destroy(FormSlownikWybor);
    destroy(FormDaneDemo);
    destroy(FormWyborPol);
    destroy(FormFormularzEdycjaPolaRaportu);
    destroy(FormPytanie);
    destroy(FormSortujOsoby);
    destroy(FormWczytywanieDanych);
    destroy(FormTekst);
    destroy(OProgramie);
}
