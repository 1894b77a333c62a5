#pragma once
#include <QString>

class QLineEdit;

// Values, file names and imported texts are shown as they stand, never as markup. A label takes
// Qt::PlainText for that; a tooltip cannot, since Qt shows every tooltip that looks like markup
// as rich text: this gives the text that any tooltip shows literally, a huge one cut (ShownText).
QString PlainToolTip(const QString &text);

// A line edit that holds whatever text it is given: by default it cuts at 32,767 characters, and
// an editor that saves what it holds would cut the stored value.
void KeepWholeText(QLineEdit *edit);
