#pragma once
#include <QString>

// Values, file names and imported texts are shown as they stand, never as markup. A label takes
// Qt::PlainText for that; a tooltip cannot, since Qt shows every tooltip that looks like markup
// as rich text: this gives the text that any tooltip shows literally.
QString PlainToolTip(const QString &text);
