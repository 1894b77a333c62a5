#pragma once
// What number and price fields let the user type: digits, blanks, one decimal comma and, where
// the type has negative values, a leading minus; a price also the letters and symbols of a
// currency typed with it ("2 500 zł", "$12"), read when the field is left. Anything else is
// refused as it is typed or pasted. A text that already breaks these rules (a value stored before, "ok. 1900") can still be
// edited freely until it reads as a number: the line edit only refuses a change of a valid text.
//
// Whether a field's text reads as its type at all ("1,2,3" passes no validator's first keystroke
// but "-" alone does) is the save's check, see IsReadableAs.

#include <QString>
#include <QValidator>

class TWalidatorLiczby : public QValidator
{
    Q_OBJECT
public:
    TWalidatorLiczby(bool allowMinus, bool allowCurrencyMarks, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // The validator a field of that attribute type gets: LN and LR take a minus, PRICE takes
    // currency marks instead. Null for every other type.
    static TWalidatorLiczby *ForType(const QString &type, QObject *parent);

private:
    bool m_allowMinus;
    bool m_allowCurrencyMarks;
};

// True when the text is empty or reads as a value of the attribute type: a whole number (LN),
// a number (LR, PRICE) or a date the program reads (DATE). Every other type reads any text.
bool IsReadableAs(const QString &type, const QString &text);

// "liczbą całkowitą", "ceną", ...: what a value of the type is, for messages.
QString TypeNounForMessage(const QString &type);
