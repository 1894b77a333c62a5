#pragma once
// The person picker of the genealogy program's data, as the record window's person page uses it.
// Until the picker itself is built, showing it chooses no one.

#include <QString>

#include <vector>

class TFormListaOsobGQ {
public:
    // The file is loaded at the next showing when its path differs from the one loaded before;
    // refresh rebuilds an unchanged file's list.
    void SetDataFile(const QString &path, bool refresh);
    // Shown modally; afterwards ChosenIds holds the chosen persons (none yet).
    int exec();

    std::vector<int> ChosenIds;
    bool SingleSelection = false;
};

// Created at start-up; not owned here.
extern TFormListaOsobGQ *FormListaOsobGQ;
