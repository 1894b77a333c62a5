#include "editors/UPwiekszenie.h"

TFormPwiekszenie *FormPwiekszenie = nullptr;

void TFormPwiekszenie::AddPicture(bool clear, const QString &path, bool makeCurrent)
{
    if (clear) {
        PicturePaths.clear();
        CurrentIndex = 0;
        return;
    }
    PicturePaths.push_back(path);
    if (makeCurrent)
        CurrentIndex = int(PicturePaths.size()) - 1;
}
