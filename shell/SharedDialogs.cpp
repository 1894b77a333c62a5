/*
 * Creates the program's eight shared dialogs under one owner widget and destroys them in reverse
 * order, publishing each through its global pointer. A single flag makes a repeated create or
 * destroy do nothing, and after a destroy the set can be created again. A guard for each dialog
 * type notices when the owner's tree has already deleted a form.
 */
#include "shell/SharedDialogs.h"

#include "shell/UDaneDemo.h"
#include "shell/UFormularzEdycjaPolaRaportu.h"
#include "shell/UOProgramie.h"
#include "shell/UPytanie.h"
#include "shell/USortujOsoby.h"
#include "shell/UTekst.h"
#include "shell/UWczytywanieDanych.h"
#include "shell/UWyborPol.h"

#include <QPointer>

namespace {

bool gCreated = false;

// A dialog may already be gone with its Qt parent; the guard tells.
template<class Form>
QPointer<Form> &guardOf()
{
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
    // Deletes through the guard because the global keeps its old address after the owner has
    // deleted the form; a cleared guard makes this a delete of null, which does nothing.
    delete guardOf<Form>().data();
    guardOf<Form>() = nullptr;
    global = nullptr;
}

} // namespace

void CreateSharedDialogs(QWidget *owner)
{
    if (gCreated)
        return;
    gCreated = true;
    create(OProgramie, owner);
    create(FormTekst, owner);
    create(FormWczytywanieDanych, owner);
    create(FormSortujOsoby, owner);
    create(FormPytanie, owner);
    create(FormFormularzEdycjaPolaRaportu, owner);
    create(FormWyborPol, owner);
    create(FormDaneDemo, owner);
}

void DestroySharedDialogs()
{
    if (!gCreated)
        return;
    gCreated = false;
    destroy(FormDaneDemo);
    destroy(FormWyborPol);
    destroy(FormFormularzEdycjaPolaRaportu);
    destroy(FormPytanie);
    destroy(FormSortujOsoby);
    destroy(FormWczytywanieDanych);
    destroy(FormTekst);
    destroy(OProgramie);
}
