#pragma once
// The attribute-set editor: the named choices of a module's attributes that reports print.

#include <QDialog>
#include <QString>

class KWModulItem;

// The attribute-set file of a module: its code (made safe for a file name) and ".set" in the
// data settings folder.
QString AttributeSetFilePath(const QString &moduleCode);

class TFormEdycjaZestawu : public QDialog
{
public:
    explicit TFormEdycjaZestawu(QWidget *parent = nullptr);

    // The module whose set file is edited; not owned.
    KWModulItem *Module = nullptr;
    // What the last LoadSetList was given.
    bool Mode = false;
    QString SetName;

    // Adds the named set, empty, to the file of Module unless the file has it already.
    void EnsureSet(const QString &setName);
    // The editor loaded for the module, the named set chosen.
    void LoadSetList(bool mode, KWModulItem *module, const QString &setName);
    int exec() override;
};

// Created at start-up; not owned here.
extern TFormEdycjaZestawu *FormEdycjaZestawu;
