#pragma once
// The report builder: the services the rest of the program calls.

#include <QString>

class TFormCreateWydruk {
public:
    // Scales a picture to at most maxWidth pixels wide (never enlarged) and saves it as JPEG at
    // targetPath (gReportsFolder + "tempfile.jpg" when empty). The path written, or "" on failure.
    QString MakeScaledJpeg(const QString &picturePath, int maxWidth, const QString &targetPath);
    // Copies gEditionTitle into the program name the print preview puts in PDF footers.
    void SetPreviewProgramName();

    QString PreviewProgramName;
};

// Created at start-up; not owned here.
extern TFormCreateWydruk *FormCreateWydruk;
