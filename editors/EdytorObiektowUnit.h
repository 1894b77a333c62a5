#pragma once
// The module editor: the modules of the catalogue, their attributes and column sets.

#include <QDialog>

class TEdytorObiektowForm : public QDialog
{
public:
    explicit TEdytorObiektowForm(QWidget *parent = nullptr);

    // Set when the showing changed a module; cleared when it is shown again.
    bool CatalogueChanged = false;

    int exec() override;
};

// Created at start-up; not owned here.
extern TEdytorObiektowForm *EdytorObiektowForm;
